#pragma once
// Binds a solver page's boxes to the solver's variables by name and turns
// the user's edits and selections into variable writes.
#include "solvers/SolverINPC.h"

#include <QObject>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QWidget;

namespace Lanternwick {

class SolverWPFMetro : public QObject {
    Q_OBJECT

public:
    SolverWPFMetro(EquationSolver::SolverINPC* eq, QWidget* grid, QObject* parent = nullptr);

    // With one solver every control binds to it; "eq2"/"eq3" in a key pick
    // the other slots.
    QPointer<EquationSolver::SolverINPC> eq1;
    QPointer<EquationSolver::SolverINPC> eq2;
    QPointer<EquationSolver::SolverINPC> eq3;

    void AutoSetup(QWidget* grid);
    static QString NameFromName(const QString& Name);
    EquationSolver::SolverINPC* EqFromName(const QString& Name) const;
    // The name when it holds "auto", else a text tag, else the name.
    static QString KeyOf(const QWidget* control);

    // The handling of a user's edit of a bound box; the from-calculator
    // button calls it after writing the box.
    void Textbox_Changed(QWidget* sender);
    void ComboBox_SetEq(QComboBox* sender);

    static void SetErrorBorder(QLineEdit* box, bool error);
};

} // namespace Lanternwick
