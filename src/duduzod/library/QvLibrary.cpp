/*
 * Keeps the ordered list of packages held in memory and fills it from two folders, the user's and
 * the installed one. InitAsync runs Init once per folder and then rebuilds the list in sorted
 * order; Init turns package files into list entries and hands key-binding files to the
 * ButtonToProgramList. Changes to the list emit PackagesChanged, so a bulk load emits it once per
 * package. Writing is left to each package's own SaveAsync, which calls back here for the user
 * folder and for an unused file name.
 */
#include "duduzod/library/QvLibrary.h"

#include "duduzod/interpreter/CultureText.h"
#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/QvPackageImport.h"
#include "platform/ApplicationData.h"
#include "platform/BoundedFileRead.h"
#include "utilities/CalculatorLog.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace DuDuzod {

namespace {
const QString PackageExtension = QStringLiteral(".duduzod");
const QString BindingsExtension = QStringLiteral(".duduzod_buttondefinitions");

// For a file that was read but whose text the bindings' Init turned down; LogSkippedBindings
// covers a file that could not be read at all.
void LogUnreadableBindings(const QString& path, const QString& error)
{
    Ruvududor::CalculatorLog log;
    log.WriteWithTime(QStringLiteral("Key bindings: unable to read {0}: {1}\r\n"), {path, error});
}

void LogSkippedBindings(const QString& path, const QString& reason)
{
    Ruvududor::CalculatorLog log;
    log.WriteWithTime(QStringLiteral("UNABLE TO LOAD {0}: {1}\r\n"), {path, reason});
}
} // namespace

QvLibrary::QvLibrary(QObject* parent)
    : QObject(parent),
      InstalledDirectory(
          QDir(Ruvududor::platform::ApplicationData::InstalledFolder()).filePath(QStringLiteral("DuDuzod")))
{}

void QvLibrary::AddPackage(const QvPackagePtr& package)
{
    InsertPackage(packages.size(), package);
}

void QvLibrary::InsertPackage(int index, const QvPackagePtr& package)
{
    if (!package)
        return;
    // Clamping lets callers pass a position out of range: with three packages, -1 inserts at 0 and
    // 9 appends at 3.
    packages.insert(std::clamp(index, 0, static_cast<int>(packages.size())), package);
    emit PackagesChanged();
}

bool QvLibrary::RemovePackage(const QvPackagePtr& package)
{
    // The match is by pointer, not by name, so another package of the same name stays in the list.
    if (!packages.removeOne(package))
        return false;
    emit PackagesChanged();
    return true;
}

void QvLibrary::ClearPackages()
{
    if (packages.isEmpty())
        return;
    packages.clear();
    emit PackagesChanged();
}

QString QvLibrary::PreferredDataStorageDirectory()
{
    const QString folder = Ruvududor::platform::ApplicationData::Current().RoamingFolder();
    // An empty result means the folder could not be made. Init then loads nothing from it, and
    // SaveAsync reports an error instead of writing elsewhere.
    if (!QDir().mkpath(folder))
        return QString();
    return folder;
}

void QvLibrary::InitAsync(ButtonToProgramList* bindings)
{
    Init(PreferredDataStorageDirectory(), true, bindings);
    Init(InstalledDirectory, false, bindings);
    // This copy shares ownership of the packages, so they outlive ClearPackages below and can be
    // added again in the new order.
    QList<QvPackagePtr> ordered = packages;
    std::stable_sort(ordered.begin(), ordered.end(), [](const QvPackagePtr& a, const QvPackagePtr& b) {
        // Editability is compared before the name: an editable "Zeta" comes before a read-only
        // "Alpha". The sort is stable, so packages that tie keep the order in which the two Init
        // calls loaded them.
        if (a->IsEditable() != b->IsEditable())
            return a->IsEditable();
        return CultureText::Compare(a->Name(), b->Name()) < 0;
    });
    ClearPackages();
    for (const auto& package : ordered)
        AddPackage(package);
}

void QvLibrary::Init(const QString& folder, bool editable, ButtonToProgramList* bindings)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Hidden files too: a package once saved as ".duduzod" must come back.
    // System entries too, so a FIFO or a device under a package's name shows
    // as a failed entry (the reader refuses it unread). By file name, so which
    // of two packages of one name comes first does not hang on the folder.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        // The test is case-sensitive, so "A.DUDUZOD" is not loaded. A bindings file cannot match
        // here, as its longer extension does not end in ".duduzod".
        if (name.endsWith(PackageExtension)) {
            // The order of the next steps matters. SetFilename marks the package as changed, and
            // InitFromFile clears the mark when it finishes; SetIsEditable may follow because it
            // does not set the mark. A freshly loaded package therefore starts unmarked.
            auto package = std::make_shared<QvPackage>();
            package->SetFilename(name);
            package->SetDirectory(dir.path());
            bool unreadable = false;
            QvPackageImport::InitFromFile(path, *package, &unreadable);
            // A file that could not be read stays as it is until the user mends it.
            package->SetIsEditable(editable && !unreadable);
            AddPackage(package);
        } else if (bindings && name.endsWith(BindingsExtension)) {
            const Ruvududor::platform::BoundedRead read =
                Ruvududor::platform::ReadRegularFile(path, MaxBindingsFileBytes);
            // One bad bindings file is logged and passed over; the rest of the folder still loads.
            if (!read.ok) {
                LogSkippedBindings(path, read.error);
                continue;
            }
            QString error;
            if (!bindings->Init(QString::fromUtf8(read.bytes), &error))
                LogUnreadableBindings(path, error);
        }
    }
}

QStringList QvLibrary::Save(const QList<QvPackagePtr>& packages, QvLibrary* library)
{
    QStringList failures;
    for (const QvPackagePtr& p : packages) {
        if (!p)
            continue;
        // A failure does not stop the loop, so later packages still get their turn. A read-only
        // package returns an empty text and adds nothing to the list.
        const QString failure = p->SaveAsync(library);
        if (!failure.isEmpty())
            failures.append(failure);
    }
    return failures;
}

QStringList QvLibrary::SaveMarked()
{
    QList<QvPackagePtr> marked;
    for (const QvPackagePtr& p : packages) // a copy: a save may change the list
        if (p->MustSave())
            marked.append(p);
    return Save(marked, this);
}

QvPackagePtr QvLibrary::GetPackage(const QString& name) const
{
    // The first match wins. Right after InitAsync the editable packages stand first, so a user's
    // package is found before an installed one of the same name.
    for (const auto& package : packages)
        if (package->Name() == name)
            return package;
    return nullptr;
}

bool QvLibrary::PackageNameExists(const QString& name) const
{
    return GetPackage(name) != nullptr;
}

bool QvLibrary::FilenameExists(const QString& name) const
{
    // Looks only at the packages held, not at the disk; NewPackageFilenameAsync checks the folder
    // itself.
    for (const auto& package : packages)
        if (package->Filename().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString QvLibrary::NewPackageName(const QString& firstTemplate, const QString& backupTemplate) const
{
    if (!PackageNameExists(firstTemplate))
        return firstTemplate;
    for (int n = 2; n <= 99998; ++n) {
        QString candidate = backupTemplate;
        candidate.replace(QStringLiteral("{0}"), QString::number(n));
        if (!PackageNameExists(candidate))
            return candidate;
    }
    return QStringLiteral("New Package (dup)");
}

bool QvLibrary::charOkForFilename(QChar ch)
{
    // ASCII only: accented letters, spaces and dots are refused, which also keeps path separators
    // out of generated names.
    return InRange(ch, u'a', u'z') || InRange(ch, u'A', u'Z') || InRange(ch, u'0', u'9') || ch == u'-' || ch == u'_';
}

QString QvLibrary::NewPackageFilenameAsync(const QString& folder, const QString& packageName)
{
    QString stem;
    for (const QChar ch : packageName)
        if (charOkForFilename(ch))
            stem += ch;
    // Never the hidden ".duduzod".
    if (stem.isEmpty())
        stem = QStringLiteral("Package");

    // Folders and hidden entries count as taken too. Names are stored in lower case, so
    // "Demo.duduzod" blocks "demo.duduzod" even where the file system would allow both.
    QSet<QString> taken;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort))
        taken.insert(name.toLower());

    for (int n = 1; n <= 99998; ++n) {
        // "My Prog!" gives the stem "MyProg", so "MyProg.duduzod" is tried first and "MyProg
        // (2).duduzod" next. The stem cannot contain '%', so the chained arg calls cannot mistake
        // part of it for a placeholder.
        const QString candidate =
            n == 1 ? stem + PackageExtension : QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(PackageExtension);
        if (!taken.contains(candidate.toLower()))
            return candidate;
    }
    return QString();
}

} // namespace DuDuzod
