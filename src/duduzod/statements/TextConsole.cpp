/*
 * Gathers program output into finished lines plus one line still being printed. PrintAt builds
 * that line in `current`, and `open` tells an empty printed line from no line at all. Flush passes
 * it to Keep, which stores it or sends it to LineSink; until then only Lines() shows it.
 */
#include "duduzod/statements/TextConsole.h"

namespace DuDuzod {

QStringList TextConsole::Lines() const
{
    QStringList all = lines;
    if (open)
        all.append(current.split(QLatin1Char('\n')));
    return all;
}

void TextConsole::Keep(const QString& text)
{
    // Splitting gives at least one piece, so an empty text still counts as one blank line.
    const QStringList split = text.split(QLatin1Char('\n'));
    if (!LineSink) {
        lines.append(split);
        return;
    }
    for (const QString& line : split)
        LineSink(line);
}

void TextConsole::Flush()
{
    if (open)
        Keep(current);
    current.clear();
    open = false;
}

void TextConsole::ClsAsync(const QvColor& background, const QvColor& foreground, ClearType clearType)
{
    Clears.append(QStringLiteral("%1 %2 %3")
                      .arg(clearType == ClearType::Cls ? QStringLiteral("CLS") : QStringLiteral("PAPER"),
                           background.HexArgb(), foreground.HexArgb()));
    storedBackground = background;
    if (clearType == ClearType::Cls)
        storedForeground = foreground;
}

QString TextConsole::GetInputAsync(const Ruvududor::platform::CancellationToken&, const QString& prompt,
                                   const QString& defaultValue)
{
    Prompts.append(prompt);
    return Answers.isEmpty() ? defaultValue : Answers.takeFirst();
}

void TextConsole::Console(const QString& str)
{
    Flush();
    Keep(str);
}

QString TextConsole::GetAt(int, int, int)
{
    return QString();
}

void TextConsole::PrintAt(PrintSpaceType pst, const QString& str, int, int)
{
    switch (pst) {
    case PrintSpaceType::NoSpace:
        current += str;
        open = true;
        return;
    case PrintSpaceType::Tab:
        if (open) {
            // The column counts from the last line break: "ab\ncde" is at column 3 and gets 5
            // spaces; column 8 gets a full 8.
            const int column = static_cast<int>(current.size() - current.lastIndexOf(QLatin1Char('\n')) - 1);
            current += QString(8 - column % 8, QLatin1Char(' '));
        }
        current += str;
        open = true;
        return;
    // Newline and At both land here.
    default:
        Flush();
        current = str;
        open = true;
        return;
    }
}

} // namespace DuDuzod
