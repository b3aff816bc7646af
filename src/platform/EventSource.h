#pragma once
// A named event source on Qt's logging categories: Write(id, text) logs at
// debug level in the category, off unless QT_LOGGING_RULES turns it on.
#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

namespace Ruvududor::platform {

class EventSource {
public:
    explicit EventSource(const char* categoryName);
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;

    void Write(int eventId, const QString& text) const;
    bool IsEnabled() const;
    const QLoggingCategory& Category() const { return category; }

private:
    QByteArray name; // the category keeps only a pointer to its name; set up first
    QLoggingCategory category;
};

} // namespace Ruvududor::platform
