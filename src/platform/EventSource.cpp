#include "platform/EventSource.h"

namespace Ruvududor::platform {

EventSource::EventSource(const char* categoryName)
    // Off below warnings unless the logging rules enable it.
    : name(categoryName), category(name.constData(), QtWarningMsg)
{}

void EventSource::Write(int eventId, const QString& text) const
{
    if (category.isDebugEnabled())
        QMessageLogger(nullptr, 0, nullptr, category.categoryName())
            .debug(category, "%d: %s", eventId, qUtf8Printable(text));
}

bool EventSource::IsEnabled() const
{
    return category.isDebugEnabled();
}

} // namespace Ruvududor::platform
