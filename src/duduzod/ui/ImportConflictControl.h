#pragma once
// The dialog shown when an imported package has the name of one in the
// library: the two packages compared row by row, and the five choices.
#include "duduzod/library/PackageImportConflict.h"

#include <QDialog>
#include <QString>
#include <memory>

class QGridLayout;
class QWidget;

namespace Ui {
class ImportConflictControl;
}

namespace DuDuzod {

class QvPackage;

struct DismissArgs {
    DuDuzod::ConflictResolution ConflictResolution = DuDuzod::ConflictResolution::Cancel;
};

class ImportConflictControl : public QDialog {
    Q_OBJECT
public:
    explicit ImportConflictControl(QWidget* parent = nullptr);
    ~ImportConflictControl() override;

    // a is the library's package, b the imported one.
    void DiffPackage(const QvPackage& a, const QvPackage& b);
    static void DiffPackage(QGridLayout* grid, const QvPackage& a, const QvPackage& b);
    static void CompareStrings(QGridLayout* grid, const QString& title, const QString& a, const QString& b);
    static DuDuzod::ConflictResolution ConflictResolutionFromString(const QString& text)
    {
        return DuDuzod::ConflictResolutionFromString(text);
    }

    void OnOk();
    void OnCancel();
    void DoDialogDismiss(DuDuzod::ConflictResolution resolution);
    // Escape and the window's close button cancel.
    void reject() override;

    QGridLayout* uiDiffGrid() const;
    QWidget* uiResolution() const;

signals:
    void OnDialogDismiss(QObject* sender, const DuDuzod::DismissArgs& e);

private:
    std::unique_ptr<Ui::ImportConflictControl> ui;
};

} // namespace DuDuzod
