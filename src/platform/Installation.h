#pragma once
// Where the program is installed and what it is called: its version, its
// desktop id and the folder of its installed files (layouts, data, manual).
#include <QString>
#include <QStringList>

namespace Ruvududor::platform {

namespace Installation {

// "Ruvududor".
QString Name();
// The project's version, for example "0.1".
QString Version();
// The reverse-DNS id of the desktop entry, the icon and the metainfo.
QString DesktopId();

// The outcome of looking for the installed files.
struct FolderSearch {
    QString folder;       // the first complete folder; empty when none is
    QStringList tried;    // every folder looked at, in order
    QStringList problems; // per folder tried: "missing" or the files it lacks
};

// The folders to look in, in order: share/ruvududor beside the program's own
// bin/ folder, then, for a program that runs from its build tree, the source
// tree's assets/, then every XDG data folder's ruvududor/.
QStringList CandidateFolders(const QString& programFolder, const QStringList& xdgDataFolders, bool inBuildTree);
// The first candidate that holds every file the program needs.
FolderSearch FindFolder(const QStringList& candidates);
// The search for the running program (the XDG folders as the environment has them).
FolderSearch FindFolderOfThisProgram();
// The files a folder must hold to be taken, relative to it.
QStringList RequiredFiles();
// True when the program runs from the tree it was built in.
bool RunsFromBuildTree(const QString& programFolder);

// The installed folder of the running program, found once and kept; when
// none is complete, the first candidate (the start has said so by then).
QString Folder();

} // namespace Installation

} // namespace Ruvududor::platform
