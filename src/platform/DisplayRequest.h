#pragma once
// Keeping the display on while a program asks for it. Requests are counted;
// the first asks the desktop's screen saver to hold off (freedesktop
// ScreenSaver Inhibit over the session bus), the last release lets it go.
#include <QStringList>

namespace Ruvududor::platform {

class IScreenSaverInhibitor {
public:
    virtual ~IScreenSaverInhibitor() = default;
    virtual void Inhibit(const QString& reason) = 0;
    virtual void UnInhibit() = 0;
};

class DisplayRequest {
public:
    DisplayRequest() = default;
    ~DisplayRequest(); // lets go of whatever is still requested
    DisplayRequest(const DisplayRequest&) = delete;
    DisplayRequest& operator=(const DisplayRequest&) = delete;

    void RequestActive();
    // Answers false (and changes nothing) when nothing is requested.
    bool RequestRelease();
    int Count() const { return count; }

    static IScreenSaverInhibitor& Current();
    // Installs the session-bus one or a test double; nullptr: none.
    static IScreenSaverInhibitor* SetInstance(IScreenSaverInhibitor* inhibitor);

private:
    int count = 0;
};

} // namespace Ruvududor::platform
