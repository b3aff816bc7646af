#pragma once
// The solver pages: each is a page name, its rows description
// (layouts/solvers/<rows>.rows) and the solver it makes at its first show.
#include "pages/SolverPageControl.h"

#include <QList>
#include <QString>

namespace Ruvududor {

struct SolverPage {
    QString page; // the name the page host and the menu know it by
    QString rows;
    EquationSolver::SolverINPC* (*makeSolver)();
};

// Every solver page, in the order of the page host's table.
const QList<SolverPage>& SolverPageTable();

} // namespace Ruvududor
