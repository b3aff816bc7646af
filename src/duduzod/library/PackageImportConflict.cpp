#include "duduzod/library/PackageImportConflict.h"

#include "duduzod/library/QvLibrary.h"
#include "duduzod/library/QvPackageImport.h"

#include <QDir>
#include <QFileInfo>

namespace DuDuzod {

namespace {
// Through the library's one save policy; the failure's text or "".
QString SaveOne(const QvPackagePtr& package, QvLibrary& library)
{
    return QvLibrary::Save({package}, &library).join(QLatin1Char('\n'));
}
} // namespace

namespace {
const QString PackageExtension = QStringLiteral(".duduzod");

struct ResolutionName {
    ConflictResolution Resolution;
    const char16_t* Name;
};
constexpr ResolutionName ResolutionNames[] = {
    {ConflictResolution::Cancel, u"Cancel"},
    {ConflictResolution::RenameOriginalImportNew, u"RenameOriginalImportNew"},
    {ConflictResolution::MergePreferOriginal, u"MergePreferOriginal"},
    {ConflictResolution::ImportNew, u"ImportNew"},
    {ConflictResolution::MergePreferNew, u"MergePreferNew"},
};

bool SameFolder(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

// Another package of the library than except uses the file name (case ignored).
bool FilenameUsedByOther(const QvLibrary& library, const QString& filename, const QvPackage* except)
{
    for (const auto& package : library.Packages())
        if (package.get() != except && package->Filename().compare(filename, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The imported package may take over the file of the package it replaces
// only when that file is the user's own and no other package names it;
// otherwise its save chooses a new name, so no unrelated file is replaced.
void TakeOverFileOrNone(const QvLibrary& library, QvPackage& imported, const QvPackage& replaced, bool mayTakeOver)
{
    const QString userFolder = QvLibrary::PreferredDataStorageDirectory();
    const QString filename = imported.Filename();
    const bool keep = mayTakeOver && replaced.IsEditable() && !filename.isEmpty() &&
                      filename.endsWith(PackageExtension) && SameFolder(replaced.Directory(), userFolder) &&
                      !FilenameUsedByOther(library, filename, &replaced);
    if (keep) {
        imported.SetDirectory(userFolder);
    } else {
        imported.SetFilename(QString());
        imported.SetDirectory(QString());
    }
}

void Collect(QString& errors, const QString& error)
{
    if (error.isEmpty())
        return;
    if (!errors.isEmpty())
        errors += QLatin1Char('\n');
    errors += error;
}
} // namespace

ConflictResolution ConflictResolutionFromString(const QString& text)
{
    for (const ResolutionName& entry : ResolutionNames)
        if (text == QStringView(entry.Name))
            return entry.Resolution;
    return ConflictResolution::Cancel;
}

QString ConflictResolutionName(ConflictResolution resolution)
{
    for (const ResolutionName& entry : ResolutionNames)
        if (entry.Resolution == resolution)
            return QString::fromUtf16(entry.Name);
    return QStringLiteral("Cancel");
}

PackageDiffRow PackageImportConflict::CompareStrings(const QString& title, const QString& a, const QString& b)
{
    PackageDiffRow row;
    row.Same = a == b;
    if (row.Same) {
        row.Text = QStringLiteral("%1 is the same for both (%2)").arg(title, a);
    } else {
        row.Text = QStringLiteral("%1 is different\n%2").arg(title, a);
        row.Imported = b;
    }
    return row;
}

QList<PackageDiffRow> PackageImportConflict::DiffPackage(const QvPackage& a, const QvPackage& b)
{
    return {
        CompareStrings(QStringLiteral("Name"), a.Name(), b.Name()),
        CompareStrings(QStringLiteral("Description"), a.Description(), b.Description()),
        CompareStrings(QStringLiteral("Number of programs"), QString::number(a.Programs().size()),
                       QString::number(b.Programs().size())),
        CompareStrings(QStringLiteral("Filename"), a.Filename(), b.Filename()),
    };
}

bool PackageImportConflict::ReadPickedFile(const QString& path, QvPackage& package)
{
    const bool ok = QvPackageImport::InitFromFile(path, package);
    package.SetFilename(QFileInfo(path).fileName());
    package.SetIsEditable(true);
    return ok;
}

QString PackageImportConflict::AddNew(QvLibrary& library, const QvPackagePtr& imported)
{
    if (!imported)
        return {};
    imported->SetMustSave(true);
    // The library reads only ".duduzod" files, and never two of one name.
    const QString filename = imported->Filename();
    if (!filename.endsWith(PackageExtension) || library.FilenameExists(filename))
        imported->SetFilename(QString());
    imported->SetDirectory(QString());
    library.InsertPackage(0, imported);
    return SaveOne(imported, library);
}

void PackageImportConflict::PrepareConflict(const QvPackage& existing, QvPackage& imported)
{
    imported.SetFilename(existing.Filename());
    imported.SetIsEditable(true);
}

namespace {
// A package that was read-only until a merge keeps the file it came from:
// an installed one, or a user's file that could not be read, which a save
// must never replace.
void SaveUnderANewName(QvPackage& package)
{
    package.SetFilename(QString());
}
} // namespace

QString PackageImportConflict::Resolve(QvLibrary& library, ConflictResolution resolution, const QvPackagePtr& imported)
{
    if (!imported)
        return {};
    const QvPackagePtr existing = library.GetPackage(imported->Name());
    if (!existing || existing == imported)
        return {};

    QString errors;
    switch (resolution) {
    case ConflictResolution::Cancel:
        break;

    case ConflictResolution::ImportNew: {
        imported->SetMustSave(true);
        TakeOverFileOrNone(library, *imported, *existing, true);
        Collect(errors, SaveOne(imported, library));
        library.RemovePackage(existing);
        library.InsertPackage(0, imported);
        break;
    }

    case ConflictResolution::MergePreferNew: {
        // Takes the imported editable flag too: a merged installed package
        // becomes the user's, saved into the user folder under a new name.
        const bool wasEditable = existing->IsEditable();
        existing->MergeMetadata(*imported);
        if (!wasEditable)
            SaveUnderANewName(*existing);
        const QList<QvProgramPtr> programs = imported->Programs();
        for (const QvProgramPtr& program : programs) {
            const QvProgramPtr old = existing->GetProgram(program->Name());
            if (old)
                existing->ReplaceProgram(static_cast<int>(existing->Programs().indexOf(old)), program);
            else
                existing->AddProgram(program);
        }
        break;
    }

    case ConflictResolution::MergePreferOriginal: {
        bool added = false;
        const QList<QvProgramPtr> programs = imported->Programs();
        for (const QvProgramPtr& program : programs) {
            if (existing->GetProgram(program->Name()))
                continue;
            existing->AddProgram(program);
            added = true;
        }
        // Without it the merge into an installed package could never be saved.
        if (added && !existing->IsEditable()) {
            existing->SetIsEditable(true);
            SaveUnderANewName(*existing);
        }
        break;
    }

    case ConflictResolution::RenameOriginalImportNew: {
        const QString name = imported->Name();
        const bool wasInUserFolder =
            existing->IsEditable() && SameFolder(existing->Directory(), QvLibrary::PreferredDataStorageDirectory());
        existing->SetName(library.NewPackageName(QStringLiteral("Old ") + name, QStringLiteral("Old ({0}) ") + name));
        existing->SetFilename(QString());
        existing->SetMustSave(true);
        const QString renameError = SaveOne(existing, library);
        Collect(errors, renameError);
        // The old file goes to the imported package only once the original is
        // safe in its new file.
        TakeOverFileOrNone(library, *imported, *existing, wasInUserFolder && renameError.isEmpty());
        imported->SetMustSave(true);
        library.InsertPackage(0, imported);
        Collect(errors, SaveOne(imported, library));
        break;
    }
    }
    return errors;
}

} // namespace DuDuzod
