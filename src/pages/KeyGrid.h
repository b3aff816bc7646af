#pragma once
// The key-grid description a keyboard reads from the installed layouts
// (layouts/keyboards/<Keyboard>.keys). One key per line:
//   row col [rowSpan colSpan] ; caption ; tag [; options [; spoken name]]
// options: on=button|format|precision|size (the handler, default button),
// name=<objectName>, font=small|tiny, viewbox (the caption shrinks to fit).
// The spoken name is what a screen reader says for a symbol caption.
// A line "grid <name> <columns> <rows>" names the key grid and its size.
#include <QList>
#include <QString>
#include <QStringList>

namespace Ruvududor {

struct KeyLayout {
    int Row = 0, Col = 0, RowSpan = 1, ColSpan = 1;
    QString Caption;
    QString Tag;
    QString Handler = "button";
    QString Name;
    QString Font;
    QString SpokenName;
    bool CaptionViewbox = false;
};

struct KeyGridLayout {
    QString GridName = "uiGrid";
    int Columns = 0;
    int Rows = 0;
    QList<KeyLayout> Keys;
    QStringList Errors; // one line per unreadable line
};

KeyGridLayout ParseKeyGrid(const QString& text);
// Reads layouts/keyboards/<keyboard>.keys of the installed folder.
KeyGridLayout LoadKeyGrid(const QString& keyboard);
QString KeyGridPath(const QString& keyboard);

} // namespace Ruvududor
