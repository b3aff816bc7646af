// The library screen's import command with its conflict dialog, the two
// flag lists and the snippet buttons, driven as a user would.
#include "screen_child.h"
#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/ui/CodeSnippetPopup.h"
#include "duduzod/ui/ImportConflictControl.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "platform/ApplicationData.h"
#include "support/TestDoubles.h"

#include <QAbstractButton>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>

using namespace DuDuzod;
namespace platform = Ruvududor::platform;

namespace {

// Runs the library screen on a user folder that holds one saved package, "Sums", with programs A
// and B. SetUp writes that file, loads the library from disk and only then hands it to the shown
// screen. Tests queue a path in the recording picker, tap an icon and look at the library, the
// popups and the recorded messages. Load can be called again to stand for a restart, since it
// drops the packages in memory and reads the folders anew.
class ImportScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: the user folder asked for below depends on the application data, and
        // this keeps the test's files in a temporary folder.
        platform::ApplicationData::ReloadFrom(root.path());
        // This folder stays empty, so the library holds only the package written below and the
        // tests can count on exact sizes.
        library.InstalledDirectory = installed.path();
        Write(UserFolder(), "sums.duduzod",
              R"({"Name":"Sums","Description":"mine","Programs":[)"
              R"({"Name":"A","Description":"","KeyName":"","Code":"STOP 1"},)"
              R"({"Name":"B","Description":"","KeyName":"","Code":"STOP 1"}]})");
        Load();
        screen.resize(700, 500);
        screen.SetLibrary(&library);
        screen.OnLoaded();
        screen.show();
    }

    static QString UserFolder() { return QvLibrary::PreferredDataStorageDirectory(); }
    static void Write(const QString& folder, const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(name));
        // Returns from this helper only; a caller goes on even if the file could not be opened.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    void Load()
    {
        // Without this the packages already in memory could hide whether the file on disk was
        // really written.
        library.ClearPackages();
        library.InitAsync(nullptr);
    }
    // Puts a file in a folder apart from the user's own and returns its full path, ready to be a
    // picker answer. The library therefore meets it through the import, not through Load.
    QString Picked(const QString& name, const QByteArray& bytes)
    {
        Write(pickedFolder.path(), name, bytes);
        return QDir(pickedFolder.path()).filePath(name);
    }
    // The names come in the package's own order, which the tests compare too. An unknown package
    // gives an empty list.
    QStringList ProgramNames(const QString& package) const
    {
        QStringList names;
        if (const QvPackagePtr p = library.GetPackage(package))
            for (const auto& program : p->Programs())
                names << program->Name();
        return names;
    }
    // Collects the text of each label in a popup's scroll area, one per row. An area that has no
    // content widget yet gives no rows.
    static QStringList Rows(QScrollArea* content)
    {
        QStringList rows;
        if (content->widget())
            for (QLabel* label : content->widget()->findChildren<QLabel*>())
                rows << label->text();
        return rows;
    }
    // A press of a toolbar icon, as the layout wires it (queued).
    void Tap(const char* name)
    {
        auto* icon = screen.findChild<MenuIcon*>(name);
        ASSERT_TRUE(icon) << name;
        emit icon->Tapped();
        QCoreApplication::processEvents();
    }

    QTemporaryDir root, installed, pickedFolder;
    // Must stay above the screen, which keeps working on this library through the pointer it is
    // given; the screen is then destroyed first.
    QvLibrary library;
    QvLibraryControl screen;
    platform::RecordingFilePicker picker;
    platform::RecordingMessageDialog messages;
};

TEST_F(ImportScreen, ANewPackageJoinsTheLibraryAndItsFile)
{
    // The second-level heading names the package, the third-level one a program, and the fenced
    // block is that program's code.
    const QString md = Picked("shared.md", "## Shared\nFrom a friend\n### Twice\n```\nSTOP 2 * 21\n```\n");
    picker.Answers.push_back(md);
    Tap("uiReadPackage");
    ASSERT_EQ(picker.Requests.size(), 1);
    EXPECT_EQ(picker.Requests[0].FileTypes[0].Extensions, QStringList{".duduzod"});
    ASSERT_EQ(library.Packages().size(), 2);
    // The import is expected ahead of "Sums", so index 0 is the new package here and below.
    EXPECT_EQ(library.Packages()[0]->Name(), "Shared");
    EXPECT_TRUE(library.Packages()[0]->IsEditable());
    EXPECT_TRUE(messages.Dialogs.isEmpty());
    // Saved as JSON under a ".duduzod" name of its own.
    const QString saved = library.Packages()[0]->Filename();
    EXPECT_EQ(saved, "Shared.duduzod");
    // Reads the file itself rather than the library, to show that the import was saved at once,
    // without leaving the screen.
    QFile file(QDir(UserFolder()).filePath(saved));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value("Name").toString(), "Shared");
    EXPECT_TRUE(RuvududorTest::Child<QWidget>(&screen, "uiPackages")->isVisible()); // still on the package list

    // A cancelled picker and an unreadable file change nothing.
    Tap("uiReadPackage");
    // The name is an array where a string is needed, so the file is valid JSON but not a package.
    picker.Answers.push_back(Picked("bad.duduzod", "{\"Name\": [1]}"));
    Tap("uiReadPackage");
    EXPECT_EQ(library.Packages().size(), 2);
    // One message for two taps: the cancelled picker stays silent and only the unreadable file is
    // reported.
    ASSERT_EQ(messages.Dialogs.size(), 1);
    EXPECT_EQ(messages.Dialogs[0].Title, "Unable to read that package");
    EXPECT_TRUE(messages.Dialogs[0].Text.startsWith("ERROR: unable to parse input file bad.duduzod"));
}

TEST_F(ImportScreen, AConflictAsksAndAMergeSurvivesARestart)
{
    // Against the stored A and B, this file brings a new C, a different A and no B, so one merge
    // shows a program added, replaced and kept.
    picker.Answers.push_back(Picked("sums.md", "## Sums\ntheirs\n### C\n```\nSTOP 3\n```\n### A\n```\nSTOP 9\n```\n"));
    Tap("uiReadPackage");
    ImportConflictControl* dialog = screen.PackageMergeConflictDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(RuvududorTest::Child<ImportConflictControl>(&screen, "uiPackageMergeConflictDialog"), dialog);
    EXPECT_TRUE(dialog->isVisible());
    // The import waits here, outside the library, until the dialog is answered.
    ASSERT_TRUE(screen.TempImportPackage());
    EXPECT_EQ(screen.TempImportPackage()->Filename(), "sums.duduzod");
    EXPECT_EQ(ProgramNames("Sums"), QStringList({"A", "B"})); // nothing yet

    dialog->findChild<QRadioButton*>("uiResolveMergePreferNew")->setChecked(true);
    dialog->findChild<QPushButton*>("uiOk")->click();
    EXPECT_FALSE(dialog->isVisible());
    // B survives although the import lacks it, and C goes to the end; the merge goes into the
    // existing package, so the library still holds one.
    EXPECT_EQ(ProgramNames("Sums"), QStringList({"A", "B", "C"}));
    EXPECT_EQ(library.Packages().size(), 1);

    // Leaving the screen writes the marked package.
    EXPECT_TRUE(screen.DoBackAsync());
    // Reading from disk again shows that the merge was saved: A now has the imported "STOP 9" in
    // place of "STOP 1", and the description begins with the imported one.
    Load();
    EXPECT_EQ(ProgramNames("Sums"), QStringList({"A", "B", "C"}));
    EXPECT_EQ(library.GetPackage("Sums")->GetProgram("A")->Code(), "STOP 9");
    EXPECT_TRUE(library.GetPackage("Sums")->Description().startsWith("theirs"));
}

TEST_F(ImportScreen, CancellingTheConflictChangesNothing)
{
    // Same name but another description and no programs, so a merge or replacement by mistake
    // would show in the package.
    picker.Answers.push_back(Picked("sums.duduzod", R"({"Name":"Sums","Description":"x","Programs":[]})"));
    Tap("uiReadPackage");
    ImportConflictControl* dialog = screen.PackageMergeConflictDialog();
    ASSERT_TRUE(dialog->isVisible());
    dialog->reject(); // Escape
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(library.Packages().size(), 1);
    EXPECT_EQ(library.GetPackage("Sums")->Description(), "mine");
    // The package is not marked for saving either, so the cancelled import leaves no trace to be
    // written later.
    EXPECT_FALSE(library.GetPackage("Sums")->MustSave());
}

TEST_F(ImportScreen, FlagListsOfThePackageAndOfTheProgram)
{
    const QvPackagePtr sums = library.GetPackage("Sums");
    // Without a package or program the commands do nothing.
    screen.OnShowProgramsWithFlags();
    screen.OnShowFlag();
    EXPECT_FALSE(RuvududorTest::Child<QWidget>(&screen, "uiPackagePopup")->isVisible());
    EXPECT_FALSE(RuvududorTest::Child<QWidget>(&screen, "uiCodePopup")->isVisible());

    screen.SetPackage(sums);
    screen.OnShowProgramsWithFlags();
    EXPECT_TRUE(RuvududorTest::Child<QWidget>(&screen, "uiPackagePopup")->isVisible());
    EXPECT_EQ(RuvududorTest::Child<QLabel>(&screen, "uiPackagePopupTitle")->text(), "Programs with code flags");
    EXPECT_EQ(Rows(RuvududorTest::Child<QScrollArea>(&screen, "uiPackagePopupContent")),
              QStringList{"No programs with flags"});

    // The flag is on the second line, after a CR LF break, so the row must read program name, line
    // number 2 and the line's text, parted by tabs. The "<b>" is there to show that code is not
    // taken for markup.
    sums->Programs()[1]->SetCode("PRINT 1\r\nSTOP \"<b>\" \U0001F6A9");
    // The popup is still open from the call above; its old "No programs with flags" row must give
    // way to the new one.
    screen.OnShowProgramsWithFlags();
    EXPECT_EQ(Rows(RuvududorTest::Child<QScrollArea>(&screen, "uiPackagePopupContent")),
              QStringList{"B\t2\tSTOP \"<b>\" \U0001F6A9"});
    auto* row = RuvududorTest::Child<QScrollArea>(&screen, "uiPackagePopupContent")->widget()->findChild<QLabel*>();
    // With automatic detection a label could take the "<b>" in the code for rich text and swallow
    // it.
    EXPECT_EQ(row->textFormat(), Qt::PlainText);
    screen.OnDismissPackagePopup();
    EXPECT_FALSE(RuvududorTest::Child<QWidget>(&screen, "uiPackagePopup")->isVisible());

    screen.SetProgram(sums->Programs()[0]);
    screen.OnShowFlag();
    EXPECT_TRUE(RuvududorTest::Child<QWidget>(&screen, "uiCodePopup")->isVisible());
    EXPECT_EQ(RuvududorTest::Child<QLabel>(&screen, "uiCodePopupTitle")->text(), "Code Flags");
    EXPECT_EQ(Rows(RuvududorTest::Child<QScrollArea>(&screen, "uiCodePopupContent")),
              QStringList{"This program has no flags"});
    // The list for one program leaves out the name and starts with the line number.
    screen.SetProgram(sums->Programs()[1]);
    screen.OnShowFlag();
    EXPECT_EQ(Rows(RuvududorTest::Child<QScrollArea>(&screen, "uiCodePopupContent")),
              QStringList{"2\tSTOP \"<b>\" \U0001F6A9"});

    // While the program is edited, the editor's lines count.
    screen.DoEditProgram();
    screen.EditProgramCodeAdapter()->SetText("REM \u2691 new\nSTOP");
    screen.OnShowFlag();
    EXPECT_EQ(Rows(RuvududorTest::Child<QScrollArea>(&screen, "uiCodePopupContent")), QStringList{"1\tREM \u2691 new"});
}

TEST_F(ImportScreen, SnippetButtonsInsertIntoTheProgramEditor)
{
    const QvPackagePtr sums = library.GetPackage("Sums");
    screen.SetPackage(sums);
    screen.SetProgram(sums->Programs()[0]);
    screen.DoEditProgram();
    Edit::LanguageEditor* editor = screen.EditProgramCodeAdapter()->Editor();
    editor->SetText("x = \nSTOP x\n");
    // Column 4 is just behind "x = ", where the snippet has to land.
    editor->SelectListOne(editor->ProgramLines.at(0), 4);

    Tap("uiShowSnippets");
    CodeSnippetPopup* popup = screen.SnippetPopup();
    ASSERT_TRUE(popup->isVisible());
    QAbstractButton* pi = nullptr;
    // Looks the button up by the text it inserts, so the test does not depend on its object name
    // or caption.
    for (QAbstractButton* b : popup->SnippetButtons())
        if (CodeSnippetPopup::SnippetText(b) == "Math.Sqrt(x)")
            pi = b;
    ASSERT_TRUE(pi);
    pi->click();
    EXPECT_FALSE(popup->isVisible());
    // Only the first line changes: the snippet goes in at column 4 and "STOP x" stays as it was.
    EXPECT_EQ(screen.EditProgramCodeAdapter()->Text(), "x = Math.Sqrt(x)\nSTOP x\n");
}

} // namespace
