/*
 * Runs the source code viewer on a temporary folder and reads the results back from its widgets
 * and from recording doubles for the clipboard and the message dialogs. Files must be written
 * before InitFileList, which lists the folder, makes the buttons and shows the first file. Copying
 * and saving then act on whichever file is shown. The last two tests need no fixture: one checks
 * how a name becomes a save type, the other the folder installed with the program.
 */
#include "support/TestDoubles.h"
#include "shell/DisplaySourceCode.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Ruvududor;
using Ruvududor::Harborlight::UIControls::DisplaySourceCode;

namespace {

class SourceViewerTest : public ::testing::Test {
protected:
    void SetUp() override { viewer.SourceFolder = folder.path(); }

    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(QDir(folder.path()).filePath(name));
        // A failure here leaves only this helper; the calling test runs on without the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes may still be buffered here; f's destructor closes the file, so they are
        // written before the viewer reads.
        f.write(bytes);
    }

    QStringList Listed() const
    {
        QStringList names;
        for (QPushButton* b : viewer.FileButtons())
            names << b->text();
        return names;
    }

    // Declared before the viewer, so the folder is deleted only after the viewer is destroyed.
    QTemporaryDir folder;
    DisplaySourceCode viewer;
    platform::RecordingClipboard clipboard;
    platform::RecordingMessageDialog dialogs;
};

} // namespace

TEST_F(SourceViewerTest, PriorityNamesComeFirstThenTheRestAndTheFirstIsShown)
{
    Write("b.txt", "bee");
    Write("a.cpp", "int a;");
    Write("z.h", "#pragma once");
    // Two of the four names exist: they keep the order given here, and a.cpp, which is not in the
    // list, follows them.
    viewer.InitFileList({"missing.txt", "z.h", "also-missing", "b.txt"});
    EXPECT_EQ(Listed(), (QStringList{"z.h", "b.txt", "a.cpp"}));
    EXPECT_EQ(viewer.lastFilename, "z.h");
    EXPECT_EQ(viewer.uiTextContentA->text(), "#pragma once");
    EXPECT_EQ(viewer.uiFileName->text(), "z.h");

    viewer.FileButtons()[2]->click();
    EXPECT_EQ(viewer.uiTextContentA->text(), "int a;");
    viewer.OnCopySourceCode();
    EXPECT_EQ(clipboard.Text, "int a;");
}

TEST_F(SourceViewerTest, AnEmptyFolderListsAndShowsNothing)
{
    viewer.InitFileList(DisplaySourceCode::DefaultPriority());
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_TRUE(viewer.lastFilename.isNull());
    EXPECT_TRUE(viewer.uiTextContentA->text().isEmpty());
    viewer.OnSaveSourceCode(); // nothing shown: nothing to save, no picker
    EXPECT_TRUE(dialogs.Dialogs.isEmpty());
}

TEST_F(SourceViewerTest, AnUnreadableFileSaysSoAndStillSavesByteForByte)
{
    // The explicit length keeps the zero byte at index 2, where a C string would end; 14 is the 13
    // written characters plus the literal's closing zero.
    const QByteArray bytes("\xff\xfe\x00\x01 not text", 14);
    Write("blob.bin", bytes);
    viewer.InitFileList({});
    EXPECT_EQ(viewer.uiTextContentA->text(), "Unable to read file blob.bin.  You can still Save As to save the file.");
    viewer.OnCopySourceCode();
    EXPECT_EQ(clipboard.Text, viewer.uiTextContentA->text());

    QTemporaryDir target;
    QString offered;
    viewer.SaveFilePicker = [&](const QString& suggested, const QString& type, const QString& ext) {
        offered = suggested + "|" + type + "|" + ext;
        return QDir(target.path()).filePath("copy.bin");
    };
    viewer.OnSaveSourceCode();
    EXPECT_EQ(offered, "blob.bin|File|.bin");
    QFile copy(QDir(target.path()).filePath("copy.bin"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // Saving must copy the file itself: the label holds only the message, so text taken from it
    // could not match.
    EXPECT_EQ(copy.readAll(), bytes);
    EXPECT_TRUE(dialogs.Dialogs.isEmpty());
}

TEST_F(SourceViewerTest, CancellingTheSaveShowsTheNoFilePopup)
{
    Write("a.txt", "text");
    viewer.InitFileList({});
    // A null path is how the picker reports a cancel.
    viewer.SaveFilePicker = [](const QString&, const QString&, const QString&) { return QString(); };
    viewer.OnSaveSourceCode();
    ASSERT_EQ(dialogs.Dialogs.size(), 1);
    EXPECT_EQ(dialogs.Dialogs[0].Text, "No file to save to was selected.");
}

TEST(SourceViewer, SaveOffersTheTextFromTheLastPoint)
{
    EXPECT_EQ(DisplaySourceCode::SaveExtension("a.b.txt"), ".txt");
    EXPECT_EQ(DisplaySourceCode::SaveExtension("Makefile"), "Makefile");
    EXPECT_EQ(DisplaySourceCode::SaveExtension(".profile"), ".profile");
}

TEST(SourceViewer, TheInstalledFolderHoldsTheListedFiles)
{
    // SourceFolder is left at its default here, unlike in the fixture.
    DisplaySourceCode viewer;
    viewer.InitFileList(DisplaySourceCode::DefaultPriority());
    ASSERT_FALSE(viewer.FileButtons().isEmpty());
    EXPECT_EQ(viewer.FileButtons()[0]->text(), DisplaySourceCode::DefaultPriority()[0]);
    EXPECT_FALSE(viewer.uiTextContentA->text().startsWith("Unable to read file"));
}
