#include "platform/EventSource.h"

namespace Ruvududor::platform {

EventSource::EventSource(const char* categoryName)
    // Off below warnings unless the logging rules enable it.
    : name_(categoryName), category_(name_.constData(), QtWarningMsg)
{}

void EventSource::Write(int eventId, const QString& text) const
{
    if (category_.isDebugEnabled())
        QMessageLogger(nullptr, 0, nullptr, category_.categoryName())
            .debug(category_, "%d: %s", eventId, qUtf8Printable(text));
}

bool EventSource::IsEnabled() const
{
    return category_.isDebugEnabled();
}

} // namespace Ruvududor::platform
