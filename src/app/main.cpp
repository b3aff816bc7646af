#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <optional>

#include "desktop/DesktopServices.h"
#include "platform/Installation.h"
#include "uicontrols/WidgetContentDialog.h"
#include "uicontrols/WidgetFilePicker.h"
#include "uicontrols/WidgetMessageDialog.h"
#include "shell/App.h"

namespace {

using Ruvududor::platform::Installation::Name;
using Ruvududor::platform::Installation::Version;

struct CommandLine {
    std::optional<int> exitNow; // set when the command line is answered without a window
    bool selfTest = false;
};

// The options QApplication reads itself, so that the parser lets them through.
void AddQtOptions(QCommandLineParser& parser)
{
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "style", "stylesheet",
                             "display", "geometry", "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "name",
                             "title", "qmljsdebugger", "fontengine"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Reads the command line before any window system is asked for, so that
// --help and --version work without a display.
CommandLine ReadCommandLine(int argc, char** argv)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("A calculator with its own BASIC-like language, DU DUZOD."));
    // Qt's own help option would add --help-all, which shows Qt's options.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption selfTest(
        QStringLiteral("self-test"),
        QStringLiteral("Start on a data folder of its own (unless RUVUDUDOR_HOME names one), run the start-up "
                       "self-tests, print PASS or FAIL and exit (0 when they pass)."));
    parser.addOption(selfTest);
    AddQtOptions(parser);

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const bool parsed = parser.parse(arguments);

    CommandLine line;
    if (parsed && parser.isSet(version)) {
        std::printf("%s %s\n", qUtf8Printable(Name()), qUtf8Printable(Version()));
        line.exitNow = 0;
        return line;
    }
    const bool extra = parsed && !parser.positionalArguments().isEmpty();
    if (parsed && !extra && !parser.isSet(help)) {
        line.selfTest = parser.isSet(selfTest);
        return line;
    }
    // The usage names the program as it was called; that needs an application object, not a display.
    QCoreApplication core(argc, argv);
    const QString usage = parser.helpText();
    if (parsed && !extra) {
        std::fputs(qUtf8Printable(usage), stdout);
        line.exitNow = 0;
        return line;
    }
    const QString error = parsed ? QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first())
                                 : parser.errorText();
    std::fprintf(stderr, "ruvududor: %s\n\n%s", qUtf8Printable(error), qUtf8Printable(usage));
    line.exitNow = 2;
    return line;
}

} // namespace

// The module's entry: starts the application; a second start only raises
// the window of the one already running.
int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(Name());
    QCoreApplication::setApplicationVersion(Version());
    const CommandLine line = ReadCommandLine(argc, argv);
    if (line.exitNow)
        return *line.exitNow;
    // A self-test never touches the user's data, nor meets their running window.
    std::optional<QTemporaryDir> selfTestHome;
    if (line.selfTest && !qEnvironmentVariableIsSet("RUVUDUDOR_HOME")) {
        selfTestHome.emplace();
        if (selfTestHome->isValid())
            qputenv("RUVUDUDOR_HOME", selfTestHome->path().toLocal8Bit());
    }

    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(Ruvududor::platform::Installation::DesktopId());
    QApplication::setWindowIcon(Ruvududor::App::WindowIcon());
    Ruvududor::App::UseOwnPalette();
    Ruvududor::desktop::InstallDesktopServices();
    // Message popups appear as real dialogs; tests install recording ones.
    Ruvududor::WidgetMessageDialog dialog;
    Ruvududor::platform::MessageDialog::SetInstance(&dialog);
    Ruvududor::WidgetContentDialog contentDialog;
    Ruvududor::platform::ContentDialog::SetInstance(&contentDialog);
    Ruvududor::WidgetFilePicker filePicker;
    Ruvududor::platform::FilePicker::SetInstance(&filePicker);
    if (!Ruvududor::App::InstalledFilesPresent())
        return 1;
    Ruvududor::App app;
    try {
        if (line.selfTest)
            return app.SelfTest() == 0 ? 0 : 1;
        if (!app.OnLaunched())
            return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Ruvududor: %s\n", e.what());
        return 1;
    }
    return application.exec();
}
