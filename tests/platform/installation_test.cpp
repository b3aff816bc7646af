/*
 * Checks how the program finds the folder with its data files and what it calls itself.
 * CandidateFolders only lists the places in order, FindFolder walks such a list up to the first
 * folder that holds every required file, and Folder gives the answer for the running program. The
 * search is tried on temporary folders filled with empty files, so it is the presence of a file
 * that counts, not its content.
 */
#include "platform/Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Ruvududor::platform;

namespace {

// A folder holding the required files, less the ones named.
void MakeInstalledFolder(const QString& folder, const QStringList& leaveOut = {})
{
    for (const QString& file : Installation::RequiredFiles()) {
        if (leaveOut.contains(file))
            continue;
        const QString path = folder + "/" + file;
        // Required names may contain folders, as in
        // "layouts/keyboards/KeyboardCalculatorControl.keys", and opening a file for writing does
        // not create them.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
}

TEST(Installation, LooksBesideTheProgramThenInTheDataFoldersAndABuildFirstInItsSourceTree)
{
    // The first candidate is the share folder next to the program's own: "/opt/rvd/bin" leads to
    // "/opt/rvd/share/ruvududor". The data folders follow in the order given.
    const QStringList installed =
        Installation::CandidateFolders("/opt/rvd/bin", {"/home/u/.local/share", "/usr/share"}, false);
    EXPECT_EQ(installed,
              QStringList({"/opt/rvd/share/ruvududor", "/home/u/.local/share/ruvududor", "/usr/share/ruvududor"}));

    // A build's own files come before an installed copy that may be older.
    const QStringList built = Installation::CandidateFolders("/opt/rvd/bin", {"/usr/share", "/usr/share/"}, true);
    // The two data folders differ only in a trailing slash and count as one, which leaves the
    // share folder, the source assets and one data folder.
    ASSERT_EQ(built.size(), 3) << built.join(" ").toStdString(); // the same folder is looked at once
    EXPECT_EQ(built[0], "/opt/rvd/share/ruvududor");
    EXPECT_TRUE(built[1].endsWith("/assets"));
    EXPECT_FALSE(built[1].startsWith("/opt"));
    EXPECT_EQ(built[2], "/usr/share/ruvududor");
}

TEST(Installation, TakesTheFirstCompleteFolderAndSaysWhatTheOthersLack)
{
    QTemporaryDir root;
    const QString missing = root.path() + "/missing";
    const QString partial = root.path() + "/partial";
    const QString complete = root.path() + "/complete";
    const QString later = root.path() + "/later";
    MakeInstalledFolder(partial, {"layouts/keyboards/KeyboardCalculatorControl.keys", "fonts/fonts.txt"});
    MakeInstalledFolder(complete);
    MakeInstalledFolder(later);

    const Installation::FolderSearch found = Installation::FindFolder({missing, partial, complete, later});
    EXPECT_EQ(found.folder, complete);
    // The folder named later is complete too but is missing from tried, because the search ends at
    // the first complete one.
    EXPECT_EQ(found.tried, QStringList({missing, partial, complete}));
    // There is one problem entry for each folder tried, at the same index, including the folder
    // that was taken.
    ASSERT_EQ(found.problems.size(), 3);
    EXPECT_EQ(found.problems[0], "missing");
    EXPECT_EQ(found.problems[1], "lacks layouts/keyboards/KeyboardCalculatorControl.keys, fonts/fonts.txt");

    // When no folder is complete the result is empty, but tried still lists every place, so that a
    // message can name them.
    const Installation::FolderSearch none = Installation::FindFolder({missing, partial});
    EXPECT_TRUE(none.folder.isEmpty());
    EXPECT_EQ(none.tried, QStringList({missing, partial}));
    EXPECT_TRUE(Installation::FindFolder({}).folder.isEmpty());
}

TEST(Installation, ATestProgramRunsFromItsBuildTreeAndFindsTheSourceAssets)
{
    EXPECT_TRUE(Installation::RunsFromBuildTree(QCoreApplication::applicationDirPath()));
    EXPECT_FALSE(Installation::RunsFromBuildTree("/usr/bin"));
    EXPECT_FALSE(Installation::RunsFromBuildTree(""));
    // The test run has to set this variable to the root of the source tree.
    const QString source = qEnvironmentVariable("RVD_TEST_SOURCE_DIR");
    EXPECT_EQ(QFileInfo(Installation::Folder()).canonicalFilePath(), QFileInfo(source + "/assets").canonicalFilePath());
}

TEST(Installation, NamesTheProgram)
{
    EXPECT_EQ(Installation::Name(), "Ruvududor");
    EXPECT_FALSE(Installation::Version().isEmpty());
    // Reverse-DNS: at least three dot-separated parts, the last the program's name.
    EXPECT_GE(Installation::DesktopId().count('.'), 2);
    EXPECT_TRUE(Installation::DesktopId().endsWith(".Ruvududor"));
}

} // namespace
