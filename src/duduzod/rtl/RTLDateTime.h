#pragma once
// The language's date and time: "DateTime" hands out date objects (now,
// parsed, set) that programs keep and read through properties; a value
// holding one reads as its seconds since 1970.
#include "duduzod/rtl/RtlObject.h"

#include <QDateTime>
#include <optional>

namespace DuDuzod {

class RTLDateTime : public RtlObject, public IRTLDateTime {
public:
    RTLDateTime();
    explicit RTLDateTime(const QDateTime& value);

    double GetCurrentTotalSeconds() override { return CurrentTotalSeconds(); }
    // Milliseconds since 1970 over 1000; NaN until the object is set.
    double CurrentTotalSeconds() const;
    bool IsSet() const { return nowIsSet; }
    QDateTime Now() const { return now; }

    // The date forms Parse reads; none for any other text. A text without
    // an offset takes the local one at that date.
    static std::optional<QDateTime> ParseText(const QString& text);
    // "o": 2021-03-04T00:00:00.0000000+00:00
    static QString RoundTripText(const QDateTime& value);
    // "r": Thu, 04 Mar 2021 00:00:00 GMT
    static QString Rfc1123Text(const QDateTime& value);

private:
    void AddMembers();
    void Store(const QDateTime& value);
    RunStatus Set(QvRunContext& context, const QvArgList& args, QvValue& Retval);
    RunStatus Add(QvRunContext& context, const QvArgList& args, QvValue& Retval);
    RunStatus Subtract(QvRunContext& context, const QvArgList& args, QvValue& Retval);

    bool nowIsSet = false;
    QDateTime now;
};

} // namespace DuDuzod
