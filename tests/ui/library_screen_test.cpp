// The program library screen: panels and the back stack, the saves when it
// is left or the window closes, the package and program commands, and how
// the connection control hosts it (start requests, runs for the screen).
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "screen_child.h"
#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"
#include "duduzod/interpreter/ICalculator.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/ui/CalculatorConnectionControl.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "duduzod/ui/QvScreenControl.h"
#include "language_app_fixture.h"
#include "support/TestDoubles.h"
#include "platform/Wait.h"
#include "uicontrols/IDoBack.h"

namespace {

using DuDuzod::CalculatorConnectionControl;
using DuDuzod::MenuIcon;
using DuDuzod::QvLibraryControl;
using DuDuzod::QvPackage;
using DuDuzod::QvPackagePtr;
using DuDuzod::QvProgram;
using DuDuzod::StartWhat;

// A plain calculator for tests that look at the final state and not at the order of writes.
class Calc : public DuDuzod::ICalculator {
public:
    double NumericValue() const override { return value; }
    void SetNumericValue(double v) override { value = v; }
    QString MessageValue() const override { return message; }
    void SetMessageValue(const QString& v) override { message = v; }
    QString ChangedMessageValue() const override { return changed; }
    void SetChangedMessageValue(const QString& v) override { changed = v; }
    // The start value 3 stands for "not written": a run that hands over no number must leave it.
    double value = 3;
    QString message, changed;
};

// Keeps the parameter of each call, so a test sees how often the screen was left and which object
// it named to its host.
class RecordingBack : public Ruvududor::IDoBack {
public:
    void DoBack(QObject* param) override { params.append(param); }
    QList<QObject*> params;
};

// A connection control in a window, set up on a fresh data root.
class LibraryScreen : public RuvududorTest::MainPageTest {
protected:
    // The control is created but not set up. That is left to Load, so a test can first put files
    // into the data folder or make start requests.
    void SetUp() override
    {
        MainPageTest::SetUp();
        window.resize(480, 700);
        control = new CalculatorConnectionControl(&window);
        control->Calculator = &calc;
        window.show();
    }
    // `screen` is null until this has run, so a test calls it before it touches the screen.
    void Load()
    {
        control->SetUp();
        screen = control->LibraryScreen();
    }
    // Just builds the package; the caller puts it into the library at the place the test needs.
    QvPackagePtr Package(const QString& name, bool editable = true)
    {
        auto p = std::make_shared<QvPackage>();
        p->SetName(name);
        p->SetIsEditable(editable);
        return p;
    }
    static QString UserFolder() { return DuDuzod::QvLibrary::PreferredDataStorageDirectory(); }
    // Answers the next confirmation flyout of the icon.
    static void AnswerFlyout(MenuIcon* icon, bool yes)
    {
        // Call this before the command that asks. The command waits for the answer, so the click
        // has to come from a timer that fires during that wait. A refusal is played by hiding the
        // flyout without pressing Yes.
        QTimer::singleShot(20, icon, [icon, yes] {
            if (yes)
                icon->FlyoutYesButton()->click();
            else
                icon->Flyout()->hide();
        });
    }
    QStringList Names() const
    {
        QStringList names;
        for (const auto& p : control->Library->Packages())
            names << p->Name();
        return names;
    }
    // The panels the screen shows: it paints exactly its model's one.
    QStringList ShownPanels() const
    {
        QStringList shown;
        // The names are reported in this fixed order. isHidden tells whether a panel itself was
        // hidden, so the answer does not depend on whether its parents are on the screen.
        for (const char* name :
             {"uiLibraryProperties", "uiPackages", "uiPrograms", "uiButtonListGrid", "uiEditProgramMetadata",
              "uiShowProgramMetadata", "uiEditProgram", "uiEditSigma", "uiEditPackage", "uiShowPackage"})
            if (auto* panel = RuvududorTest::Child<QWidget>(screen, name); panel && !panel->isHidden())
                shown << name;
        return shown;
    }

    QWidget window;
    Calc calc;
    CalculatorConnectionControl* control = nullptr;
    QvLibraryControl* screen = nullptr;
    // One recorder serves the whole test, so the numbers of dialogs add up from command to
    // command.
    Ruvududor::platform::RecordingMessageDialog messages;
};

// --- panels and back ---------------------------------------------------------

TEST_F(LibraryScreen, PanelsStackUpAndTheLastBackSavesMarkedPackagesInOrder)
{
    Load();
    RecordingBack host;
    // The second argument is what the screen hands back to its host when it is left, as the check
    // of `host.params` shows.
    screen->SetBack(&host, control->uiLibraryPopup());
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::Packages);
    EXPECT_EQ(ShownPanels(), QStringList{"uiPackages"});
    screen->MakeVisible(DuDuzod::LibraryPanel::Packages, true); // already shown: nothing pushed
    EXPECT_TRUE(screen->BackAction().isEmpty());

    QvPackagePtr first = Package("First"), second = Package("Second"), clean = Package("Clean");
    // Inserting at 0 turns the order round: the list now reads Clean, Second, First, and the saves
    // are expected in that order.
    for (const auto& p : {first, second, clean})
        control->Library->InsertPackage(0, p);
    clean->SetMustSave(false);
    QStringList saved;
    // A save is noticed by the MustSave mark going off. The function keeps a bare pointer: a
    // shared one would sit in a connection owned by the package itself and keep the package alive.
    for (const auto& p : control->Library->Packages())
        QObject::connect(p.get(), &QvPackage::PropertyChanged, [&saved, package = p.get()](const QString& name) {
            if (name == "MustSave" && !package->MustSave())
                saved << package->Name();
        });
    // Done after connecting; it sets the mark instead of clearing it, so it adds nothing to
    // `saved`.
    first->AddProgram(std::make_shared<QvProgram>("p", "", "", "STOP 1"));

    screen->SetPackage(first);
    screen->MakeVisible(DuDuzod::LibraryPanel::Programs, true);
    screen->SetProgram(first->Programs().first());
    screen->MakeVisible(DuDuzod::LibraryPanel::EditProgramMetadata, true);
    // The stack holds the panels left behind, oldest first, and not the one on show.
    EXPECT_EQ(screen->BackAction(),
              (QList<DuDuzod::LibraryPanel>{DuDuzod::LibraryPanel::Packages, DuDuzod::LibraryPanel::Programs}));
    EXPECT_EQ(ShownPanels(), QStringList{"uiEditProgramMetadata"});

    // Two steps take the two entries off the stack. The third finds it empty, and that is the one
    // that saves and tells the host.
    EXPECT_TRUE(screen->DoBackAsync());
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::Programs);
    EXPECT_EQ(ShownPanels(), QStringList{"uiPrograms"});
    EXPECT_TRUE(screen->DoBackAsync());
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::Packages);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(host.params.isEmpty());
    EXPECT_TRUE(screen->DoBackAsync());
    EXPECT_EQ(saved, (QStringList{"Second", "First"})); // list order; the clean one is not written
    EXPECT_EQ(host.params, (QList<QObject*>{control->uiLibraryPopup()}));
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::Packages);
    EXPECT_TRUE(QFile::exists(QDir(UserFolder()).filePath(first->Filename())));
    EXPECT_TRUE(messages.Dialogs.isEmpty());
}

// The control stands alone here, without a connection control around it, and leaving it must
// neither fail nor skip the save.
TEST_F(LibraryScreen, BackWithoutAHostStillSaves)
{
    QvLibraryControl alone;
    DuDuzod::QvLibrary library;
    alone.SetLibrary(&library);
    QvPackagePtr p = Package("Alone");
    library.AddPackage(p);
    EXPECT_TRUE(alone.DoBackAsync());
    EXPECT_FALSE(p->MustSave());
    // The package had no file name before; the first save gives it one.
    EXPECT_FALSE(p->Filename().isEmpty());
}

// The four rounds are: library then bindings, bindings then library, library alone, bindings
// alone.
TEST_F(LibraryScreen, BindingsAttachOnceBothAreSetInEitherOrder)
{
    for (int order = 0; order < 4; ++order) {
        SCOPED_TRACE(order);
        QvLibraryControl alone;
        DuDuzod::QvLibrary library;
        DuDuzod::ButtonToProgramList bindings;
        QvPackagePtr p = Package("Keys");
        p->AddProgram(std::make_shared<QvProgram>("prog", "", "", "STOP 1"));
        library.AddPackage(p);
        // The binding is stored by names before either object is attached, so attaching has to
        // find the package by its name.
        bindings.Set("P1", "Keys", "prog", "K");
        if (order == 0 || order == 2)
            alone.SetLibrary(&library);
        if (order != 2)
            alone.SetQvButtonList(&bindings);
        if (order == 1)
            alone.SetLibrary(&library);
        // The new name is the probe. A binding that follows its package shows "Renamed", one that
        // is plain text still says "Keys".
        p->SetName("Renamed");
        // Only with both set does the binding follow its package.
        EXPECT_EQ(bindings.Get("P1")->Package(), order < 2 ? "Renamed" : "Keys");
    }
}

TEST_F(LibraryScreen, SetStringTakesOnlyTheExactPartNames)
{
    Load();
    struct Case {
        QString part;
        bool program, sigma;
    } cases[] = {{"program", true, false},
                 {"sigma", false, true},
                 {"Program", false, false},
                 {"SIGMA", false, false},
                 {"other", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part.toStdString());
        // Both editors are reset in each round, so a part name that is refused is seen to change
        // neither of them.
        screen->EditProgramCodeAdapter()->SetText("A=1");
        screen->EditSigmaCodeAdapter()->SetText("=n");
        control->SetStringAsync(c.part, "B=2");
        // The editor ends its text with a line break, which trimmed() takes off before the
        // comparison.
        EXPECT_EQ(screen->EditProgramCodeAdapter()->Text().trimmed(), c.program ? "B=2" : "A=1");
        EXPECT_EQ(screen->EditSigmaCodeAdapter()->Text().trimmed(), c.sigma ? "B=2" : "=n");
    }
}

TEST_F(LibraryScreen, EachLoadMakesNewAdaptersThatTakeTheEditorsKeys)
{
    Load();
    auto* program = screen->EditProgramCodeAdapter();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditProgramCode")->AdapterKeyDown,
              program);
    EXPECT_EQ(RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditProgramCode")->EditorName, "Edit");
    EXPECT_EQ(RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditSigmaCode")->EditorName, "Sigma");
    // Only the program editor knows the registered objects' names.
    ASSERT_FALSE(control->ExternalConnections->Externals.isEmpty());
    const QString external = control->ExternalConnections->Externals.begin()->first;
    EXPECT_TRUE(RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditProgramCode")
                    ->GetEditorProgram()
                    .LexerObj.Externals()
                    .contains(external));
    EXPECT_FALSE(RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditSigmaCode")
                     ->GetEditorProgram()
                     .LexerObj.Externals()
                     .contains(external));

    // After the second load the adapters are asked for again. `program` comes from the load before
    // and is not used from here on.
    screen->OnLoaded(); // loaded again
    EXPECT_NE(screen->EditProgramCodeAdapter(), nullptr);
    EXPECT_EQ(RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditProgramCode")->AdapterKeyDown,
              screen->EditProgramCodeAdapter());
    EXPECT_EQ(RuvududorTest::Child<DuDuzod::Edit::LanguageEditor>(screen, "uiEditSigmaCode")->AdapterKeyDown,
              screen->EditSigmaCodeAdapter());
}

// The docking is checked both ways: a screen that was open before the library came up, and one
// that a print opens while the library is showing.
TEST_F(LibraryScreen, OpeningTheLibraryDocksTheOpenScreenBesideIt)
{
    Load();
    control->OpenScreen();
    control->DoProgramButton();
    QApplication::processEvents();
    EXPECT_FALSE(control->Screen()->isHidden());
    EXPECT_TRUE(control->Screen()->IsDocked());
    control->CloseScreen();
    // The screen was closed just above, so this print is what has to bring it back, docked again.
    control->PrintAt(DuDuzod::PrintSpaceType::Newline, "back", -1, -1);
    QApplication::processEvents();
    EXPECT_FALSE(control->Screen()->isHidden());
    EXPECT_TRUE(control->Screen()->IsDocked());
}

// The screen's layer lies over the library, so the test asks which widget a point really hits,
// with the screen closed, on the open screen and next to it.
TEST_F(LibraryScreen, ThePointerReachesTheLibraryBesideTheScreen)
{
    Load();
    control->DoProgramButton();
    QApplication::processEvents();
    const QPoint middle = control->rect().center();
    // childAt gives the innermost widget, so the library is found as an ancestor of the hit.
    QWidget* hit = control->childAt(middle);
    EXPECT_TRUE(hit && screen->isAncestorOf(hit)) << (hit ? hit->objectName().toStdString() : "none");
    control->OpenScreen();
    QApplication::processEvents();
    QWidget* shown = control->Screen();
    // The centre is converted into the control's coordinates because childAt works in those.
    const QPoint onScreen = shown->mapTo(control, shown->rect().center());
    hit = control->childAt(onScreen);
    EXPECT_TRUE(hit && (hit == shown || shown->isAncestorOf(hit)));
    // Beside the floating screen the library still takes the pointer.
    const QPoint beside =
        shown->geometry().top() > 40 ? QPoint(middle.x(), 20) : QPoint(middle.x(), control->height() - 20);
    // `beside` is 20 pixels from the top edge when the screen begins below y = 40, and otherwise
    // 20 pixels from the bottom edge, so it fits a screen floating at either end.
    hit = control->childAt(beside);
    EXPECT_TRUE(hit && screen->isAncestorOf(hit));
}

// --- saves ---------------------------------------------------------------------

TEST_F(LibraryScreen, AFailingSaveKeepsTheScreenAndTheOthersAreSaved)
{
    Load();
    RecordingBack host;
    screen->SetBack(&host, control->uiLibraryPopup());
    QvPackagePtr a = Package("A"), b = Package("B"), c = Package("C");
    // The list then reads A, B, C. The failing package stands in the middle, so C shows that the
    // saving goes on after a failure.
    for (const auto& p : {c, b, a})
        control->Library->InsertPackage(0, p);
    // A folder where B's file goes: no atomic write can replace it.
    b->SetDirectory(UserFolder());
    b->SetFilename("B.duduzod");
    ASSERT_TRUE(QDir(UserFolder()).mkpath("B.duduzod"));

    // A false result means the screen was kept. The packages that could be written have lost their
    // marks all the same.
    EXPECT_FALSE(screen->DoBackAsync());
    EXPECT_FALSE(a->MustSave());
    EXPECT_TRUE(b->MustSave());
    EXPECT_FALSE(c->MustSave());
    ASSERT_EQ(messages.Dialogs.size(), 1);
    EXPECT_TRUE(messages.Dialogs[0].Text.contains("package B")) << messages.Dialogs[0].Text.toStdString();
    EXPECT_TRUE(host.params.isEmpty()); // the screen was not left

    // Next leave tries it again.
    ASSERT_TRUE(QDir(UserFolder()).rmdir("B.duduzod"));
    // Just B is still marked, and with the folder out of the way its save succeeds; the host is
    // now told for the first time.
    EXPECT_TRUE(screen->DoBackAsync());
    EXPECT_FALSE(b->MustSave());
    EXPECT_EQ(host.params.size(), 1);
}

TEST_F(LibraryScreen, ClosingTheWindowSavesAMarkedPackage)
{
    Load();
    QvPackagePtr p = Package("Left open");
    control->Library->InsertPackage(0, p);
    // The save happens during close() itself, so the checks follow without processing events.
    window.close();
    EXPECT_FALSE(p->MustSave());
    EXPECT_TRUE(QFile::exists(QDir(UserFolder()).filePath(p->Filename())));
}

// A window that closes cannot be kept open for the user to try again, so the failure has to appear
// both in a dialog and in the log.
TEST_F(LibraryScreen, FailedSavesAtCloseAreLoggedAndShown)
{
    Load();
    QvPackagePtr stuck = Package("Stuck");
    control->Library->InsertPackage(0, stuck);
    stuck->SetDirectory(UserFolder());
    stuck->SetFilename("Stuck.duduzod");
    ASSERT_TRUE(QDir(UserFolder()).mkpath("Stuck.duduzod"));
    window.close();
    EXPECT_TRUE(stuck->MustSave());
    ASSERT_EQ(messages.Dialogs.size(), 1);
    EXPECT_TRUE(messages.Dialogs[0].Text.contains("Stuck"));
    // The log is flushed before its file is read, since entries may still be waiting to be
    // written.
    Ruvududor::CalculatorLog::FlushNow();
    QFile log(Ruvududor::CalculatorLog::LogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("unable to save package Stuck"));
}

// Saving from the editor and deleting a program both write the package, and each has to show its
// own dialog when that fails.
TEST_F(LibraryScreen, EverySaveCommandShowsAFailedSave)
{
    Load();
    QvPackagePtr stuck = Package("Stuck");
    stuck->AddProgram(std::make_shared<QvProgram>("one", "", "", "STOP 1"));
    // With a second program the deletion leaves the package something to save.
    stuck->AddProgram(std::make_shared<QvProgram>("two", "", "", "STOP 2"));
    control->Library->InsertPackage(0, stuck);
    stuck->SetDirectory(UserFolder());
    stuck->SetFilename("Stuck.duduzod");
    ASSERT_TRUE(QDir(UserFolder()).mkpath("Stuck.duduzod"));
    screen->SetPackage(stuck);
    screen->SetProgram(stuck->Programs().first());
    screen->OnEditShortcutProgramT();
    // The save both shows the error and returns it, so a caller can react to a text that is not
    // empty.
    EXPECT_NE(screen->DoSaveProgram(), "");
    auto* icon = screen->findChild<MenuIcon*>("uiDeleteProgram");
    AnswerFlyout(icon, true);
    screen->OnDeleteProgramT(icon);
    ASSERT_EQ(messages.Dialogs.size(), 2);
    for (const auto& shown : messages.Dialogs)
        EXPECT_TRUE(shown.Text.contains("unable to save package Stuck")) << shown.Text.toStdString();
    // The deletion changed the package, so the mark must outlive the failed save.
    EXPECT_TRUE(stuck->MustSave());
}

// --- package and program commands ---------------------------------------------

TEST_F(LibraryScreen, NewPackagesAreNumberedAndStandFirst)
{
    Load();
    screen->OnNewPackageT();
    screen->OnNewPackageT();
    // Only the first two names are compared, because the library also holds the packages it loaded
    // itself. The newer package stands in front of the older one.
    EXPECT_EQ(Names().mid(0, 2), (QStringList{"New Package (2)", "New Package"}));
    const QvPackagePtr made = control->Library->Packages().first();
    EXPECT_TRUE(made->IsEditable());
    // Nothing is written yet; the mark leaves that to the moment the screen is left.
    EXPECT_TRUE(made->MustSave());
    EXPECT_EQ(made->Description(), "New Package for you to update with programs");
    EXPECT_EQ(RuvududorTest::Child<QListWidget>(screen, "uiPackageList")->currentRow(), 0);
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::Packages); // no panel changes
}

TEST_F(LibraryScreen, ANewProgramStandsFirstAndIsWrittenAtTheNextLeave)
{
    Load();
    QvPackagePtr p = Package("Mine");
    control->Library->InsertPackage(0, p);
    // Saving first clears the mark, so the mark found further down comes from adding the program.
    ASSERT_EQ(p->SaveAsync(control->Library), "");
    screen->SetPackage(p);
    screen->OnAddNewProgramT();
    ASSERT_EQ(p->Programs().size(), 1);
    const auto made = p->Programs().first();
    EXPECT_EQ(screen->Program(), made);
    EXPECT_EQ(made->Name(), "NewProgram");
    EXPECT_EQ(made->Description(), "A new program for you to edit");
    EXPECT_EQ(made->Code(), "value = Calculator.Value\r\nretval=value * value\r\nSTOP retval\r\n");
    EXPECT_TRUE(p->MustSave());
    // No panel was opened, so the stack is empty and this single step already leaves the screen
    // and writes the package.
    screen->DoBackAsync();
    QFile file(QDir(UserFolder()).filePath(p->Filename()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("NewProgram"));
}

TEST_F(LibraryScreen, AnEmptyPackageOpensWithoutAProgram)
{
    Load();
    QvPackagePtr p = Package("Empty");
    control->Library->InsertPackage(0, p);
    // An old program is set so that the test can see it cleared; otherwise the editor could go on
    // with a program of another package.
    screen->SetProgram(std::make_shared<QvProgram>("old", "", "", ""));
    // A bare object plays the clicked row: the handler reads its "package" property, which holds
    // the package as a QObject pointer.
    QObject row;
    row.setProperty("package", QVariant::fromValue<QObject*>(p.get()));
    screen->OnPackageClicked(&row);
    EXPECT_EQ(screen->Package(), p);
    EXPECT_EQ(screen->Program(), nullptr);
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::Programs);
    QObject empty;
    screen->OnPackageClicked(&empty); // no package: nothing
    // The one entry is from the first click. The click on the empty object pushed nothing.
    EXPECT_EQ(screen->BackAction().size(), 1);
}

// The name of a copy is "My " and the original's name, then the same with (2), (3) and so on up to
// (998); after that copying is refused.
TEST_F(LibraryScreen, EditableCopiesTakeTheFirstFreeNameUpTo998)
{
    Load();
    QvPackagePtr base = Package("Base", false);
    base->AddProgram(std::make_shared<QvProgram>("p", "d", "K", "STOP 2"));
    control->Library->AddPackage(base);
    screen->SetPackage(base);

    // The command copies the screen's current package. That stays the original, so the second call
    // copies "Base" again and not "My Base".
    screen->OnUnlockPackage();
    EXPECT_EQ(Names().first(), "My Base");
    screen->OnUnlockPackage();
    EXPECT_EQ(Names().first(), "My Base (2)");
    const QvPackagePtr copy = control->Library->Packages().first();
    EXPECT_TRUE(copy->IsEditable());
    // A copy is written at once, unlike a new package, which waits marked for the next leave.
    EXPECT_FALSE(copy->MustSave());
    EXPECT_TRUE(QFile::exists(QDir(UserFolder()).filePath(copy->Filename())));
    EXPECT_EQ(screen->Package(), base);
    ASSERT_EQ(messages.Dialogs.size(), 2);
    EXPECT_EQ(messages.Dialogs[1].Title, "Copied package");
    EXPECT_EQ(messages.Dialogs[1].Text, "Copied to My Base (2)");

    // The names without a number and with (2) are taken by the two real copies, so filling 3 to
    // 998 leaves no free one.
    for (int n = 3; n <= 998; ++n)
        control->Library->AddPackage(Package(QString("My Base (%1)").arg(n)));
    // The count is taken after the filling, so it shows that the refused copy added nothing.
    const int count = control->Library->Packages().size();
    screen->OnUnlockPackage();
    EXPECT_EQ(control->Library->Packages().size(), count);
    ASSERT_EQ(messages.Dialogs.size(), 3);
    EXPECT_EQ(messages.Dialogs[2].Title, "Error while copying package");
    EXPECT_EQ(messages.Dialogs[2].Text, "Package Base has already been copied too many times!");
}

// Four kinds of package go through the same command: one without a file, a saved one with a
// refusal and then a yes, an installed one, and finally a sender that is no icon.
TEST_F(LibraryScreen, DeletingPackages)
{
    Load();
    auto* icon = screen->findChild<MenuIcon*>("uiDeletePackage");
    ASSERT_NE(icon, nullptr);
    // The question is shown with this text, and AnswerFlyout relies on there being a question.
    ASSERT_FALSE(icon->ConfirmText().isEmpty());

    // Never saved: only the library loses it.
    const QStringList before = QDir(UserFolder()).entryList(QDir::Files);
    QvPackagePtr fresh = Package("Fresh");
    control->Library->InsertPackage(0, fresh);
    screen->SetPackage(fresh);
    screen->MakeVisible(DuDuzod::LibraryPanel::EditPackage, true);
    AnswerFlyout(icon, true);
    screen->OnDeletePackage(icon);
    EXPECT_FALSE(control->Library->PackageExists("Fresh"));
    EXPECT_EQ(QDir(UserFolder()).entryList(QDir::Files), before);
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::Packages);

    // A saved one loses its file; a declined deletion goes back and keeps it.
    QvPackagePtr saved = Package("Saved");
    control->Library->InsertPackage(0, saved);
    ASSERT_EQ(saved->SaveAsync(control->Library), "");
    const QString path = QDir(UserFolder()).filePath(saved->Filename());
    screen->SetPackage(saved);
    screen->MakeVisible(DuDuzod::LibraryPanel::EditPackage, true);
    // Declining steps back one panel and leaves both the entry and the file alone.
    AnswerFlyout(icon, false);
    screen->OnDeletePackage(icon);
    EXPECT_TRUE(control->Library->PackageExists("Saved"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::Packages);
    // The programs panel is now on the stack below the properties. After the deletion a single
    // step back would land on the programs of a package that is gone, so the way must lead to the
    // packages and empty the stack.
    screen->MakeVisible(DuDuzod::LibraryPanel::Programs, true);
    screen->MakeVisible(DuDuzod::LibraryPanel::EditPackage, true);
    AnswerFlyout(icon, true);
    screen->OnDeletePackage(icon);
    EXPECT_FALSE(control->Library->PackageExists("Saved"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::Packages); // not the programs of a deleted package
    EXPECT_TRUE(screen->BackAction().isEmpty());

    // An installed one is refused before any question; its file stays.
    const QvPackagePtr installed = control->Library->GetPackage("DU DUZOD Quick Samples");
    ASSERT_NE(installed, nullptr);
    const QString installedFile = QDir(installed->Directory()).filePath(installed->Filename());
    ASSERT_TRUE(QFile::exists(installedFile));
    screen->SetPackage(installed);
    screen->MakeVisible(DuDuzod::LibraryPanel::Programs, true);
    // Cleared so that the count below is the refusal's own dialog.
    messages.Dialogs.clear();
    // No answer is prepared here, because the refusal comes before any question.
    screen->OnDeletePackage(screen->findChild<MenuIcon*>("uiDeletePackageFromPrograms"));
    EXPECT_TRUE(control->Library->PackageExists("DU DUZOD Quick Samples"));
    EXPECT_TRUE(QFile::exists(installedFile));
    ASSERT_EQ(messages.Dialogs.size(), 1);
    EXPECT_TRUE(messages.Dialogs[0].Text.contains("cannot be deleted"));
    EXPECT_TRUE(messages.Dialogs[0].Text.contains("copy"));
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::Programs);

    // Not from an icon: nothing.
    QObject notAnIcon;
    // The handler has to cope with a sender of any type: an object that is not a MenuIcon leaves
    // the installed package in place.
    screen->OnDeletePackage(&notAnIcon);
    EXPECT_TRUE(control->Library->PackageExists("DU DUZOD Quick Samples"));
}

// Loading, editing and saving must give back the same bytes, even after the caret has stood at
// every place of text with characters outside the usual range.
TEST_F(LibraryScreen, AProgramWithFlagsRoundTripsByteForByteThroughTheEditor)
{
    // Every code-flag character, and a country flag, in one saved package.
    const QString flags = QStringLiteral("\u2690\u2691\u26F3\u26FF\U0001F38C\U0001F3C1\U0001F3F3\U0001F3F4"
                                         "\U0001F4EA\U0001F4EB\U0001F4EC\U0001F4ED\U0001F6A9 \U0001F1E9\U0001F1EA");
    {
        auto p = Package("Flags");
        p->AddProgram(
            std::make_shared<QvProgram>("F", "", "", "REM " + flags + "\nPRINT \"" + flags + " ok\"\nSTOP 1\n"));
        // The package is written before Load so that the library reads it from disk. It belongs to
        // no library yet, hence the null.
        ASSERT_EQ(p->SaveAsync(nullptr), "");
    }
    QFile file(QDir(UserFolder()).filePath("Flags.duduzod"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    Load();
    const QvPackagePtr loaded = control->Library->GetPackage("Flags");
    ASSERT_TRUE(loaded);
    screen->SetPackage(loaded);
    screen->SetProgram(loaded->Programs().first());
    screen->PutIntoEditor(screen->Program());
    DuDuzod::Edit::LanguageEditor* editor = screen->EditProgramCodeAdapter()->Editor();
    // A caret at every place of every row, an "x" typed there and taken back.
    const auto press = [&](int key, const QString& typed = {}) {
        DuDuzod::Edit::MyKeyEventArgs args;
        args.VirtualKey = key;
        editor->CoreWindow_KeyDown(args, typed);
    };
    for (int row = 0; row < editor->ProgramLines.size(); ++row) {
        const auto statement = editor->ProgramLines.at(row);
        // The comparison is <= so that the place behind the last character is tried too. Each "x"
        // is removed again, so the length is the same in the next round.
        for (int at = 0; at <= statement->AsSimpleText().size(); ++at) {
            // The earlier selection is dropped first, so that exactly one row has the caret when
            // the key arrives.
            editor->UnselectAll();
            editor->SelectListOne(statement, at);
            press(0, "x");
            press(Qt::Key_Backspace);
        }
    }
    EXPECT_EQ(screen->DoSaveProgram(), "");
    // The same QFile is opened again after the save, so it reads what is on disk now and not the
    // content it gave before.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), before.toStdString());
}

TEST_F(LibraryScreen, ThePackageListNamesTheUnnamedAndMarksSharedNames)
{
    Load();
    // Two packages share a name and one has none. Inserting at 0 turns the order round, but the
    // list reads the same from both ends.
    for (const char* name : {"Twin", "", "Twin"}) {
        auto p = Package(name);
        // The file names are numbered by the size of the library, so the two twins do not share a
        // file.
        p->SetFilename(QStringLiteral("%1.duduzod").arg(control->Library->Packages().size()));
        control->Library->InsertPackage(0, p);
    }
    QApplication::processEvents();
    auto* list = screen->findChild<QListWidget*>("uiPackageList");
    ASSERT_TRUE(list);
    QStringList shown;
    int clashes = 0;
    for (int i = 0; i < 3; ++i) {
        QWidget* row = list->itemWidget(list->item(i));
        ASSERT_TRUE(row);
        shown << row->findChild<QLabel*>("uiPackageName")->text();
        // The mark is a label that exists only in rows whose name is shared, so each find adds 1
        // or 0 and the twins make 2.
        clashes += row->findChild<QLabel*>("uiPackageNameClash") != nullptr;
    }
    EXPECT_EQ(shown, (QStringList{"Twin", "(no name)", "Twin"}));
    EXPECT_EQ(clashes, 2);
}

// With 300 rows a full rebuild for each keystroke would be slow, so a change has to update the row
// in place, and rows out of view are not built until they are needed.
TEST_F(LibraryScreen, AProgramEditRedrawsOnlyItsOwnRow)
{
    Load();
    auto p = Package("Many");
    for (int i = 0; i < 300; ++i)
        p->AddProgram(std::make_shared<QvProgram>(QStringLiteral("P%1").arg(i), "", "", "STOP 1"));
    control->Library->InsertPackage(0, p);
    screen->SetPackage(p);
    screen->SetProgram(p->Programs()[1]);
    auto* list = screen->findChild<QListWidget*>("uiProgramList");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 300);
    // A QPointer turns null when its widget is deleted, which is how a rebuilt list would be
    // caught below.
    QPointer<QWidget> first = list->itemWidget(list->item(0));
    QPointer<QWidget> second = list->itemWidget(list->item(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(list->itemWidget(list->item(299)), nullptr); // made when it comes into view

    p->Programs()[1]->SetName("Renamed");
    p->Programs()[1]->SetKeyName("K");
    QApplication::processEvents();
    ASSERT_TRUE(first && second); // not rebuilt
    // The label joins the name and the key name in brackets, so this one text shows that both
    // changes arrived.
    EXPECT_EQ(second->findChild<QLabel*>("uiProgramName")->text(), "Renamed  [K]");
    // A row made later shows the program as it is then.
    p->Programs()[299]->SetName("Last");
    // Scrolling brings row 299 into view and causes its widget to be made, after the program was
    // renamed.
    list->scrollToBottom();
    QApplication::processEvents();
    QWidget* last = list->itemWidget(list->item(299));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->findChild<QLabel*>("uiProgramName")->text(), "Last");
}

TEST_F(LibraryScreen, AnUnreadableFileOfTheUserFolderIsDeletedAfterTheQuestion)
{
    // The file has to be there before Load, because the library reads the folder while it is being
    // set up.
    QFile bad(QDir(UserFolder()).filePath("broken.duduzod"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{ not json");
    bad.close();
    Load();
    // A file that cannot be parsed still gets an entry, under this fixed name, which is what gives
    // the user something to delete.
    const QvPackagePtr entry = control->Library->GetPackage("UNABLE TO LOAD");
    ASSERT_NE(entry, nullptr);
    auto* icon = screen->findChild<MenuIcon*>("uiDeletePackage");
    screen->SetPackage(entry);
    AnswerFlyout(icon, true);
    screen->OnDeletePackage(icon);
    EXPECT_FALSE(control->Library->PackageExists("UNABLE TO LOAD"));
    EXPECT_FALSE(bad.exists());
}

TEST_F(LibraryScreen, AFileNameThatIsNotBareIsNeverDeleted)
{
    Load();
    auto* icon = screen->findChild<MenuIcon*>("uiDeletePackage");
    // The file lies one level above the user folder and would be reached if the folder and the
    // name were simply joined.
    QFile outside(QDir(UserFolder()).filePath("../outside.duduzod"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("keep");
    outside.close();
    QvPackagePtr odd = Package("Odd");
    control->Library->InsertPackage(0, odd);
    odd->SetDirectory(UserFolder());
    odd->SetFilename("../outside.duduzod");
    screen->SetPackage(odd);
    // The user agrees to the deletion, so it is the file name and not the answer that keeps the
    // file.
    AnswerFlyout(icon, true);
    screen->OnDeletePackage(icon);
    // The entry leaves the library although its file is left alone.
    EXPECT_FALSE(control->Library->PackageExists("Odd"));
    EXPECT_TRUE(outside.exists());
}

TEST_F(LibraryScreen, DeletingTheLastProgramSavesAnEmptyPackage)
{
    Load();
    QvPackagePtr p = Package("One");
    p->AddProgram(std::make_shared<QvProgram>("only", "", "", "STOP 1"));
    control->Library->InsertPackage(0, p);
    auto* icon = screen->findChild<MenuIcon*>("uiDeleteProgram");
    // Stands for the icon that was tapped; the handler finds the program in its "tag" property.
    QObject tag;
    tag.setProperty("tag", QVariant::fromValue<QObject*>(p->Programs().first().get()));
    screen->SetPackage(p);
    screen->MakeVisible(DuDuzod::LibraryPanel::Programs, true);
    screen->OnEditProgramMetadataT(&tag);
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::EditProgramMetadata);
    AnswerFlyout(icon, true);
    screen->OnDeleteProgramT(icon);
    EXPECT_TRUE(p->Programs().isEmpty());
    // The mark is gone, so the deletion saved the package although no program is left in it.
    EXPECT_FALSE(p->MustSave());
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::Programs);
}

// One program goes through the whole chain: from its properties to the editor, saved, copied to
// the clipboard and exported to a file elsewhere.
TEST_F(LibraryScreen, EditSaveCopyAndSaveAs)
{
    Load();
    Ruvududor::platform::RecordingClipboard clipboard;
    Ruvududor::platform::RecordingFilePicker picker;
    QvPackagePtr p = Package("Edited");
    p->AddProgram(std::make_shared<QvProgram>("prog", "", "", "STOP 1"));
    control->Library->InsertPackage(0, p);
    screen->SetPackage(p);
    screen->SetProgram(p->Programs().first());
    screen->MakeVisible(DuDuzod::LibraryPanel::Programs, true);
    screen->MakeVisible(DuDuzod::LibraryPanel::EditProgramMetadata, true);
    screen->OnEditProgramT(); // back first, then the editor
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::EditProgram);
    // The properties panel is not in the list, so going back from the editor leads to the
    // programs.
    EXPECT_EQ(screen->BackAction(),
              (QList<DuDuzod::LibraryPanel>{DuDuzod::LibraryPanel::Packages, DuDuzod::LibraryPanel::Programs}));
    EXPECT_EQ(screen->EditProgramCodeAdapter()->Text().trimmed(), "STOP 1");

    screen->EditProgramCodeAdapter()->SetText("STOP 7");
    // The edited text reaches the program and the file in one call; the empty return value means
    // that both worked.
    EXPECT_EQ(screen->DoSaveProgram(), "");
    EXPECT_EQ(p->Programs().first()->Code().trimmed(), "STOP 7");
    EXPECT_FALSE(p->MustSave());

    EXPECT_TRUE(RuvududorTest::Child<DuDuzod::MenuIcon>(screen, "uiStopProgram")->isHidden());
    // The state is set by hand, which shows the stop icon without a real run.
    screen->SetupProgramUI(DuDuzod::ProgramState::Running);
    EXPECT_FALSE(RuvududorTest::Child<DuDuzod::MenuIcon>(screen, "uiStopProgram")->isHidden());
    screen->SetupProgramUI(DuDuzod::ProgramState::Stopped);
    EXPECT_TRUE(RuvududorTest::Child<DuDuzod::MenuIcon>(screen, "uiStopProgram")->isHidden());

    screen->OnCopyProgramT();
    EXPECT_EQ(clipboard.Text.trimmed(), "STOP 7");
    EXPECT_EQ(screen->CurrentClipboard(), clipboard.Text);

    const QString target = QDir(UserFolder()).filePath("../exported.duduzod");
    // The answers are used up in order: the first export gets a path, the second an empty
    // optional, as from a cancelled dialog.
    picker.Answers.push_back(target);
    picker.Answers.push_back(std::nullopt);
    screen->OnSaveAsPackage();
    screen->OnSaveAsPackage(); // cancelled: nothing
    ASSERT_EQ(picker.Requests.size(), 2);
    EXPECT_EQ(picker.Requests[0].SuggestedFileName, p->Filename());
    ASSERT_EQ(picker.Requests[0].FileTypes.size(), 1);
    EXPECT_EQ(picker.Requests[0].FileTypes[0].Description, "DU Duzod");
    EXPECT_EQ(picker.Requests[0].FileTypes[0].Extensions, QStringList{".duduzod"});
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The exported file holds the code in a fenced BASIC block, so it is checked as text.
    EXPECT_TRUE(text.contains("```BASIC")) << text.toStdString();
    EXPECT_TRUE(text.contains("STOP 7"));
}

TEST_F(LibraryScreen, TypedCodeIsKeptWhenTheEditorIsLeftOrTheWindowCloses)
{
    Load();
    QvPackagePtr mine = Package("Mine"), theirs = Package("Theirs", false);
    for (const auto& p : {mine, theirs}) {
        p->AddProgram(std::make_shared<QvProgram>("prog", "", "", "STOP 1"));
        control->Library->AddPackage(p);
    }
    // Saved first, so that the mark is off and the check after opening the editor means something.
    ASSERT_EQ(mine->SaveAsync(control->Library), "");
    struct Case {
        QvPackagePtr package;
        QString kept;
    } cases[] = {{mine, "STOP 2"}, {theirs, "STOP 1"}}; // an installed program is never changed
    // The same typing is done in a package of one's own and in one that is not editable; leaving
    // the editor keeps the text in the first and drops it in the second.
    for (const Case& c : cases) {
        screen->SetPackage(c.package);
        screen->SetProgram(c.package->Programs().first());
        screen->MakeVisible(DuDuzod::LibraryPanel::Programs, true);
        screen->OnEditShortcutProgramT();
        if (c.package == mine) {
            EXPECT_FALSE(mine->MustSave()); // loading alone changes nothing
        }
        screen->EditProgramCodeAdapter()->SetText("STOP 2");
        // A step back from the editor to the programs, so the text goes into the program but not
        // yet to disk. That is why the package is still marked after the loop.
        screen->DoBackAsync();
        EXPECT_EQ(c.package->Programs().first()->Code().trimmed(), c.kept);
    }
    EXPECT_TRUE(mine->MustSave());

    // Typed and the window closed in the editor: written.
    screen->SetPackage(mine);
    screen->SetProgram(mine->Programs().first());
    screen->OnEditShortcutProgramT();
    screen->EditProgramCodeAdapter()->SetText("STOP 3");
    // Here the editor is still open. Closing has to take its text over first and save afterwards,
    // or "STOP 3" would be missing from the file.
    window.close();
    EXPECT_FALSE(mine->MustSave());
    QFile file(QDir(UserFolder()).filePath(mine->Filename()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("STOP 3"));
}

TEST_F(LibraryScreen, ASaveAsOfANeverSavedPackageSuggestsNoName)
{
    Load();
    Ruvududor::platform::RecordingFilePicker picker;
    // The package has no file name because it was not saved, so the picker is offered an empty
    // one. It is not even in the library, and the command takes it from the screen.
    screen->SetPackage(Package("Unsaved"));
    screen->OnSaveAsPackage();
    ASSERT_EQ(picker.Requests.size(), 1);
    EXPECT_EQ(picker.Requests[0].SuggestedFileName, "");
}

TEST_F(LibraryScreen, PropertiesPanelsFollowTheEditableFlagAndEditTheModel)
{
    Load();
    QvPackagePtr mine = Package("Mine"), theirs = Package("Theirs", false);
    mine->AddProgram(std::make_shared<QvProgram>("prog", "desc", "", "STOP 1"));
    theirs->AddProgram(std::make_shared<QvProgram>("sample", "", "", "STOP 2"));
    control->Library->InsertPackage(0, mine);
    control->Library->AddPackage(theirs);
    // The editable flag decides which pair of panels opens: the ones with fields to edit or the
    // ones that just show.
    struct Case {
        QvPackagePtr package;
        DuDuzod::LibraryPanel packagePanel, programPanel;
    } cases[] = {{mine, DuDuzod::LibraryPanel::EditPackage, DuDuzod::LibraryPanel::EditProgramMetadata},
                 {theirs, DuDuzod::LibraryPanel::ShowPackage, DuDuzod::LibraryPanel::ShowProgramMetadata}};
    for (const Case& c : cases) {
        QObject tag;
        tag.setProperty("tag", QVariant::fromValue<QObject*>(c.package.get()));
        screen->OnEditPackageT(&tag);
        EXPECT_EQ(screen->CurrVisible(), c.packagePanel);
        tag.setProperty("tag", QVariant::fromValue<QObject*>(c.package->Programs().first().get()));
        screen->OnEditProgramMetadataT(&tag);
        EXPECT_EQ(screen->CurrVisible(), c.programPanel);
        EXPECT_EQ(screen->Program(), c.package->Programs().first());
        // Only a program of one's own can be saved from the editor.
        EXPECT_EQ(screen->findChild<MenuIcon*>("uiSaveProgram")->isHidden(), c.package == theirs);
    }
    // Typing in the fields changes the model, which marks the package.
    QObject tag;
    tag.setProperty("tag", QVariant::fromValue<QObject*>(mine->Programs().first().get()));
    screen->OnEditProgramMetadataT(&tag);
    // The mark is taken off so that the typing below is what sets it again.
    mine->SetMustSave(false);
    RuvududorTest::Child<QLineEdit>(screen, "uiEditProgramKeyName")->setText("");
    // Real key presses are sent, so the path from the field to the program is the one a user
    // takes.
    QTest::keyClicks(RuvududorTest::Child<QLineEdit>(screen, "uiEditProgramKeyName"), "Sq");
    EXPECT_EQ(mine->Programs().first()->KeyName(), "Sq");
    EXPECT_TRUE(mine->MustSave());
    // Names and descriptions are shown as plain text.
    mine->SetDescription("<b>bold</b>");
    // With PlainText the tags in a description appear as they were typed and are not turned into
    // formatting.
    EXPECT_EQ(RuvududorTest::Child<QLabel>(screen, "uiShowPackageDescription")->textFormat(), Qt::PlainText);
}

// --- hosting ------------------------------------------------------------------

TEST_F(LibraryScreen, QuickThenSigmaBeforeLoadingOpensOnlySigma)
{
    // Requests made before the control is set up are held back, and a later one replaces the
    // earlier. Nothing of the first may remain, so the Quick program must not have been created.
    control->Start(StartWhat::Quick);
    control->Start(StartWhat::Sigma);
    Load();
    screen = control->LibraryScreen();
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::EditSigma);
    EXPECT_EQ(ShownPanels(), QStringList{"uiEditSigma"});
    const QvPackagePtr quick = control->Library->GetPackage("My DUDUZOD Programs");
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->Description(), "Quick programs that you have created");
    EXPECT_EQ(quick->GetProgram("My Program"), nullptr);
    ASSERT_NE(quick->GetProgram("My Sigma"), nullptr);
    EXPECT_EQ(screen->Sigma(), quick->GetProgram("My Sigma"));
    // A new Sigma program begins with a formula that works as it is.
    EXPECT_EQ(screen->EditSigmaCodeAdapter()->Text().trimmed(), "=n");
}

TEST_F(LibraryScreen, TheQuickProgramIsMadeOnceWithTheCosecantExample)
{
    Load();
    control->Start(StartWhat::Quick);
    const QvPackagePtr quick = control->Library->GetPackage("My DUDUZOD Programs");
    ASSERT_NE(quick, nullptr);
    // The package for one's own quick programs is put in front of the others.
    EXPECT_EQ(control->Library->Packages().first(), quick);
    const auto program = quick->Programs().first();
    EXPECT_EQ(program->Name(), "My Program");
    EXPECT_EQ(program->Description(), "Quick program that you can edit.");
    EXPECT_EQ(program->Code(), "\r\nx=1 / SIN(Calculator.Value)\r\nSTOP x\r\nREM CoSecant calculation\r\n"
                               "REM STOP x sets the calculator to the x value\r\n               ");
    EXPECT_EQ(screen->Program(), program);
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::EditProgram);
    EXPECT_TRUE(screen->EditProgramCodeAdapter()->Text().contains("CoSecant"));
    // The save is queued, not done at once.
    EXPECT_TRUE(quick->MustSave());
    // The queued save runs as soon as events are processed.
    QApplication::processEvents();
    EXPECT_FALSE(quick->MustSave());

    // The code is changed behind the editor's back, so the second request shows that it finds the
    // existing program and loads its present code, not the example again.
    program->SetCode("STOP 5");
    control->Start(StartWhat::Quick);
    EXPECT_EQ(quick->Programs().size(), 1);
    EXPECT_EQ(quick->Programs().first()->Code(), "STOP 5");
    EXPECT_EQ(screen->EditProgramCodeAdapter()->Text().trimmed(), "STOP 5");
    EXPECT_EQ(screen->BackAction().size(), 1); // the editor was already shown
}

TEST_F(LibraryScreen, TheLibraryViewOpensTheCurrentProgramOnly)
{
    Load();
    // With no current program there is nothing to edit, so the list of packages stays.
    control->StartLibrary();
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::Packages);
    // The program belongs to no package, and it is enough that the screen has it as its current
    // one.
    screen->SetProgram(std::make_shared<QvProgram>("p", "", "", "STOP 3"));
    control->StartLibrary();
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::EditProgram);
    EXPECT_EQ(screen->EditProgramCodeAdapter()->Text().trimmed(), "STOP 3");
}

// Numbers go to the display and texts to the message line. A program without STOP returns its last
// assignment but sends nothing to the calculator.
TEST_F(LibraryScreen, RunsForTheScreenHandTheirValueToTheCalculator)
{
    Load();
    QvPackagePtr p = Package("Runs");
    control->Library->InsertPackage(0, p);
    // A null message marks the row whose value is an error: its wording is not fixed here, just
    // that there is one and that the value has the error type. A value of 3 means that the display
    // was left alone.
    struct Case {
        const char* code;
        double value;
        const char *message, *result;
    } cases[] = {
        {"STOP 42", 42, "", "42"},
        {"STOP \"text\"", 3, "text", "text"},
        {"STOP SPC(1/0)", 3, nullptr, nullptr}, // an error value: its text to the message line
        {"y = 9", 3, "", "9"},                  // no STOP: the last assignment
        {"REM nothing", 3, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Both are reset in each round, so a value left by the row before cannot pass for this
        // one's.
        calc.value = 3;
        calc.message = "";
        // The number of programs so far goes into the name, which keeps the names apart.
        auto record = std::make_shared<QvProgram>(QString("run %1").arg(p->Programs().size()), "", "", c.code);
        p->AddProgram(record);
        const auto compiled =
            DuDuzod::DuDuzodCompiler::CompileAsync(control->ExternalConnections, nullptr, record, record->Code());
        ASSERT_NE(compiled.Program, nullptr);
        const DuDuzod::RunResult result = control->DoRunProgramAsync(compiled.Program, nullptr, false);
        EXPECT_EQ(result.Status, DuDuzod::RunStatus::OK);
        EXPECT_EQ(calc.value, c.value);
        if (c.message) {
            EXPECT_EQ(calc.message, c.message);
            EXPECT_EQ(result.Result->AsString(), c.result);
        } else {
            EXPECT_FALSE(calc.message.isEmpty());
            EXPECT_EQ(result.Result->CurrentType(), DuDuzod::QvValue::ValueType::IsError);
        }
        // A finished run must be taken off the list of running programs, or the program would
        // count as busy at the next start.
        EXPECT_FALSE(control->ProgramCurrentlyRunning(compiled.Program.get()));
    }
    // A null program is answered with an error result, and asking whether null is running gives
    // false.
    const DuDuzod::RunResult none = control->DoRunProgramAsync(nullptr, nullptr, false);
    EXPECT_EQ(none.Status, DuDuzod::RunStatus::ErrorStop);
    EXPECT_EQ(none.Error, "No program to run");
    EXPECT_FALSE(control->ProgramCurrentlyRunning(nullptr));
}

} // namespace

namespace {

// The whole application: the menu's language views and a restart.
class LibraryApp : public RuvududorTest::LanguageAppTest {
protected:
    CalculatorConnectionControl* Start(Ruvududor::MainPage* page)
    {
        auto* control = dynamic_cast<CalculatorConnectionControl*>(page->CalculatorConnection());
        // The page sets up its control some time after it is made. A wrong type gives a null
        // control; the condition then stays false until the limit, and the caller's ASSERT reports
        // it.
        Ruvududor::platform::WaitUntil([&] { return control && control->IsSetUp(); }, {}, 2000, 1);
        return control;
    }
};

// Goes the user's whole way, from an empty package to an edited program, and then reads it back
// through a second page.
TEST_F(LibraryApp, APackageMadeInTheLibraryViewIsThereAfterARestart)
{
    Ruvududor::MainPage* page = NewPage(480, 800);
    CalculatorConnectionControl* control = Start(page);
    ASSERT_NE(control, nullptr);
    page->uiAllPages()->DisplayPage("uiCalculatorLibraryConnectionPopupAlign");
    QvLibraryControl* screen = control->LibraryScreen();
    EXPECT_FALSE(control->uiLibraryPopup()->isHidden());
    EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::Packages);
    screen->OnNewPackageT();
    QvPackagePtr made = control->Library->Packages().first();
    QObject row;
    row.setProperty("package", QVariant::fromValue<QObject*>(made.get()));
    screen->OnPackageClicked(&row);
    screen->OnAddNewProgramT();
    screen->OnEditShortcutProgramT();
    screen->EditProgramCodeAdapter()->SetText("value = Calculator.Value\nSTOP value * value\n");
    // Each step takes one panel off the stack. Only a step taken with the stack empty leaves the
    // screen and writes the packages, so one more follows the loop.
    while (!screen->BackAction().isEmpty())
        screen->DoBackAsync();
    screen->DoBackAsync(); // leaves the screen: written
    EXPECT_FALSE(made->MustSave());

    // A second page loads its library from the same data folder, which stands for the restart:
    // what it finds must have come from disk.
    Ruvududor::MainPage* again = NewPage(480, 800);
    CalculatorConnectionControl* restarted = Start(again);
    ASSERT_NE(restarted, nullptr);
    const QvPackagePtr found = restarted->Library->GetPackage("New Package");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->Programs().size(), 1);
    EXPECT_TRUE(found->Programs().first()->Code().contains("STOP value * value"));
    EXPECT_TRUE(found->IsEditable());
}

TEST_F(LibraryApp, TheQuickViewOpensTheCosecantProgram)
{
    Ruvududor::MainPage* page = NewPage(480, 800);
    CalculatorConnectionControl* control = Start(page);
    ASSERT_NE(control, nullptr);
    // Both menu entries lead to the same program, and the second is opened while the first is
    // already showing.
    for (const char* view : {"uiCalculatorQuickConnectionPopupAlign", "uiCalculatorNewProgramConnectionPopupAlign"}) {
        page->uiAllPages()->DisplayPage(view);
        QvLibraryControl* screen = control->LibraryScreen();
        EXPECT_EQ(screen->CurrVisible(), DuDuzod::LibraryPanel::EditProgram) << view;
        EXPECT_TRUE(screen->EditProgramCodeAdapter()->Text().contains("x=1 / SIN(Calculator.Value)"));
    }
    // The menu offers the four views.
    QStringList tags;
    // The buttons are picked by their tags and the hidden ones left out, so the count is of the
    // entries a user can choose.
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (Ruvududor::AllPagesControl::IsConnectionPopupName(b->property("tag").toString()) && !b->isHidden())
            tags << b->property("tag").toString();
    EXPECT_EQ(tags.size(), 4) << tags.join(", ").toStdString();
}

} // namespace
