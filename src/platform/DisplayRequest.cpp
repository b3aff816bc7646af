/*
 * Counts the requests of each object and calls the installed inhibitor only when that count leaves
 * zero or returns to it.
 */
#include "platform/DisplayRequest.h"

#include <atomic>

namespace Ruvududor::platform {

namespace {

// Without a desktop session (no session-bus layer installed) nothing is
// there to hold off.
class NoScreenSaver : public IScreenSaverInhibitor {
public:
    void Inhibit(const QString&) override {}
    void UnInhibit() override {}
};

std::atomic<IScreenSaverInhibitor*>& Installed()
{
    static std::atomic<IScreenSaverInhibitor*> installed{nullptr};
    return installed;
}

} // namespace

IScreenSaverInhibitor& DisplayRequest::Current()
{
    static NoScreenSaver fallback;
    IScreenSaverInhibitor* p = Installed().load();
    return p ? *p : fallback;
}

IScreenSaverInhibitor* DisplayRequest::SetInstance(IScreenSaverInhibitor* inhibitor)
{
    // Swaps in one atomic step and deletes nothing; the caller keeps ownership of both.
    return Installed().exchange(inhibitor);
}

DisplayRequest::~DisplayRequest()
{
    // A count of 3 still needs one UnInhibit, as only the first request called Inhibit.
    if (count > 0)
        Current().UnInhibit();
}

void DisplayRequest::RequestActive()
{
    if (count++ == 0)
        Current().Inhibit(QStringLiteral("A program asks to keep the display on"));
}

bool DisplayRequest::RequestRelease()
{
    if (count < 1)
        return false;
    // Two requests released twice go 2, 1, 0, and only the last step gets here.
    if (--count == 0)
        Current().UnInhibit();
    return true;
}

} // namespace Ruvududor::platform
