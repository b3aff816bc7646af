#pragma once
// The description of a solver page, read from the installed layouts
// (layouts/solvers/<Class>.rows). One line per item, fields split at ';':
//   title ; <the page's title>
//   top ; <help text above the boxes>            (any number of lines)
//   bottom ; <help text below the boxes>         (any number of lines)
//   section ; <a heading before the next box>
//   <Variable> ; <caption> ; <unit> ; pair|- [; options]
// A variable line makes one row: caption, box, unit and, with "pair", the
// from- and to-calculator buttons. Options, split at spaces:
//   readonly            the box shows results only
//   start               the box starts with the solver's starting value
//   wide                the box also takes the room of the unit and the
//                       buttons (a row without either), for a line of text
//   items=A:1|B:2*      a combo box of captions and values; * marks the
//                       item selected at the start (default the first)
// Lines starting with '#' and empty lines are skipped.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Ruvududor {

struct SolverRowSpec {
    QString Variable;
    QString Caption;
    QString Unit;
    QString Section; // a heading shown above this row, or empty
    bool Pair = false;
    bool ReadOnly = false;
    bool Start = false;
    bool Wide = false;
    QList<QPair<QString, QString>> Items; // combo items: caption, value
    int Selected = 0;
};

struct SolverPageSpec {
    QString Title;
    QStringList Top;
    QStringList Bottom;
    QList<SolverRowSpec> Rows;
    QStringList Errors; // one line per unreadable line
};

SolverPageSpec ParseSolverRows(const QString& text);
// Reads layouts/solvers/<className>.rows of the installed folder.
SolverPageSpec LoadSolverRows(const QString& className);
QString SolverRowsPath(const QString& className);

} // namespace Ruvududor
