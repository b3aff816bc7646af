#pragma once
// The snippet description the program editor's popup reads from the
// installed layouts (layouts/snippets/CodeSnippetPopup.snippets):
//   tab <name> ; <title>      a tab of the popup
//   group <name> ; <title>    a box of buttons in the last tab
//   <caption> [; <text>]      a button of the last box
// A button inserts its text, or its caption when it has none. A text
// written between double quotes keeps the spaces at its ends.
#include <QList>
#include <QString>
#include <QStringList>

namespace DuDuzod {

struct SnippetButton {
    QString caption;
    QString text; // empty: the caption is inserted
};

struct SnippetBox {
    QString name;
    QString title;
    QList<SnippetButton> buttons;
};

struct SnippetTab {
    QString name;
    QString title;
    QList<SnippetBox> boxes;
};

struct SnippetList {
    QList<SnippetTab> tabs;
    QStringList errors; // one line per unreadable line
};

SnippetList ParseSnippets(const QString& text);
// Reads the installed description; a missing file gives one error.
SnippetList LoadSnippets();
QString SnippetsPath();

} // namespace DuDuzod
