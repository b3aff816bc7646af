#pragma once
// The characters of the character screen: always 25 rows of 80, of which
// the current size (MaxRow by MaxCol) is shown. Free of widgets so that
// the print rules can be checked on their own.
#include "duduzod/interpreter/PrintSpaceType.h"

#include <QChar>
#include <QString>
#include <array>

namespace DuDuzod {

enum class ScreenType { XSMALL = 0, SMALL = 1, MEDIMUM = 2, LARGE = 3 };

struct ScreenData {
    DuDuzod::ScreenType ScreenType;
    int NCols;
    int NRows;
};

// The four sizes, smallest first; a size is stored by its index.
const std::array<ScreenData, 4>& ScreenList();

class FixedScreenBuffer {
public:
    static constexpr int Rows = 25;
    static constexpr int Cols = 80;
    static constexpr QChar FillChars = QLatin1Char(' ');

    FixedScreenBuffer() { Cls(); }

    int LastRow = -1;
    int LastCol = -1;
    int MaxRow = 24;
    int MaxCol = 80;

    QChar At(int row, int col) const { return buffer[row][col]; }
    void Cls();
    void ClearLine(int row);
    // Rows rowStart+1 .. rowEnd move up one; rowEnd becomes blank.
    void Scroll(int rowStart, int rowEnd);
    // The buffer's own print: at (row, col), no wrapping, no scrolling.
    void PrintAt(const QString& str, int row, int col);
    // The screen's print: row and col both -1 continue after the last
    // character by the spacing rule; any other position prints there.
    void Print(PrintSpaceType pst, const QString& str, int row, int col);
    // nchar characters from (row, col), cut at the row's end; "" outside.
    QString GetAt(int row, int col, int nchar) const;
    // The shown part, each row ended by CR LF.
    QString ToString() const;

private:
    std::array<std::array<QChar, Cols>, Rows> buffer;
};

} // namespace DuDuzod
