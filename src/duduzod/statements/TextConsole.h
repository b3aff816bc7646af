#pragma once
// A console that keeps a run's output as plain text lines: CONSOLE lines
// and PRINT output, with INPUT answered from a list. Used where a program
// runs without a screen (program tests, benchmarks, other tests).

#include "duduzod/interpreter/IConsole.h"
#include "duduzod/values/QvColor.h"

#include <QStringList>

#include <functional>

namespace DuDuzod {

class TextConsole : public IConsole {
public:
    // Answers given to INPUT, first first; "" when they run out.
    QStringList Answers;
    QStringList Prompts;
    QStringList Keys;
    // Each CLS or PAPER as "CLS" or "PAPER" with the colours' names (#AARRGGBB).
    QStringList Clears;
    // When set, each finished line goes here instead of being kept, so a
    // long run's output costs no memory (the benchmark runner streams it).
    std::function<void(const QString&)> LineSink;

    // Every finished line, then the line still being printed, if any.
    QStringList Lines() const;
    QString Text() const { return Lines().join(QLatin1Char('\n')); }

    void ClsAsync(const QvColor& background, const QvColor& foreground, ClearType clearType) override;
    QString GetInputAsync(const Ruvududor::platform::CancellationToken& ct, const QString& prompt,
                          const QString& defaultValue) override;
    void Console(const QString& str) override;
    QString GetAt(int row, int col, int nchar) override;
    // Newline starts a new line, NoSpace appends, Tab pads to the next
    // multiple of 8 columns, At prints on a line of its own.
    void PrintAt(PrintSpaceType pst, const QString& str, int row, int col) override;
    QString Inkeys() override { return Keys.isEmpty() ? QString() : Keys.takeFirst(); }
    QvColor GetBackground() override { return storedBackground; }
    QvColor GetForeground() override { return storedForeground; }

private:
    void Flush();
    void Keep(const QString& text);
    QStringList lines;
    QString current;
    bool open = false;
    QvColor storedBackground{0};
    QvColor storedForeground{7};
};

} // namespace DuDuzod
