// The background pattern: cells, text runs, alpha and recolouring.
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

#include "shell/Background.h"

using namespace Ruvududor;

namespace {
// Takes the labels directly under the grid, which are the pattern's cells, and leaves out any
// nested deeper.
QList<QLabel*> Cells(QWidget& grid)
{
    return grid.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
}
} // namespace

TEST(BackgroundPattern, RedrawFillsRowsTimesColumnsWithEveryPart)
{
    struct Case {
        QString text;
        double rows, cols;
        int cells;
        QString cellText;
    };
    // Each "|" becomes a line break, and an empty part stays as a blank line. The cell count is
    // rows times columns: 2 by 3 gives 6, 0 rows give none, and 2.5 rows by 1 column give 3
    // because a started row counts.
    const Case cases[] = {
        {"12|34", 2, 3, 6, "12\n34"}, {"", 2, 2, 4, ""},     {"a||b", 1, 1, 1, "a\n\nb"},
        {"x", 0, 5, 0, ""},           {"x", 2.5, 1, 3, "x"},
    };
    for (const Case& c : cases) {
        Background b;
        QWidget grid;
        b.SetBackgroundText(c.text);
        b.SetNumberOfRows(c.rows);
        b.SetNumberOfCols(c.cols);
        b.Redraw(&grid);
        const auto cells = Cells(grid);
        ASSERT_EQ(cells.size(), c.cells) << c.text.toStdString();
        for (QLabel* cell : cells) {
            EXPECT_EQ(cell->text(), c.cellText);
            // Plain text keeps Qt from reading a pattern with markup characters as rich text.
            EXPECT_EQ(cell->textFormat(), Qt::PlainText);
        }
    }
}

TEST(BackgroundPattern, AlphaComesFromTheOpacityAndRecolourKeepsTheColoursOwn)
{
    Background b;
    QWidget grid;
    b.SetNumberOfRows(1);
    b.SetNumberOfCols(2);
    b.RedrawColor(); // no grid known yet: nothing
    // The opacity is cut to one byte for the alpha: 300 - 256 = 44.
    b.SetNumberOpacity(300);
    b.Redraw(&grid);
    EXPECT_EQ(b.TextColor().alpha(), 44);
    EXPECT_EQ(Cells(grid).first()->palette().color(QPalette::WindowText).alpha(), 44);

    b.SetTextColor(QColor(10, 20, 30, 200));
    b.RedrawColor();
    for (QLabel* cell : Cells(grid))
        EXPECT_EQ(cell->palette().color(QPalette::WindowText), QColor(10, 20, 30, 200));
    b.Redraw(); // the remembered grid; alpha from the opacity again
    // Two cells, not four: a redraw replaces the old cells.
    EXPECT_EQ(Cells(grid).size(), 2);
    EXPECT_EQ(Cells(grid).first()->palette().color(QPalette::WindowText).alpha(), 44);
}

TEST(BackgroundPattern, SettersNotifyOnlyChangesAndNeverRedraw)
{
    Background b;
    QWidget grid;
    b.Redraw(&grid);
    const int drawn = Cells(grid).size();
    EXPECT_EQ(drawn, 200);
    QSignalSpy spy(&b, &Background::PropertyChanged);
    // These three calls set the values already held, so no signal may come.
    b.SetNumberOfCols(20);
    b.SetBackgroundText(Background::VolumeText);
    b.SetTextColor(b.TextColor());
    EXPECT_EQ(spy.count(), 0);
    b.SetNumberOfCols(3);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "NumberOfCols");
    // The new column count waits for the next Redraw, so the 200 cells drawn before are still
    // there.
    EXPECT_EQ(Cells(grid).size(), drawn);
}
