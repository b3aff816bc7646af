// The statistics page: the time of one edit of a pasted column, through the
// page's text box (parse, statistics, box plot, comparison, regression),
// for 10,000 numbers and for 10,000 lines that are no numbers (each tried as
// a time span and a date before it is passed over).
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QStringList>

#include <algorithm>
#include <cstdio>

#include "pages/ColumnStatsControl.h"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Statistics::ColumnStatsControl page;
    page.Initialize(nullptr);
    page.resize(700, 1400);
    page.show();
    auto* box = page.findChild<QPlainTextEdit*>("uiData0");

    QStringList numbers, words, dateLike;
    for (int i = 0; i < 10000; ++i) {
        numbers << QString::number((i * 7919) % 10007 / 10.0);
        words << QStringLiteral("item %1 of the list").arg(i);
        dateLike << QStringLiteral("x%1/%2").arg(i % 12 + 1).arg(i % 28 + 1);
    }
    const struct {
        const char* name;
        QString text;
    } cases[] = {{"10,000 numbers", numbers.join('\n')},
                 {"10,000 words", words.join('\n')},
                 {"10,000 near-dates", dateLike.join('\n')}};
    for (const auto& c : cases) {
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            box->clear();
            QElapsedTimer t;
            t.start();
            box->setPlainText(c.text);
            best = std::min(best, t.nsecsElapsed() / 1e6);
        }
        std::printf("one edit, %-18s best of 5: %.1f ms\n", c.name, best);
    }
    return 0;
}
