#pragma once
// A named, described list of programs stored as one ".duduzod" file. The
// package marks itself as needing a save on any change of its own texts,
// of its programs, or of its program list.
#include "duduzod/library/QvProgram.h"
#include "duduzod/values/QvValue.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <mutex>

namespace Ruvududor::platform {
class CancellationTokenSource;
}

namespace DuDuzod {

class DuDuzodProgram;
class QvGlobalConnections;
class QvLibrary;
class QvRunContext;

class QvPackage : public QObject, public std::enable_shared_from_this<QvPackage> {
    Q_OBJECT
public:
    explicit QvPackage(QObject* parent = nullptr);

    QString Name() const { return name; }
    void SetName(const QString& value);
    QString Description() const { return description; }
    void SetDescription(const QString& value);
    QString PackagePreComment() const { return preComment; }
    void SetPackagePreComment(const QString& value);
    // A bare file name, never a path.
    QString Filename() const { return filename; }
    void SetFilename(const QString& value);
    // The folder of the file; empty until loaded or first saved. No notice.
    QString Directory() const { return directory; }
    void SetDirectory(const QString& value) { directory = value; }

    bool IsEditable() const { return isEditable; }
    void SetIsEditable(bool value);
    bool MustSave() const { return mustSave; }
    void SetMustSave(bool value);
    QString EditableString() const { return isEditable ? QStringLiteral("GEAR") : QStringLiteral("LOCKED"); }
    bool EditableVisible() const { return isEditable; }
    bool EditableCollapsed() const { return !isEditable; }
    QvPackage* This() { return this; }
    QString ToString() const { return name; }

    // --- the programs (an observable list)
    const QList<QvProgramPtr>& Programs() const { return programs; }
    void AddProgram(const QvProgramPtr& program);
    void InsertProgram(int index, const QvProgramPtr& program);
    void ReplaceProgram(int index, const QvProgramPtr& program);
    void RemoveProgramAt(int index);
    bool RemoveProgram(const QvProgramPtr& program);
    void ClearPrograms();
    // The first program of exactly that name (case counts), or none.
    QvProgramPtr GetProgram(const QString& name) const;

    // Name and Description from source (each only when different) and its IsEditable.
    void MergeMetadata(const QvPackage& source);
    // A copy without file name or folder, marked; programs lose their key labels.
    std::shared_ptr<QvPackage> Duplicate() const;

    QJsonObject ToJson() const;
    // Writes an editable package into the user folder as one atomic write.
    // Returns "" on success (and clears the mark), else the failure's text
    // (the mark stays). An installed package is left alone ("").
    QString SaveAsync(QvLibrary* library);

    // --- runs (one at a time per package)
    int NPrograms() const;
    bool ProgramAlreadyRunning() const { return NPrograms() > 0; }
    QvValue RunByNameAsync(const std::shared_ptr<QvGlobalConnections>& externalConnections, const QString& programname,
                           Ruvududor::platform::CancellationTokenSource* cts);
    QvValue RunAsync(const std::shared_ptr<QvGlobalConnections>& externalConnections,
                     const std::shared_ptr<DuDuzodProgram>& program, Ruvududor::platform::CancellationTokenSource* cts,
                     bool keepVariables);

    // The name of the running program a run context belongs to ("" when none).
    QString RunningProgramName(const QvRunContext& context) const;

    // Lets IMPORT take programs of the running package.
    static void InstallHooks();

signals:
    void PropertyChanged(const QString& name);
    // The program list changed (added, inserted, replaced, removed, cleared).
    void ProgramsChanged();

private:
    void Change(QString& field, const QString& value, const char* name);
    void Notify(const QString& name);
    void Watch(const QvProgramPtr& program);
    void Unwatch(const QvProgramPtr& program);
    void ListChanged();

    QString name, description, preComment, filename, directory;
    bool isEditable = false;
    bool mustSave = false;
    QList<QvProgramPtr> programs;

    mutable std::mutex runLock;
    int nPrograms = 0;
    QList<const DuDuzodProgram*> running; // the compiled programs of the live run
};

using QvPackagePtr = std::shared_ptr<QvPackage>;

} // namespace DuDuzod
