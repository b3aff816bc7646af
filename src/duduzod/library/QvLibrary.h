#pragma once
// Every package the system knows: the user's own (editable, in the user
// folder) and the installed samples (read-only), loaded once at start-up.
#include "duduzod/library/QvPackage.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace DuDuzod {

class ButtonToProgramList;

class QvLibrary : public QObject {
    Q_OBJECT
public:
    explicit QvLibrary(QObject* parent = nullptr);

    // --- the packages (an observable list)
    const QList<QvPackagePtr>& Packages() const { return packages; }
    void AddPackage(const QvPackagePtr& package);
    void InsertPackage(int index, const QvPackagePtr& package);
    bool RemovePackage(const QvPackagePtr& package);
    void ClearPackages();

    // The installed packages' folder; tests point it elsewhere.
    QString InstalledDirectory;

    // Loads the user folder (editable), then the installed folder (read-only),
    // then orders the packages: editable first, each group by name in the
    // user's culture, equal names in load order.
    void InitAsync(ButtonToProgramList* bindings);
    static constexpr qint64 MaxBindingsFileBytes = 4 * 1024 * 1024;

    // Loads the package and key-binding files of one folder, in file-name order.
    void Init(const QString& folder, bool editable, ButtonToProgramList* bindings);

    // The one save policy: every write of packages goes through these two.
    // Each package is written by its own save (an installed one never is),
    // in the order given; the answer is the failures' texts, empty when all
    // were written. A package that failed stays marked.
    static QStringList Save(const QList<QvPackagePtr>& packages, QvLibrary* library);
    // Every marked package, in list order: leaving the screen, closing the
    // window, shutting down.
    QStringList SaveMarked();

    // The user's folder for packages and key bindings (made when missing).
    static QString PreferredDataStorageDirectory();

    QvPackagePtr GetPackage(const QString& name) const;
    bool PackageExists(const QString& name) const { return GetPackage(name) != nullptr; }
    bool PackageNameExists(const QString& name) const;
    // Case does not count: no two files may differ only in case.
    bool FilenameExists(const QString& name) const;

    // A name no package uses: firstTemplate, else backupTemplate with "{0}"
    // replaced by 2, 3, ... 99998, else "New Package (dup)".
    QString NewPackageName(const QString& firstTemplate, const QString& backupTemplate) const;
    // A file name no file of the folder has (case ignored): the name's letters,
    // digits, '-' and '_' (else "Package"), then " (2)" ... " (99998)", with
    // ".duduzod". "" when every candidate is taken.
    static QString NewPackageFilenameAsync(const QString& folder, const QString& packageName);

    static bool charOkForFilename(QChar ch);
    static bool InRange(QChar ch, QChar start, QChar end) { return start <= ch && ch <= end; }

signals:
    void PackagesChanged();

private:
    QList<QvPackagePtr> packages;
};

} // namespace DuDuzod
