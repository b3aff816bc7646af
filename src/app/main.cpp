#include <QApplication>

#include "shell/App.h"

// The module's entry: starts the application; a second start only raises
// the window of the one already running.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setApplicationName("Ruvududor");
    Ruvududor::App app;
    if (!app.OnLaunched())
        return 0;
    return application.exec();
}
