#pragma once
// A fixed series of page screenshots with sample input. Nothing in the
// application calls it; it is for making pictures of the app.
#include <QString>
#include <QStringList>

namespace Ruvududor {

class AllPagesControl;
class MainPage;

class TakeScreenshots {
public:
    // Runs every step whose page exists and answers the files written, in
    // order (a name written twice appears twice). folder empty: the local
    // folder. A step whose page cannot be made is skipped with a log line.
    static QStringList TakeScreenshotsAsync(MainPage* mainpage, AllPagesControl* allPages, const QString& folder = {});
};

} // namespace Ruvududor
