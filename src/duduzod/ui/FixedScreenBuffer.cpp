/*
 * Keeps a grid of characters and places printed text in it. Print works out a position from its
 * spacing rule and from LastRow and LastCol, scrolls until the row fits the shown size, and hands
 * the text to PrintAt. PrintAt writes the cells and moves LastRow and LastCol to the last
 * character written, which is where the next Print continues. Cls sets both to -1, the mark for a
 * screen with nothing printed yet.
 */
#include "duduzod/ui/FixedScreenBuffer.h"

#include <QStringList>
#include <algorithm>

namespace DuDuzod {

const std::array<ScreenData, 4>& ScreenList()
{
    static const std::array<ScreenData, 4> list = {{
        {ScreenType::XSMALL, 20, 10},
        {ScreenType::SMALL, 40, 12},
        {ScreenType::MEDIMUM, 60, 16},
        {ScreenType::LARGE, 80, 24},
    }};
    return list;
}

void FixedScreenBuffer::Cls()
{
    for (auto& row : buffer)
        row.fill(FillChars);
    LastRow = -1;
    LastCol = -1;
}

void FixedScreenBuffer::ClearLine(int row)
{
    if (row >= 0 && row < Rows)
        buffer[row].fill(FillChars);
}

void FixedScreenBuffer::Scroll(int rowStart, int rowEnd)
{
    rowStart = std::max(rowStart, 0);
    rowEnd = std::min(rowEnd, Rows - 1);
    // A range of one row or less has nothing to move up, so its first row is just blanked.
    if (rowStart >= rowEnd) {
        ClearLine(rowStart);
        return;
    }
    for (int r = rowStart; r < rowEnd; ++r)
        buffer[r] = buffer[r + 1];
    buffer[rowEnd].fill(FillChars);
}

void FixedScreenBuffer::PrintAt(const QString& strIn, int row, int col)
{
    if (row < 0 || row >= Rows)
        return;
    QString str = strIn;
    str.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    str.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QChar ch : str) {
        if (col < 0)
            continue; // a negative column prints nothing, not even after a line feed
        if (ch == QLatin1Char('\n')) {
            ++row;
            col = 0;
            if (row >= Rows)
                return;
            continue;
        }
        // Characters past the last column are dropped and LastCol stays at 79, so a following
        // NoSpace print starts on the next row.
        if (col < Cols) {
            buffer[row][col] = ch;
            LastRow = row;
            LastCol = col;
            ++col;
        }
    }
}

void FixedScreenBuffer::Print(PrintSpaceType pst, const QString& str, int row, int col)
{
    if (row != -1 || col != -1) {
        PrintAt(str, row, col);
        return;
    }
    row = pst == PrintSpaceType::Newline ? LastRow + 1 : LastRow;
    switch (pst) {
    case PrintSpaceType::NoSpace:
        col = LastCol + 1;
        break;
    case PrintSpaceType::Tab:
        // Goes to a multiple of 16 with at least one blank before it: after column 14 comes 16,
        // after column 15 comes 32.
        col = LastCol == -1 ? 0 : ((LastCol + 17) & ~0xF);
        break;
    default:
        col = 0;
        break;
    }
    if (col >= MaxCol) {
        ++row;
        col = 0;
    }
    if (row < 0)
        row = 0;
    // With MaxRow 24 and LastRow 23, a Newline print asks for row 24; one scroll frees row 23 and
    // the text goes there.
    while (row >= MaxRow) {
        Scroll(0, LastRow);
        --row;
    }
    if (!str.contains(QLatin1Char('\n')) && !str.contains(QLatin1Char('\r'))) {
        PrintAt(str, row, col);
        return;
    }
    // A text of several lines scrolls as each line needs the room, so no
    // line is lost below the screen.
    QString text = str;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            ++row;
            col = 0;
            if (lines[i].isEmpty())
                continue; // an empty line takes its row when a later line comes
            while (row >= MaxRow) {
                // Empty lines advance row but not LastRow, so the scroll reaches at least the last
                // shown row.
                Scroll(0, std::max(LastRow, MaxRow - 1));
                --row;
            }
        }
        PrintAt(lines[i], row, col);
    }
}

QString FixedScreenBuffer::GetAt(int row, int col, int nchar) const
{
    if (row < 0 || row >= Rows || col < 0 || col >= Cols || nchar < 1)
        return {};
    const int n = std::min(nchar, Cols - col);
    QString result(n, FillChars);
    for (int i = 0; i < n; ++i)
        result[i] = buffer[row][col + i];
    return result;
}

QString FixedScreenBuffer::ToString() const
{
    QString text;
    const int rows = std::clamp(MaxRow, 0, Rows);
    const int cols = std::clamp(MaxCol, 0, Cols);
    text.reserve(rows * (cols + 2));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            text.append(buffer[r][c]);
        text.append(QLatin1String("\r\n"));
    }
    return text;
}

} // namespace DuDuzod
