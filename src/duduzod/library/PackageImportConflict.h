#pragma once
// Bringing a picked package file into the library: reading it, adding it
// when its name is new, and the five ways to settle a name the library
// already holds. No widgets: the screen asks the user and calls these.
#include "duduzod/library/QvPackage.h"

#include <QList>
#include <QString>

namespace DuDuzod {

class QvLibrary;

// The values are fixed; the dialog's radio buttons carry the names.
enum class ConflictResolution {
    Cancel = 0,
    RenameOriginalImportNew = 1,
    MergePreferOriginal = 2,
    ImportNew = 3,
    MergePreferNew = 4,
};

// Exact, case-sensitive; any other text is Cancel.
ConflictResolution ConflictResolutionFromString(const QString& text);
QString ConflictResolutionName(ConflictResolution resolution);

// One compared property: a single text over both columns when the two
// packages agree, else the library's value (under the title) and the
// imported value side by side.
struct PackageDiffRow {
    bool Same = false;
    QString Text;     // the whole row, or column 0
    QString Imported; // column 1 (only when different)
};

class PackageImportConflict {
public:
    static PackageDiffRow CompareStrings(const QString& title, const QString& a, const QString& b);
    // Name, Description, Number of programs, Filename; a is the library's package.
    static QList<PackageDiffRow> DiffPackage(const QvPackage& a, const QvPackage& b);

    // Reads the picked file into package (its file name and editable);
    // false when it could not be read: the package's description says why.
    static bool ReadPickedFile(const QString& path, QvPackage& package);
    // A package whose name the library lacks: first in the list and saved
    // into the user folder. Returns the save's failure text ("" when saved).
    static QString AddNew(QvLibrary& library, const QvPackagePtr& imported);
    // Readies the imported package for the comparison with the library's one.
    static void PrepareConflict(const QvPackage& existing, QvPackage& imported);
    // Carries out the user's choice. Returns the failure texts of the saves
    // ("" when every save needed went well, or nothing was to be done).
    static QString Resolve(QvLibrary& library, ConflictResolution resolution, const QvPackagePtr& imported);
};

} // namespace DuDuzod
