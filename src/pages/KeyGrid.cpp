/*
 * Turns the text description of a keyboard into a list of keys with places, captions and tags.
 * LoadKeyGrid reads the installed file and passes its text to ParseKeyGrid, which goes through it
 * line by line. A line that can't be read adds a message to Errors and the parse goes on, so a
 * caller has to look at Errors as well as Keys to know whether the grid is complete.
 */
#include "pages/KeyGrid.h"

#include "platform/InstalledAssets.h"

#include <QFile>
#include <QRegularExpression>

namespace Ruvududor {

QString KeyGridPath(const QString& keyboard)
{
    return InstalledAssetsFolder() + "/layouts/keyboards/" + keyboard + ".keys";
}

KeyGridLayout ParseKeyGrid(const QString& text)
{
    KeyGridLayout grid;
    const QStringList lines = text.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        // Trimming also removes the carriage return that a Windows line ending leaves behind.
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith("grid ")) {
            const QStringList f = line.split(' ', Qt::SkipEmptyParts);
            // The four parts include the word grid itself. A size that isn't a number becomes 0,
            // and the keys then set it.
            if (f.size() == 4) {
                grid.GridName = f[1];
                grid.Columns = f[2].toInt();
                grid.Rows = f[3].toInt();
            } else {
                grid.Errors.append(QString("line %1: grid needs a name, columns and rows").arg(n + 1));
            }
            continue;
        }
        const QStringList fields = line.split(';');
        if (fields.size() < 3) {
            grid.Errors.append(QString("line %1: a key needs a place, a caption and a tag").arg(n + 1));
            continue;
        }
        KeyLayout key;
        const QStringList place = fields[0].split(' ', Qt::SkipEmptyParts);
        // A place is row and column, with both spans or neither: "2 3" and "2 3 1 2" pass, "2 3 1"
        // is refused.
        bool ok = place.size() == 2 || place.size() == 4;
        QList<int> numbers;
        for (const QString& p : place) {
            bool isNumber = false;
            numbers.append(p.toInt(&isNumber));
            ok = ok && isNumber;
        }
        if (!ok) {
            grid.Errors.append(QString("line %1: unreadable place '%2'").arg(n + 1).arg(fields[0].trimmed()));
            continue;
        }
        key.Row = numbers[0];
        key.Col = numbers[1];
        if (numbers.size() == 4) {
            key.RowSpan = numbers[2];
            key.ColSpan = numbers[3];
        }
        key.Caption = fields[1].trimmed();
        key.Tag = fields[2].trimmed();
        if (fields.size() > 3) {
            // An unknown option is reported, but the key is still added.
            for (const QString& option : fields[3].split(' ', Qt::SkipEmptyParts)) {
                if (option.startsWith("on="))
                    key.Handler = option.mid(3);
                else if (option.startsWith("name="))
                    key.Name = option.mid(5);
                else if (option.startsWith("font="))
                    key.Font = option.mid(5);
                else if (option == "viewbox")
                    key.CaptionViewbox = true;
                else
                    grid.Errors.append(QString("line %1: unknown option '%2'").arg(n + 1).arg(option));
            }
        }
        if (fields.size() > 4)
            key.SpokenName = fields[4].trimmed();
        // The grid grows to hold each key: column 3 with a span of 2 needs at least 5 columns.
        grid.Columns = std::max(grid.Columns, key.Col + key.ColSpan);
        grid.Rows = std::max(grid.Rows, key.Row + key.RowSpan);
        grid.Keys.append(key);
    }
    return grid;
}

KeyGridLayout LoadKeyGrid(const QString& keyboard)
{
    QFile file(KeyGridPath(keyboard));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        KeyGridLayout grid;
        // An unreadable file gives a grid with no keys and this one error.
        grid.Errors.append("cannot read " + file.fileName());
        return grid;
    }
    return ParseKeyGrid(QString::fromUtf8(file.readAll()));
}

} // namespace Ruvududor
