#pragma once
// The common body of the solver pages: a frame built from the page's rows
// description, one box per variable, a solver and its binder made at the
// first show, and the exchange buttons beside the boxes. A page differs
// from another only by its description and the solver it makes (the table
// of pages/SolverPages.h).
#include "pages/SolverPageRows.h"
#include "uicontrols/PageInterfaces.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;

namespace EquationSolver {
class SolverINPC;
}
namespace Lanternwick {
class SolverWPFMetro;
}

namespace Ruvududor {

class FourPanel;

// Builds the frame of a solver page: the title and top help above, a plain
// grid of one plain row widget per variable (caption, box named
// variable + "auto", unit, then the from- and to-calculator buttons tagged
// with the box's name), and the bottom help. fromCalc and toCalc receive
// the pressed button.
FourPanel* BuildSolverFrame(QWidget* parent, const SolverPageSpec& spec,
                            const std::function<void(QAbstractButton*)>& fromCalc,
                            const std::function<void(QAbstractButton*)>& toCalc);

// Lays out the rows of a frame's grid on one line each (caption, box,
// unit, buttons) or, narrow, with the caption above the rest.
void ArrangeSolverRows(QWidget* grid, bool narrow);

class SolverPageControl : public QWidget, public IInitializeCalculator {
    Q_OBJECT
public:
    using MakeSolver = std::function<EquationSolver::SolverINPC*()>;

    // rows names the page's description, layouts/solvers/<rows>.rows.
    SolverPageControl(const QString& rows, MakeSolver makeSolver, QWidget* parent = nullptr);

    void Initialize(SimpleCalculator* simpleCalculator) override;

    // The name of the rows description (once the page's class name).
    QString ClassName() const { return rowsName; }
    const SolverPageSpec& Rows() const { return spec; }
    FourPanel* uiMain = nullptr;
    // The binder, made with the solver at the first show; null before.
    Lanternwick::SolverWPFMetro* Binder() const { return solver; }
    EquationSolver::SolverINPC* Solver() const;

    void OnToCalc(QAbstractButton* sender);
    void OnFromCalc(QAbstractButton* sender);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnLoaded();

    QString rowsName;
    MakeSolver makeSolver;
    SolverPageSpec spec;
    SimpleCalculator* simpleCalculator = nullptr;
    Lanternwick::SolverWPFMetro* solver = nullptr;
    // Made once: a page is shown again on every switch, and a second binder
    // would lose the values and leave the first one's handlers on the boxes.
    bool loaded = false;
    int wideWidth = 0; // the rows' least width on one line each
    bool narrow = false;
};

} // namespace Ruvududor
