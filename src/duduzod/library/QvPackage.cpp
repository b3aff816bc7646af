/*
 * Holds a package's texts and program list, keeps track of whether they differ from the file, and
 * writes them out as JSON. Setters go through Change and Notify, and list edits through
 * ListChanged; both routes end in SetMustSave(true). Programs in the list are watched, so an edit
 * inside one marks the package as well. SaveAsync turns the state into JSON, settles the folder
 * and file name, writes, and clears the mark only at the end, so a failed save can be tried again.
 */
#include "duduzod/library/QvPackage.h"

#include "duduzod/interpreter/CultureText.h"
#include "duduzod/lexer/Lexer.h"
#include "duduzod/library/QvLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>

namespace DuDuzod {

namespace {
// Lone surrogates cannot be written as UTF-8; they become "*".
QString Writable(const QString& text)
{
    return QString::fromUtf8(Lexer::ConvertToUtfRobust(text));
}

bool IsBareFilename(const QString& name)
{
    // The name is later joined to the user folder; "..", or a name with '/' in it, would point
    // somewhere other than a file directly in that folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool SameFolder(const QString& a, const QString& b)
{
    // Canonical paths resolve symbolic links, so two spellings of one folder compare equal. They
    // are empty for a path that does not exist, hence the fallback to comparing cleaned absolute
    // paths.
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}
} // namespace

QvPackage::QvPackage(QObject* parent) : QObject(parent) {}

void QvPackage::Notify(const QString& name)
{
    emit PropertyChanged(name);
    // These properties are not part of the saved file, so a change to them must not mark the
    // package. Init relies on this when it sets IsEditable after loading.
    if (name == QLatin1String("EditableString") || name == QLatin1String("This") || name == QLatin1String("MustSave") ||
        name == QLatin1String("IsEditable"))
        return;
    SetMustSave(true);
}

void QvPackage::Change(QString& field, const QString& value, const char* name)
{
    // Setting an equal value neither signals nor marks, so writing back an unchanged text causes
    // no save. The parameter called name is the property's name and hides the package's own; the
    // value is stored through field.
    if (field == value)
        return;
    field = value;
    Notify(QString::fromLatin1(name));
}

void QvPackage::SetName(const QString& value)
{
    Change(name, value, "Name");
}
void QvPackage::SetDescription(const QString& value)
{
    Change(description, value, "Description");
}
void QvPackage::SetPackagePreComment(const QString& value)
{
    Change(preComment, value, "PackagePreComment");
}
void QvPackage::SetFilename(const QString& value)
{
    Change(filename, value, "Filename");
}

void QvPackage::SetIsEditable(bool value)
{
    if (isEditable == value)
        return;
    isEditable = value;
    // EditableString is computed from isEditable, so its listeners need a notice of their own.
    Notify(QStringLiteral("IsEditable"));
    Notify(QStringLiteral("EditableString"));
}

void QvPackage::SetMustSave(bool value)
{
    if (mustSave == value)
        return;
    mustSave = value;
    // Emitted directly, not through Notify, because clearing the mark must not set it again.
    emit PropertyChanged(QStringLiteral("MustSave"));
}

// ---- the program list

void QvPackage::Watch(const QvProgramPtr& program)
{
    program->SetPackage(this);
    // Passing this as the context object ties the connection to the package: Unwatch can
    // disconnect by that receiver, and Qt drops the connection when the package is destroyed.
    connect(program.get(), &QvProgram::PropertyChanged, this, [this] { SetMustSave(true); });
}

void QvPackage::Unwatch(const QvProgramPtr& program)
{
    // A program taken out keeps its Package but no longer marks this one.
    if (program)
        disconnect(program.get(), &QvProgram::PropertyChanged, this, nullptr);
}

void QvPackage::ListChanged()
{
    SetMustSave(true);
    emit ProgramsChanged();
}

void QvPackage::AddProgram(const QvProgramPtr& program)
{
    InsertProgram(programs.size(), program);
}

void QvPackage::InsertProgram(int index, const QvProgramPtr& program)
{
    if (!program)
        return;
    // Out-of-range positions are pulled to the nearest end, whereas ReplaceProgram and
    // RemoveProgramAt ignore them.
    index = std::clamp(index, 0, static_cast<int>(programs.size()));
    Watch(program);
    programs.insert(index, program);
    ListChanged();
}

void QvPackage::ReplaceProgram(int index, const QvProgramPtr& program)
{
    if (!program || index < 0 || index >= programs.size())
        return;
    // Putting a program in its own place skips the rewiring, which would otherwise connect it a
    // second time, but still counts as a list change.
    if (programs.at(index) != program) {
        Unwatch(programs.at(index));
        Watch(program);
        programs[index] = program;
    }
    ListChanged();
}

void QvPackage::RemoveProgramAt(int index)
{
    if (index < 0 || index >= programs.size())
        return;
    const QvProgramPtr removed = programs.takeAt(index);
    // The same program may stand in the list more than once; it stays watched until its last entry
    // is gone.
    if (!programs.contains(removed))
        Unwatch(removed);
    ListChanged();
}

bool QvPackage::RemoveProgram(const QvProgramPtr& program)
{
    const int index = static_cast<int>(programs.indexOf(program));
    if (index < 0)
        return false;
    RemoveProgramAt(index);
    return true;
}

void QvPackage::ClearPrograms()
{
    if (programs.isEmpty())
        return;
    // The copy keeps the programs alive until they are disconnected, after the list itself is
    // already empty.
    const QList<QvProgramPtr> old = programs;
    programs.clear();
    for (const auto& program : old)
        Unwatch(program);
    ListChanged();
}

QvProgramPtr QvPackage::GetProgram(const QString& name) const
{
    for (const auto& program : programs)
        if (program->Name() == name)
            return program;
    return nullptr;
}

// ---- copies

void QvPackage::MergeMetadata(const QvPackage& source)
{
    SetName(source.Name());
    SetDescription(source.Description());
    SetIsEditable(source.IsEditable());
}

std::shared_ptr<QvPackage> QvPackage::Duplicate() const
{
    // The copy starts with an empty Filename and Directory, so its first save picks an unused file
    // name and does not write over the original's file.
    auto copy = std::make_shared<QvPackage>();
    copy->MergeMetadata(*this);
    for (const auto& program : programs)
        copy->AddProgram(program->Duplicate(copy.get()));
    return copy;
}

// ---- the JSON form and saving

QJsonObject QvPackage::ToJson() const
{
    QJsonObject package;
    package.insert(QStringLiteral("Name"), Writable(name));
    package.insert(QStringLiteral("Description"), Writable(description));
    // Left out when empty; the JSON reader treats a missing comment as an empty one.
    if (!preComment.isEmpty())
        package.insert(QStringLiteral("PackagePreComment"), Writable(preComment));
    QJsonArray list;
    for (const auto& program : programs) {
        QJsonObject p;
        p.insert(QStringLiteral("Name"), Writable(program->Name()));
        p.insert(QStringLiteral("Description"), Writable(program->Description()));
        // Written even when empty. The reader uses the program's name as the key label when
        // KeyName is missing, so leaving out an empty label would bring the name back as the
        // label.
        p.insert(QStringLiteral("KeyName"), Writable(program->KeyName()));
        QJsonArray lines;
        for (const QString& line : program->CodeAsLines())
            lines.append(Writable(line));
        p.insert(QStringLiteral("CodeLines"), lines);
        if (!program->ProgramPostComment().isEmpty())
            p.insert(QStringLiteral("ProgramPostComment"), Writable(program->ProgramPostComment()));
        list.append(p);
    }
    package.insert(QStringLiteral("Programs"), list);
    return package;
}

QString QvPackage::SaveAsync(QvLibrary* library)
{
    Q_UNUSED(library); // the user folder and the file names do not depend on the packages held
    // Read-only packages return before the mark is touched, and the empty result counts as no
    // failure.
    if (!isEditable)
        return {};
    const QByteArray json = QJsonDocument(ToJson()).toJson(QJsonDocument::Compact);

    // Nothing is written outside the user folder: a package from another
    // folder gets a file of its own there.
    const QString userFolder = QvLibrary::PreferredDataStorageDirectory();
    if (userFolder.isEmpty())
        return QStringLiteral("ERROR: unable to save package %1: there is no folder for your packages").arg(name);
    // A new file name is needed when there is none yet or when the file lies in another folder.
    // With Directory empty and Filename "A.duduzod", newFile stays false and "A.duduzod" in the
    // user folder is the target; with Directory set to some other folder, a fresh name is
    // generated.
    bool newFile = filename.isEmpty();
    if (directory.isEmpty() || !SameFolder(directory, userFolder)) {
        newFile = newFile || !directory.isEmpty();
        directory = userFolder;
    }
    if (newFile) {
        const QString fresh = QvLibrary::NewPackageFilenameAsync(directory, name);
        if (fresh.isEmpty())
            return QStringLiteral("ERROR: unable to save package %1: every file name for it is taken").arg(name);
        // This marks the package through Notify, which is why the mark is cleared only after the
        // write.
        SetFilename(fresh);
    }
    if (!IsBareFilename(filename))
        return QStringLiteral("ERROR: unable to save package %1: %2 is not a plain file name").arg(name, filename);

    if (json.size() >= 10) {
        // QSaveFile writes to a temporary file and replaces the target in commit, so an early
        // return here leaves the previous file as it was.
        QSaveFile file(QDir(directory).filePath(filename));
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
            return QStringLiteral("ERROR: unable to save package %1 to %2: %3")
                .arg(name, file.fileName(), file.errorString());
    }
    SetMustSave(false);
    return {};
}

} // namespace DuDuzod
