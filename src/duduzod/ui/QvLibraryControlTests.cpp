// The library screen's test commands, F7, the test results and the help
// and web icons.
#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "platform/Cancellation.h"
#include "platform/ContentDialog.h"
#include "platform/Launcher.h"
#include "platform/MessageDialog.h"

#include <QBoxLayout>
#include <algorithm>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>

namespace DuDuzod {

namespace {

using TestResult = TestRunner::TestResult;

// A failure that escaped a walk is the dialog's one outcome.
template <typename Walk>
TestResult Guarded(Walk walk)
{
    try {
        return walk();
    } catch (const std::exception& e) {
        TestResult failed;
        failed.AddTestError(QStringLiteral("✘: ERROR: Exception ") + QString::fromUtf8(e.what()) + QLatin1Char('\n'));
        return failed;
    }
}

QvPackagePtr Shared(QvPackage* package)
{
    return package ? package->weak_from_this().lock() : nullptr;
}

} // namespace

void QvLibraryControl::WireTestCommands()
{
    // Queued: a command waits in its dialog; the press ends first.
    const auto add = [this](QWidget* toolbar, const QString& name, const QString& keyword, const QString& alt,
                            void (QvLibraryControl::*command)()) {
        MenuIcon* icon = AddMenuIcon(toolbar, name, keyword, alt);
        connect(icon, &MenuIcon::Tapped, this, command, Qt::QueuedConnection);
    };
    add(uiPackagesMenu, QStringLiteral("uiTestLibrary"), QStringLiteral("TEST"), QStringLiteral("Test every package"),
        &QvLibraryControl::OnTestLibraryT);
    add(uiPackagesMenu, QStringLiteral("uiHelpButton"), QStringLiteral("HELP"), QStringLiteral("Manual"),
        &QvLibraryControl::OnHelpButtonT);
    add(uiPackagesMenu, QStringLiteral("uiWebButton"), QStringLiteral("WEB"), QStringLiteral("Web site"),
        &QvLibraryControl::OnWebButtonT);
    add(uiProgramsMenu, QStringLiteral("uiTestPackage"), QStringLiteral("TEST"), QStringLiteral("Test the package"),
        &QvLibraryControl::OnTestPackageT);
    add(uiEditProgramMenu, QStringLiteral("uiTestEditProgram"), QStringLiteral("TEST"),
        QStringLiteral("Save and test (F7)"), &QvLibraryControl::OnTestEditProgramT);
    add(uiEditProgramMenu, QStringLiteral("uiEditProgramHelp"), QStringLiteral("HELP"), QStringLiteral("Manual"),
        &QvLibraryControl::OnHelpButtonT);

    // Each program of the list gets its own test icon.
    programRowDecorators.append([this](QWidget* row, const QvProgramPtr& p) {
        auto* icon = new MenuIcon(row);
        icon->setObjectName(QStringLiteral("uiProgramTest"));
        icon->SetIconFontSize(22);
        icon->SetMenuTextEZ(QStringLiteral("TEST"));
        icon->SetAltText(QStringLiteral("Test"));
        icon->setToolTip(icon->AltText());
        icon->setProperty("tag", QVariant::fromValue<QObject*>(p.get()));
        connect(
            icon, &MenuIcon::Tapped, this, [this, icon] { OnTestProgramT(icon); }, Qt::QueuedConnection);
        if (auto* layout = qobject_cast<QBoxLayout*>(row->layout()))
            layout->addWidget(icon, 0, Qt::AlignTop);
    });
}

void QvLibraryControl::OnTestEditProgramT()
{
    // A failed save has shown its message; the test uses the text on screen.
    DoSaveProgram();
    DoTestProgram(model->Program());
}

void QvLibraryControl::OnTestProgramT(QObject* sender)
{
    DoTestProgram(ProgramOf(sender));
}

TestRunner::TestResult QvLibraryControl::RunTests(
    const std::function<TestRunner::TestResult(const Ruvududor::platform::CancellationToken&)>& walk)
{
    // A test is a run: the stop icons and Escape cancel it, as they do a program.
    const auto cts = model->StartRun();
    IDoStopProgram* stop = externalConnections ? externalConnections->DoStopProgram : nullptr;
    if (stop) {
        stop->SetStopProgramCancellationTokenSource(cts.get());
        stop->SetStopProgramVisibility(Visibility::Visible);
    }
    // The editor takes no keys meanwhile, and has its focus back as it was.
    Edit::SyntaxHighlightEditorDuDuzodAdapter* adapter = editProgramCodeAdapter;
    const bool hadFocus = adapter && adapter->SetFocusOnEditor(false);
    if (hadFocus)
        adapter->SetFocusOnEditor(true);
    Edit::INeedToKnowWhenRunning* editor = EditorForRunning = uiEditProgramCode;
    editor->Start();
    ShowRunning(ProgramState::Running);
    const auto done = qScopeGuard([this, stop, editor, adapter, hadFocus] {
        ShowRunning(ProgramState::Stopped);
        if (stop)
            stop->SetStopProgramVisibility(Visibility::Collapsed);
        editor->Stop();
        if (adapter && adapter == editProgramCodeAdapter)
            adapter->SetFocusOnEditor(hadFocus);
    });
    return Guarded([&] { return walk(cts->Token()); });
}

void QvLibraryControl::DoTestProgram(const QvProgramPtr& p)
{
    QvPackagePtr owner = p ? Shared(p->Package()) : nullptr;
    if (!owner)
        owner = model->Package();
    TestResult result = RunTests([&](const Ruvududor::platform::CancellationToken& ct) {
        return TestRunner().RunProgramTestsAsync(externalConnections, model->Library(), ct, owner, p);
    });
    // The dialog gets the keys; the editor has them back only if it had them.
    const bool editorHadFocus = editProgramCodeAdapter && editProgramCodeAdapter->SetFocusOnEditor(false);
    ShowTestResults(result);
    if (editorHadFocus && editProgramCodeAdapter)
        editProgramCodeAdapter->SetFocusOnEditor(true);
}

void QvLibraryControl::OnTestPackageT()
{
    DoTestPackage(model->Package());
}

void QvLibraryControl::DoTestPackage(const QvPackagePtr& p)
{
    TestResult result = RunTests([&](const Ruvududor::platform::CancellationToken& ct) {
        return TestRunner().RunPackageTestsAsync(externalConnections, model->Library(), ct, p);
    });
    ShowTestResults(result);
}

void QvLibraryControl::OnTestLibraryT()
{
    TestResult result = RunTests([&](const Ruvududor::platform::CancellationToken& ct) {
        return TestRunner().RunLibraryTestsAsync(externalConnections, model->Library(), ct);
    });
    ShowTestResults(result);
}

void QvLibraryControl::ShowTestResults(TestRunner::TestResult& result)
{
    Ruvududor::platform::ContentDialogText content;
    content.Title = result.Title();
    content.Text = result.ToString();
    // As tall and wide as the text needs, up to the window it shows over.
    if (const QWidget* top = window()) {
        content.MaxWidth = std::max(content.MaxWidth, top->width() - 40);
        content.MaxHeight = std::max(content.MaxHeight, top->height() - 120);
    }
    Ruvududor::platform::ContentDialog::Current().ShowTextAsync(content);
}

void QvLibraryControl::OnHelpButtonT()
{
    const QString path = ManualPath ? ManualPath() : QString();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Ruvududor::platform::MessageDialog::Current().ShowAsync(
            QStringLiteral("Manual"),
            QStringLiteral("The manual is not installed") + (path.isEmpty() ? QString() : QStringLiteral(": ") + path));
        return;
    }
    // What the desktop answers is not used: it has nothing more to show.
    Ruvududor::platform::Launcher::Current().LaunchFileAsync(path);
}

void QvLibraryControl::OnWebButtonT()
{
    if (!WebSite.isEmpty())
        Ruvududor::platform::Launcher::Current().LaunchUriAsync(QUrl(WebSite));
}

} // namespace DuDuzod
