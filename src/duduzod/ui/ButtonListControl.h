#pragma once
// The key-binding panel: pick a programmable key, a package and one of its
// programs, accept or type the key's label, and save. The bindings and
// their file live in ButtonToProgramList; the panel keeps no state beyond
// its lists' selections and the label box.
#include "duduzod/library/ButtonToProgramList.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/library/QvPackage.h"
#include "duduzod/library/QvProgram.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class QItemSelection;
class QLineEdit;
class QListWidget;

namespace Ui {
class ButtonListControl;
}

namespace DuDuzod {

class MenuIcon;

class ButtonListControl : public QWidget {
    Q_OBJECT
public:
    explicit ButtonListControl(QWidget* parent = nullptr);
    ~ButtonListControl() override;

    // The packages offered (the library's list, followed as it changes).
    void SetLibrary(QvLibrary* library);
    QvLibrary* Library() const { return library; }
    // The bindings shown; the save icon's tag.
    void SetButtonList(ButtonToProgramList* list);
    ButtonToProgramList* ButtonList() const { return buttonList; }

    // A program picked alone puts its key label into the label box.
    void OnSelectedProgramChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnSaveT(QObject* sender);
    void OnSave(QObject* sender);
    // Binds the selected key to the selected program with the box's label,
    // or says what is missing; sender's tag is the bindings list.
    void DoSave(QObject* sender);

    ButtonToProgram* SelectedButton() const;
    QvPackagePtr SelectedPackage() const;
    QvProgramPtr SelectedProgram() const;

    QListWidget* uiButtonList() const;
    QListWidget* uiPackageList() const;
    QListWidget* uiProgramList() const;
    QLineEdit* uiKeyName() const;
    MenuIcon* uiSave() const;

private:
    void FillButtons();
    void FillPackages();
    void FillPrograms();
    static QString BindingText(const ButtonToProgram& binding);

    std::unique_ptr<Ui::ButtonListControl> ui;
    QPointer<QvLibrary> library;
    QPointer<ButtonToProgramList> buttonList;
    // The rows' objects, in row order.
    QList<QPointer<ButtonToProgram>> buttonRows;
    QList<QvPackagePtr> packageRows;
    QList<QvProgramPtr> programRows;
    QList<QMetaObject::Connection> libraryWatch, packagesWatch, programsWatch, buttonsWatch;
    int filling = 0; // refills re-select what was selected; that is no pick
};

} // namespace DuDuzod
