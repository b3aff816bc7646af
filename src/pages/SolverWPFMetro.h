#pragma once
// Binds a solver page's boxes to the solver's variables by name and turns
// the user's edits and selections into variable writes.
#include "solvers/SolverINPC.h"

#include <QObject>
#include <optional>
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

    // The number a bound box stands for: its variable's value, when the
    // box's text reads as a number; none for a text variable or a box
    // whose text does not read.
    std::optional<double> ValueOf(QWidget* box) const;
};

} // namespace Lanternwick
