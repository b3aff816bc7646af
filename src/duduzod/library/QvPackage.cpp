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
QString Writable(const QString& text) { return QString::fromUtf8(Lexer::ConvertToUtfRobust(text)); }

bool IsBareFilename(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool SameFolder(const QString& a, const QString& b)
{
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
    if (name == QLatin1String("EditableString") || name == QLatin1String("This") || name == QLatin1String("MustSave")
        || name == QLatin1String("IsEditable"))
        return;
    SetMustSave(true);
}

void QvPackage::Change(QString& field, const QString& value, const char* name)
{
    if (field == value)
        return;
    field = value;
    Notify(QString::fromLatin1(name));
}

void QvPackage::SetName(const QString& value) { Change(name_, value, "Name"); }
void QvPackage::SetDescription(const QString& value) { Change(description_, value, "Description"); }
void QvPackage::SetPackagePreComment(const QString& value) { Change(preComment_, value, "PackagePreComment"); }
void QvPackage::SetFilename(const QString& value) { Change(filename_, value, "Filename"); }

void QvPackage::SetIsEditable(bool value)
{
    if (isEditable_ == value)
        return;
    isEditable_ = value;
    Notify(QStringLiteral("IsEditable"));
    Notify(QStringLiteral("EditableString"));
}

void QvPackage::SetMustSave(bool value)
{
    if (mustSave_ == value)
        return;
    mustSave_ = value;
    emit PropertyChanged(QStringLiteral("MustSave"));
}

// ---- the program list

void QvPackage::Watch(const QvProgramPtr& program)
{
    program->SetPackage(this);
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

void QvPackage::AddProgram(const QvProgramPtr& program) { InsertProgram(programs_.size(), program); }

void QvPackage::InsertProgram(int index, const QvProgramPtr& program)
{
    if (!program)
        return;
    index = std::clamp(index, 0, static_cast<int>(programs_.size()));
    Watch(program);
    programs_.insert(index, program);
    ListChanged();
}

void QvPackage::ReplaceProgram(int index, const QvProgramPtr& program)
{
    if (!program || index < 0 || index >= programs_.size())
        return;
    if (programs_.at(index) != program) {
        Unwatch(programs_.at(index));
        Watch(program);
        programs_[index] = program;
    }
    ListChanged();
}

void QvPackage::RemoveProgramAt(int index)
{
    if (index < 0 || index >= programs_.size())
        return;
    const QvProgramPtr removed = programs_.takeAt(index);
    if (!programs_.contains(removed))
        Unwatch(removed);
    ListChanged();
}

bool QvPackage::RemoveProgram(const QvProgramPtr& program)
{
    const int index = static_cast<int>(programs_.indexOf(program));
    if (index < 0)
        return false;
    RemoveProgramAt(index);
    return true;
}

void QvPackage::ClearPrograms()
{
    if (programs_.isEmpty())
        return;
    const QList<QvProgramPtr> old = programs_;
    programs_.clear();
    for (const auto& program : old)
        Unwatch(program);
    ListChanged();
}

QvProgramPtr QvPackage::GetProgram(const QString& name) const
{
    for (const auto& program : programs_)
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
    auto copy = std::make_shared<QvPackage>();
    copy->MergeMetadata(*this);
    for (const auto& program : programs_)
        copy->AddProgram(program->Duplicate(copy.get()));
    return copy;
}

// ---- the JSON form and saving

QJsonObject QvPackage::ToJson() const
{
    QJsonObject package;
    package.insert(QStringLiteral("Name"), Writable(name_));
    package.insert(QStringLiteral("Description"), Writable(description_));
    if (!preComment_.isEmpty())
        package.insert(QStringLiteral("PackagePreComment"), Writable(preComment_));
    QJsonArray programs;
    for (const auto& program : programs_) {
        QJsonObject p;
        p.insert(QStringLiteral("Name"), Writable(program->Name()));
        p.insert(QStringLiteral("Description"), Writable(program->Description()));
        p.insert(QStringLiteral("KeyName"), Writable(program->KeyName()));
        QJsonArray lines;
        for (const QString& line : program->CodeAsLines())
            lines.append(Writable(line));
        p.insert(QStringLiteral("CodeLines"), lines);
        if (!program->ProgramPostComment().isEmpty())
            p.insert(QStringLiteral("ProgramPostComment"), Writable(program->ProgramPostComment()));
        programs.append(p);
    }
    package.insert(QStringLiteral("Programs"), programs);
    return package;
}

QString QvPackage::SaveAsync(QvLibrary* library)
{
    Q_UNUSED(library); // the user folder and the file names do not depend on the packages held
    if (!isEditable_)
        return {};
    const QByteArray json = QJsonDocument(ToJson()).toJson(QJsonDocument::Compact);

    // Nothing is written outside the user folder: a package from another
    // folder gets a file of its own there.
    const QString userFolder = QvLibrary::PreferredDataStorageDirectory();
    if (userFolder.isEmpty())
        return QStringLiteral("ERROR: unable to save package %1: there is no folder for your packages").arg(name_);
    bool newFile = filename_.isEmpty();
    if (directory_.isEmpty() || !SameFolder(directory_, userFolder)) {
        newFile = newFile || !directory_.isEmpty();
        directory_ = userFolder;
    }
    if (newFile) {
        const QString name = QvLibrary::NewPackageFilenameAsync(directory_, name_);
        if (name.isEmpty())
            return QStringLiteral("ERROR: unable to save package %1: every file name for it is taken").arg(name_);
        SetFilename(name);
    }
    if (!IsBareFilename(filename_))
        return QStringLiteral("ERROR: unable to save package %1: %2 is not a plain file name").arg(name_, filename_);

    if (json.size() >= 10) {
        QSaveFile file(QDir(directory_).filePath(filename_));
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
            return QStringLiteral("ERROR: unable to save package %1 to %2: %3")
                .arg(name_, file.fileName(), file.errorString());
    }
    SetMustSave(false);
    return {};
}

} // namespace DuDuzod
