#include <QApplication>
#include <cstdio>
#include <exception>

#include "platform/WidgetContentDialog.h"
#include "platform/WidgetFilePicker.h"
#include "platform/WidgetMessageDialog.h"
#include "shell/App.h"

// The module's entry: starts the application; a second start only raises
// the window of the one already running.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setApplicationName("Ruvududor");
    // Message popups appear as real dialogs; tests install recording ones.
    Ruvududor::platform::WidgetMessageDialog dialog;
    Ruvududor::platform::MessageDialog::SetInstance(&dialog);
    Ruvududor::platform::WidgetContentDialog contentDialog;
    Ruvududor::platform::ContentDialog::SetInstance(&contentDialog);
    Ruvududor::platform::WidgetFilePicker filePicker;
    Ruvududor::platform::FilePicker::SetInstance(&filePicker);
    Ruvududor::App app;
    try {
        if (!app.OnLaunched())
            return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Ruvududor: %s\n", e.what());
        return 1;
    }
    return application.exec();
}
