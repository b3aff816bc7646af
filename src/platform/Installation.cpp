/*
 * Finds the folder the program reads its installed files from. CandidateFolders lists the places
 * in order of preference, FindFolder takes the first that holds every required file and notes why
 * the earlier ones failed, and FindFolderOfThisProgram feeds both from the running process. Folder
 * keeps the result, but only once an application object exists, since the program's own folder is
 * unknown before that.
 */
#include "platform/Installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Ruvududor::platform::Installation {

QString Name()
{
    return QStringLiteral("Ruvududor");
}

QString Version()
{
    return QStringLiteral(RVD_VERSION);
}

QString DesktopId()
{
    return QStringLiteral(RVD_DESKTOP_ID);
}

QStringList RequiredFiles()
{
    // What the start and the keyboards cannot do without, and one file of
    // each further folder, so that a half-copied folder is not taken.
    return {
        QStringLiteral("layouts/keyboards/KeyboardCalculatorControl.keys"),
        QStringLiteral("layouts/keyboards/KeyboardProgrammerControl.keys"),
        QStringLiteral("layouts/keyboards/KeyboardAdvancedControl.keys"),
        QStringLiteral("layouts/keyboards/KeyboardFormatControl.keys"),
        QStringLiteral("layouts/keyboards/KeyboardConstantsControl.keys"),
        QStringLiteral("layouts/solvers/ConversionsWeightControl.rows"),
        QStringLiteral("layouts/snippets/CodeSnippetPopup.snippets"),
        QStringLiteral("fonts/fonts.txt"),
        QStringLiteral("DuDuzod/QuickSamples.duduzod"),
        QStringLiteral("manual/RuvududorBasicReference.html"),
        QStringLiteral("cities15000.txt"),
        QStringLiteral("data/bmiagerev.csv"),
        QStringLiteral("games/coin-heads.svg"),
        QStringLiteral("unicode/UnicodeData_Symbol.txt"),
    };
}

bool RunsFromBuildTree(const QString& programFolder)
{
    // Canonical paths resolve symbolic links, so a linked build folder still compares equal. The
    // result is empty when the folder does not exist, as on a machine without the build tree.
    const QString build = QFileInfo(QStringLiteral(RVD_BUILD_DIR)).canonicalFilePath();
    const QString program = QFileInfo(programFolder).canonicalFilePath();
    if (build.isEmpty() || program.isEmpty())
        return false;
    // The added slash keeps siblings out: with /src/build as the build folder, /src/build/bin
    // matches and /src/build-old does not.
    return program == build || program.startsWith(build + QLatin1Char('/'));
}

QStringList CandidateFolders(const QString& programFolder, const QStringList& xdgDataFolders, bool inBuildTree)
{
    QStringList candidates;
    // Cleaning folds /usr/bin/../share/ruvududor into /usr/share/ruvududor, so the same folder
    // coming from the XDG list is not added twice.
    auto add = [&candidates](const QString& folder) {
        const QString clean = QDir::cleanPath(folder);
        if (!candidates.contains(clean))
            candidates.append(clean);
    };
    if (!programFolder.isEmpty())
        add(programFolder + QLatin1String("/../share/ruvududor"));
    // A build reads the files of its own tree before any installed copy,
    // which may be older (an install into ~/.local is an XDG data folder).
    if (inBuildTree)
        add(QStringLiteral(RVD_ASSETS_DIR));
    for (const QString& data : xdgDataFolders)
        if (!data.isEmpty())
            add(data + QLatin1String("/ruvududor"));
    return candidates;
}

// tried and problems grow in step, one entry each per folder; the accepted folder's problem is an
// empty string. When no folder is complete, search.folder stays empty.
FolderSearch FindFolder(const QStringList& candidates)
{
    FolderSearch search;
    const QStringList required = RequiredFiles();
    for (const QString& folder : candidates) {
        search.tried.append(folder);
        if (!QFileInfo(folder).isDir()) {
            search.problems.append(QStringLiteral("missing"));
            continue;
        }
        QStringList lacking;
        for (const QString& file : required)
            if (!QFileInfo(folder + QLatin1Char('/') + file).isFile())
                lacking.append(file);
        if (lacking.isEmpty()) {
            search.problems.append(QString());
            search.folder = folder;
            return search;
        }
        search.problems.append(QStringLiteral("lacks ") + lacking.join(QLatin1String(", ")));
    }
    return search;
}

FolderSearch FindFolderOfThisProgram()
{
    // Without an application object the empty path drops the program's own candidate and makes
    // RunsFromBuildTree answer false.
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const QStringList xdg = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    return FindFolder(CandidateFolders(program, xdg, RunsFromBuildTree(program)));
}

namespace {
QString FolderOrFirstTried(const FolderSearch& search)
{
    if (!search.folder.isEmpty())
        return search.folder;
    return search.tried.isEmpty() ? QString() : search.tried.first();
}
} // namespace

QString Folder()
{
    // The program's folder is known once the application object exists.
    if (!QCoreApplication::instance())
        return FolderOrFirstTried(FindFolderOfThisProgram());
    // Set by the first call made with an application object; later calls return the same folder
    // even if the disk has changed since.
    static const QString found = FolderOrFirstTried(FindFolderOfThisProgram());
    return found;
}

} // namespace Ruvududor::platform::Installation
