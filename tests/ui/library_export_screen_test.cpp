// The library screen's export icons: where they sit and what a tap writes.
#include "screen_child.h"
#include "duduzod/library/HtmlWriter.h"
#include "duduzod/library/MdWriter.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/ui/CalculatorConnectionControl.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "platform/ApplicationData.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DuDuzod;
using Ruvududor::platform::RecordingFilePicker;
using Ruvududor::platform::RecordingMessageDialog;

namespace {

// Drives a real library screen holding one in-memory package and reads back what a tap leaves in a
// temporary folder. SetUp points application data at a second temporary folder and hands the
// screen its library; the recording doubles supply the picker's answers and keep the dialogs. Tap
// emits an icon's signal and runs the event loop, then Written fetches the file so that a test can
// compare it with the writer's own output. The last test does without the fixture: it builds the
// host control and asks which widget lies under the pointer.
class ExportScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid() && out.isValid());
        Ruvududor::platform::ApplicationData::ReloadFrom(root.path());
        package = std::make_shared<QvPackage>();
        package->SetName("Sums");
        package->SetDescription("Adding up.");
        package->AddProgram(std::make_shared<QvProgram>("Add", "a+b", "", "STOP 1+2"));
        library.AddPackage(package);
        screen.SetLibrary(&library);
    }
    MenuIcon* Icon(const char* name) { return screen.findChild<MenuIcon*>(name); }
    void Tap(const char* name)
    {
        // A fatal assertion leaves only this helper, so after a missing icon the calling test
        // still carries on.
        MenuIcon* icon = Icon(name);
        ASSERT_TRUE(icon) << name;
        emit icon->Tapped();
        QApplication::processEvents(); // the command runs after the tap
    }
    QByteArray Written(const QString& name) const
    {
        // A file that cannot be opened reads as empty, which then fails the comparison with the
        // expected document.
        QFile file(QDir(out.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir root, out;
    // Declared before the screen, which is given its address: members are destroyed in reverse
    // order, so the library outlives the screen.
    QvLibrary library;
    QvPackagePtr package;
    QvLibraryControl screen;
    RecordingFilePicker picker;
    RecordingMessageDialog dialogs;
};

TEST_F(ExportScreen, IconsSitInTheLibraryAndPackageToolbars)
{
    const struct {
        const char* name;
        QWidget* toolbar;
    } icons[] = {
        {"uiWriteLibrary", RuvududorTest::Child<QWidget>(&screen, "uiPackagesMenu")},
        {"uiWritePackage", RuvududorTest::Child<QWidget>(&screen, "uiProgramsMenu")},
        {"uiWritePackageEdit", RuvududorTest::Child<QWidget>(&screen, "uiEditPackageMenu")},
        {"uiWritePackageShow", RuvududorTest::Child<QWidget>(&screen, "uiShowPackageMenu")},
    };
    for (const auto& i : icons) {
        MenuIcon* icon = Icon(i.name);
        ASSERT_TRUE(icon) << i.name;
        EXPECT_EQ(icon->parentWidget(), i.toolbar) << i.name;
        // The screen is not shown in this test, so isVisible would be false for each icon;
        // isHidden tells whether the icon itself was hidden.
        EXPECT_FALSE(icon->isHidden()) << i.name << ": its command is wired";
        EXPECT_EQ(icon->MenuTextEZ(), "PRETTYPRINT");
        EXPECT_FALSE(icon->AltText().isEmpty());
    }
}

TEST_F(ExportScreen, TapsExportTheLibraryAndTheCurrentPackage)
{
    // The first answer has no extension and must become "all.html"; the second ends in ".md" and
    // must give Markdown, although "Sums.html" is suggested.
    picker.Answers = {QDir(out.path()).filePath("all"), QDir(out.path()).filePath("one.md")};
    Tap("uiWriteLibrary");
    EXPECT_EQ(Written("all.html"), HtmlWriter::LibraryToHtml(library).toUtf8());

    Tap("uiWritePackage"); // no current package: nothing asked
    // Still one request, so the second answer is left for the tap that follows SetPackage.
    EXPECT_EQ(picker.Requests.size(), 1);
    screen.SetPackage(package);
    Tap("uiWritePackage");
    ASSERT_EQ(picker.Requests.size(), 2);
    EXPECT_EQ(picker.Requests[1].SuggestedFileName, "Sums.html");
    EXPECT_EQ(Written("one.md"), MdWriter::PackageToMd(*package).toUtf8());
    // One dialog for each of the two exports; the tap without a package added none.
    ASSERT_EQ(dialogs.Dialogs.size(), 2);
    EXPECT_EQ(dialogs.Dialogs[1].Text, "Saved 1 DUDUZOD package files as documentation");
}

TEST(ExportHost, LibraryIconsTakeThePointerUnderTheScreensLayer)
{
    QTemporaryDir root;
    Ruvududor::platform::ApplicationData::ReloadFrom(root.path());
    QWidget window;
    window.resize(800, 600);
    auto* control = new CalculatorConnectionControl(&window);
    control->resize(800, 600);
    window.show();
    control->SetUp();
    control->DoProgramButton();
    QApplication::processEvents();
    MenuIcon* icon = control->LibraryScreen()->findChild<MenuIcon*>("uiWriteLibrary");
    ASSERT_TRUE(icon && icon->isVisible());
    // childAt gives the deepest widget at the point, which may be a child of the icon, so the loop
    // climbs until it meets the icon or runs out of parents.
    QWidget* w = control->childAt(icon->mapTo(control, icon->rect().center()));
    while (w && w != icon)
        w = w->parentWidget();
    EXPECT_EQ(w, icon) << "the screen's empty layer lies over the library";
}

} // namespace
