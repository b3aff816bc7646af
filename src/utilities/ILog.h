#pragma once
// The diagnostic log as its writers see it.
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace Ruvududor {

class ILog {
public:
    virtual ~ILog() = default;
    // Formats with composite formatting ("{0}", "{1:F2}") in the user's
    // culture and logs the text as it is: callers end lines with "\r\n".
    //   log.Write("Page {0} opened in {1} ms\r\n", {name, ms});
    virtual void Write(const QString& format, const QVariantList& args = {}) = 0;
    // The same, after the local time in round-trip form and ": ".
    virtual void WriteWithTime(const QString& str, const QVariantList& args = {}) = 0;
};

} // namespace Ruvududor
