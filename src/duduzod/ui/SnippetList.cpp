/*
 * Reads the snippet file into a tree of tabs, groups and buttons, one line at a time. Position
 * gives the nesting: a group joins the last tab and a button the last group of that tab, so the
 * order of lines matters. A bad line is reported with its number and parsing goes on, so a list
 * can hold both entries and errors.
 */
#include "duduzod/ui/SnippetList.h"

#include "platform/InstalledAssets.h"

#include <QFile>

namespace DuDuzod {

namespace {

// "name ; title" after the head word.
bool ReadHeading(const QString& rest, QString& name, QString& title)
{
    // Splits at the first semicolon, so the title may hold more of them.
    const qsizetype semicolon = rest.indexOf(';');
    if (semicolon < 0)
        return false;
    name = rest.left(semicolon).trimmed();
    title = rest.mid(semicolon + 1).trimmed();
    return !name.isEmpty() && !name.contains(' ') && !title.isEmpty();
}

QString Unquoted(const QString& text)
{
    // Quotes keep blanks at the ends that trimming would remove. The size test stops a lone quote
    // from counting as both ends.
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace

QString SnippetsPath()
{
    return Ruvududor::InstalledAssetsFolder() + "/layouts/snippets/CodeSnippetPopup.snippets";
}

SnippetList ParseSnippets(const QString& text)
{
    SnippetList list;
    const QStringList lines = text.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        auto error = [&](const QString& what) { list.errors.append(QString("line %1: %2").arg(n + 1).arg(what)); };
        // The blank is part of the match: a bare "tab" or a line starting with "table" is read as
        // a button.
        if (line.startsWith("tab ") || line.startsWith("group ")) {
            const bool tab = line.startsWith("tab ");
            QString name, title;
            if (!ReadHeading(line.mid(tab ? 4 : 6), name, title)) {
                error(QString(tab ? "tab" : "group") + " needs a name and a title");
            } else if (tab) {
                list.tabs.append({name, title, {}});
            } else if (list.tabs.isEmpty()) {
                error("a group needs a tab above it");
            } else {
                list.tabs.last().boxes.append({name, title, {}});
            }
            continue;
        }
        // The text may itself hold semicolons.
        const qsizetype semicolon = line.indexOf(';');
        SnippetButton button;
        // Without a semicolon the index is -1 and left() returns the whole line, so the caption
        // stands alone and the text stays empty.
        button.caption = line.left(semicolon).trimmed();
        if (semicolon >= 0) {
            button.text = Unquoted(line.mid(semicolon + 1).trimmed());
            if (button.text.isEmpty()) {
                error(QString("'%1' has a ; but no text").arg(button.caption));
                continue;
            }
        }
        if (button.caption.isEmpty())
            error("a button needs a caption");
        else if (list.tabs.isEmpty() || list.tabs.last().boxes.isEmpty())
            error(QString("'%1' needs a group above it").arg(button.caption));
        else
            list.tabs.last().boxes.last().buttons.append(button);
    }
    return list;
}

SnippetList LoadSnippets()
{
    QFile file(SnippetsPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        SnippetList list;
        list.errors.append("cannot read " + file.fileName());
        return list;
    }
    return ParseSnippets(QString::fromUtf8(file.readAll()));
}

} // namespace DuDuzod
