/*
 * Reads a solver page's description from the installed layouts and turns it into a SolverPageSpec.
 * LoadSolverRows fetches the text and ParseSolverRows goes through it line by line, adding page
 * texts and rows. A faulty line is reported in Errors and left out while parsing goes on, so
 * callers get whatever could be read and must look at Errors to learn what is missing.
 */
#include "pages/SolverPageRows.h"

#include "platform/InstalledAssets.h"

#include <QFile>

namespace Ruvududor {

namespace {

// A letter first, then letters, digits or underscores: x_1 passes, 1x and _x do not. The name
// becomes part of widget object names.
bool IsVariableName(const QString& s)
{
    if (s.isEmpty() || !s[0].isLetter())
        return false;
    for (QChar c : s)
        if (!c.isLetterOrNumber() && c != '_')
            return false;
    return true;
}

} // namespace

QString SolverRowsPath(const QString& className)
{
    return InstalledAssetsFolder() + "/layouts/solvers/" + className + ".rows";
}

SolverPageSpec ParseSolverRows(const QString& text)
{
    SolverPageSpec spec;
    QString pendingSection;
    const QStringList lines = text.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QStringList fields = line.split(';');
        for (QString& f : fields)
            f = f.trimmed();
        const QString& head = fields[0];
        // Counts from one, as a text editor does; blank and comment lines are included in the
        // count.
        auto error = [&](const QString& what) { spec.Errors.append(QString("line %1: %2").arg(n + 1).arg(what)); };

        if (head == "title" || head == "top" || head == "bottom" || head == "section") {
            if (fields.size() < 2 || fields[1].isEmpty()) {
                error(head + " needs a text");
                continue;
            }
            // A help text may itself hold semicolons.
            const QString value = fields.mid(1).join("; ");
            if (head == "title")
                spec.Title = value;
            else if (head == "top")
                spec.Top.append(value);
            else if (head == "bottom")
                spec.Bottom.append(value);
            else
                pendingSection = value;
            continue;
        }

        if (fields.size() < 4) {
            error("a row needs a variable, a caption, a unit and pair or -");
            continue;
        }
        SolverRowSpec row;
        row.Variable = head;
        row.Caption = fields[1];
        row.Unit = fields[2];
        if (!IsVariableName(row.Variable)) {
            error(QString("'%1' is no variable name").arg(row.Variable));
            continue;
        }
        if (fields[3] == "pair")
            row.Pair = true;
        else if (fields[3] != "-") {
            error(QString("expected pair or -, found '%1'").arg(fields[3]));
            continue;
        }
        bool ok = true;
        if (fields.size() > 4) {
            // Further fields are joined again, so options may be separated by semicolons as well
            // as spaces. An item's caption therefore cannot contain a space: the rest would be
            // read as another option.
            for (const QString& option : fields.mid(4).join(' ').split(' ', Qt::SkipEmptyParts)) {
                if (option == "readonly") {
                    row.ReadOnly = true;
                } else if (option == "start") {
                    row.Start = true;
                } else if (option == "wide") {
                    row.Wide = true;
                } else if (option.startsWith("items=")) {
                    const QStringList items = option.mid(6).split('|', Qt::SkipEmptyParts);
                    for (QString item : items) {
                        const bool selected = item.endsWith('*');
                        if (selected)
                            item.chop(1);
                        // Splitting at the last colon lets a caption contain colons: a:b:3 gives
                        // a:b and 3. An empty caption or value is refused.
                        const int colon = item.lastIndexOf(':');
                        if (colon <= 0 || colon == item.size() - 1) {
                            error(QString("combo item '%1' needs a caption:value").arg(item));
                            ok = false;
                            break;
                        }
                        // The size before appending is this item's index, so A:1|B:2* selects 1.
                        // With several stars the last one counts.
                        if (selected)
                            row.Selected = row.Items.size();
                        row.Items.append({item.left(colon), item.mid(colon + 1)});
                    }
                    if (items.isEmpty()) {
                        error("items= needs at least one item");
                        ok = false;
                    }
                } else {
                    error(QString("unknown option '%1'").arg(option));
                    ok = false;
                }
            }
        }
        if (ok && row.Wide && (row.Pair || !row.Unit.isEmpty())) {
            error("a wide box takes the room of the unit and the buttons: it can have neither");
            ok = false;
        }
        if (!ok)
            continue;
        // The first row of a variable stays and later ones are refused, since two would give their
        // widgets the same names.
        for (const SolverRowSpec& other : spec.Rows)
            if (other.Variable == row.Variable)
                ok = false;
        if (!ok) {
            error(QString("'%1' has a row already").arg(row.Variable));
            continue;
        }
        // The heading goes to the next accepted row. A refused row leaves it pending, and a second
        // section line before any row replaces it.
        row.Section = pendingSection;
        pendingSection.clear();
        spec.Rows.append(row);
    }
    return spec;
}

SolverPageSpec LoadSolverRows(const QString& className)
{
    QFile file(SolverRowsPath(className));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        SolverPageSpec spec;
        // The failure is returned as an error in an otherwise empty description, so the page can
        // still be built and show it.
        spec.Errors.append("cannot read " + file.fileName());
        return spec;
    }
    return ParseSolverRows(QString::fromUtf8(file.readAll()));
}

} // namespace Ruvududor
