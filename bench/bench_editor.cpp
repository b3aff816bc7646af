// The program editor: loading a long program, and a key typed in its middle
// until the window has repainted.
#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/editor/SyntaxHighlightEditorDuDuzodAdapter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Row i, counted from 0, takes shape i modulo 10 and has its own number put in for %1: row 2
// becomes "    x2 = (a + 2.5) * b ^ 2 - Math.Sqrt(2)". Plain replace suits shapes without a
// placeholder, such as NEXT i, where QString::arg would warn about a missing one. It changes the
// text in place, hence the copy of the shape.
QString GeneratedProgram(int rows)
{
    const QStringList shapes = {
        QStringLiteral("REM step %1 of the sums"),
        QStringLiteral("FUNCTION f%1(a, b)"),
        QStringLiteral("    x%1 = (a + %1.5) * b ^ 2 - Math.Sqrt(%1)"),
        QStringLiteral("    PRINT \"row %1\", x%1; Calculator.Value"),
        QStringLiteral("    IF x%1 > 100 THEN x%1 = 0"),
        QStringLiteral("    FOR i = 1 TO %1 STEP 2"),
        QStringLiteral("        s$ = s$ + CHR$(64 + i)"),
        QStringLiteral("    NEXT i"),
        QStringLiteral("RETURN x%1"),
        QStringLiteral("%1 DATA 1, 2, 3, \"four\""),
    };
    QString text;
    for (int i = 0; i < rows; ++i)
        text +=
            QString(shapes.at(i % shapes.size())).replace(QStringLiteral("%1"), QString::number(i)) + QLatin1Char('\n');
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform name when QApplication is built, so this has to come first. A value
    // set by the caller wins, which allows a run on a real screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DuDuzod::Edit::LanguageEditor editor;
    DuDuzod::Edit::SyntaxHighlightEditorDuDuzodAdapter adapter(&editor, QStringLiteral("Edit"));
    editor.resize(800, 600);
    editor.show();
    // Deals with the events of showing the empty window now, so they don't fall into the first
    // timed load.
    QCoreApplication::processEvents();

    const int rows = 5000;
    const QString program = GeneratedProgram(rows);
    std::vector<double> loads;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        adapter.SetText(program);
        // Unlike update(), repaint() paints before it returns, so the timer covers the painting
        // too.
        editor.viewport()->repaint();
        loads.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(loads.begin(), loads.end());
    std::printf("%-44s %6d rows  median %8.2f ms  max %8.2f ms  (target <= 500 ms)\n", "SetText + first paint", rows,
                loads[loads.size() / 2], loads.back());

    // Rows are counted from 1 here and from 0 in ProgramLines, so row 2500 is the entry at 2499
    // used further down.
    editor.GotoRequested(QStringLiteral("2500"), DuDuzod::Edit::LanguageEditor::GotoType::Line);
    editor.viewport()->repaint();
    std::vector<double> keys;
    for (int i = 0; i < 200; ++i) {
        // Even rounds type an x and odd ones press Backspace, so the 200 keys are 100 pairs that
        // leave the row as long as it was.
        const bool type = i % 2 == 0;
        QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_X : Qt::Key_Backspace, Qt::NoModifier,
                        type ? QStringLiteral("x") : QString());
        QElapsedTimer t;
        t.start();
        QCoreApplication::sendEvent(&editor, &press);
        editor.viewport()->repaint();
        keys.push_back(t.nsecsElapsed() / 1e6);
    }
    // With 200 sorted times the median is read at index 100 and p99 at index 198, the second
    // slowest key.
    std::sort(keys.begin(), keys.end());
    std::printf("%-44s %6d keys  median %8.3f ms  p99 %8.3f ms  max %8.3f ms  (target <= 16 ms)\n",
                "key in row 2500 to end of repaint", int(keys.size()), keys[keys.size() / 2],
                keys[keys.size() * 99 / 100], keys.back());
    // F3 through every row after 2500 without a hit: the longest search.
    editor.FindRequested(editor.ProgramLines.at(2499).get(), QStringLiteral("Zebra"),
                         DuDuzod::Edit::FindDirection::Forward);
    std::vector<double> finds;
    // The search text was handed over before this loop, so the times cover the repeated search and
    // its repaint, not the first request.
    for (int i = 0; i < 10; ++i) {
        QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        QElapsedTimer t;
        t.start();
        QCoreApplication::sendEvent(&editor, &f3);
        editor.viewport()->repaint();
        finds.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(finds.begin(), finds.end());
    std::printf("%-44s %6d rows  median %8.2f ms  max %8.2f ms\n", "F3 finding nothing from row 2500", rows - 2500,
                finds[finds.size() / 2], finds.back());
    // Shows whether the key pairs cancelled out: row 2500 was generated with i = 2499, which picks
    // the last shape, "2499 DATA 1, 2, 3, "four"".
    std::printf("row 2500 after the keys: %s\n", qPrintable(editor.ProgramLines.at(2499)->AsSimpleText()));
    return 0;
}
