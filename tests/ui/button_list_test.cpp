// The key-binding panel: what it says when a choice is missing, and the
// label it stores with a binding.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/library/QvProgram.h"
#include "duduzod/ui/ButtonListControl.h"
#include "duduzod/ui/MenuIcon.h"
#include "support/TestDoubles.h"

namespace {

using DuDuzod::ButtonListControl;
using DuDuzod::ButtonToProgramList;
using DuDuzod::QvLibrary;
using DuDuzod::QvPackage;
using DuDuzod::QvProgram;

// Fixture with a real library, bindings list and panel wired together. The tests act through the
// panel's own list widgets and save icon, then check the recorded dialogs, the bindings in memory
// and the file on disk.
class KeyBindingPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Alpha", "Beta"}) {
            auto package = std::make_shared<QvPackage>();
            package->SetName(name);
            package->SetIsEditable(true);
            library.AddPackage(package);
        }
        // Both programs go into Alpha. The third argument is the label the panel proposes: "x²"
        // for Square and an empty one for Unlabelled, which the two label tests rely on.
        library.Packages()[0]->AddProgram(std::make_shared<QvProgram>("Square", "", "x\u00B2", "STOP x*x"));
        library.Packages()[0]->AddProgram(std::make_shared<QvProgram>("Unlabelled", "", "", "STOP 1"));
        bindings.Attach(&library);
        panel.SetLibrary(&library);
        panel.SetButtonList(&bindings);
        // The file lies in the storage directory and can outlast a test, so it is removed here.
        // Otherwise its existence would not prove that this test saved.
        QFile::remove(BindingFile());
    }

    static QString BindingFile()
    {
        return QvLibrary::PreferredDataStorageDirectory() + '/' + ButtonToProgramList::Filename;
    }
    static QString ReadBindingFile()
    {
        QFile file(BindingFile());
        // A file that cannot be opened reads as an empty string, so a missing save shows up as a
        // failed contains() check.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // ClearAndSelect makes the row both the current one and the sole selected one, as a plain
    // click does.
    void Pick(QListWidget* list, int row) { list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect); }
    void Save()
    {
        emit panel.uiSave()->Tapped();
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the panel goes before the bindings and the
    // library whose addresses it was given.
    Ruvududor::platform::RecordingMessageDialog dialogs;
    QvLibrary library;
    ButtonToProgramList bindings;
    ButtonListControl panel;
};

TEST_F(KeyBindingPanel, EachMissingChoiceIsNamedInTurnAndNothingIsSaved)
{
    ASSERT_EQ(panel.uiButtonList()->count(), bindings.ButtonList().size());
    ASSERT_EQ(panel.uiPackageList()->count(), 2);
    // P2 is row 1 of the button list. Its program is remembered to show that the refused saves
    // leave the binding alone.
    const QString p2Program = bindings.Get("P2")->Program();

    Save();
    Pick(panel.uiButtonList(), 1);
    Save();
    Pick(panel.uiPackageList(), 0);
    ASSERT_EQ(panel.uiProgramList()->count(), 2);
    Save();
    // A program picked, then its package let go: the package is what is missing.
    Pick(panel.uiProgramList(), 0);
    // clearSelection() drops the selection but leaves the current row, so this Save passes only if
    // the panel goes by what is selected.
    panel.uiPackageList()->clearSelection();
    Save();

    QStringList texts;
    for (const auto& shown : dialogs.Dialogs) {
        EXPECT_EQ(shown.Title, "Unable to set button");
        texts << shown.Text;
    }
    // Four saves give four texts, in order: nothing picked, button alone, button and package, then
    // button with the package deselected.
    EXPECT_EQ(texts, QStringList({"Please select a button to set", "Please select a package and program to set",
                                  "Please select a program to set", "Please select a package and program to set"}));
    EXPECT_EQ(bindings.Get("P2")->Program(), p2Program);
    EXPECT_FALSE(QFile::exists(BindingFile()));

    // Everything picked but no bindings list on the sender: silence, no save.
    Pick(panel.uiPackageList(), 0);
    Pick(panel.uiProgramList(), 0);
    DuDuzod::MenuIcon untagged;
    panel.OnSave(&untagged);
    EXPECT_EQ(dialogs.Dialogs.size(), 4);
    EXPECT_EQ(bindings.Get("P2")->Program(), p2Program);
    EXPECT_FALSE(QFile::exists(BindingFile()));
}

TEST_F(KeyBindingPanel, AnEmptyLabelSavesTheKeysName)
{
    // Text already in the box must give way to the picked program's label, even when that label is
    // empty.
    panel.uiKeyName()->setText("left over");
    Pick(panel.uiButtonList(), 1);
    Pick(panel.uiPackageList(), 0);
    Pick(panel.uiProgramList(), 1);
    EXPECT_EQ(panel.uiKeyName()->text(), "");
    Save();

    EXPECT_TRUE(dialogs.Dialogs.isEmpty());
    const auto* p2 = bindings.Get("P2");
    EXPECT_EQ(p2->Package(), "Alpha");
    EXPECT_EQ(p2->Program(), "Unlabelled");
    // With the label box empty, the key's own name is stored, so the binding still has a caption.
    EXPECT_EQ(p2->KeyName(), "P2");
    EXPECT_TRUE(ReadBindingFile().contains("\"Unlabelled\""));
}

TEST_F(KeyBindingPanel, AnEditedLabelIsStoredAndTheKeysAreTold)
{
    // The spy is set before the picks and the rename, so the count of 1 below shows that just the
    // save announces an update.
    QSignalSpy updates(&bindings, &ButtonToProgramList::OnUpdate);
    Pick(panel.uiButtonList(), 0);
    Pick(panel.uiPackageList(), 0);
    Pick(panel.uiProgramList(), 0);
    EXPECT_EQ(panel.uiKeyName()->text(), "x\u00B2");
    panel.uiKeyName()->setText("Sq");
    // A rename refills the lists; it keeps the choices and the typed label.
    library.Packages()[0]->Programs()[0]->SetName("Squared");
    EXPECT_EQ(panel.uiKeyName()->text(), "Sq");
    ASSERT_TRUE(panel.SelectedProgram());
    // The selection follows the program through its rename, so the save below stores "Squared" and
    // not the old name.
    EXPECT_EQ(panel.SelectedProgram()->Name(), "Squared");
    Save();

    const auto* p1 = bindings.Get("P1");
    EXPECT_EQ(p1->Program(), "Squared");
    EXPECT_EQ(p1->KeyName(), "Sq");
    EXPECT_EQ(updates.count(), 1);
    EXPECT_TRUE(ReadBindingFile().contains("\"Sq\""));
    // The save refreshes the row's text with the new label, and the same button must still be
    // selected afterwards.
    EXPECT_TRUE(panel.uiButtonList()->item(0)->text().contains("Sq"));
    EXPECT_EQ(panel.SelectedButton(), p1);
}

} // namespace
