#pragma once
// A console that writes into a text block and asks nothing of the user:
// the library screen compiles with one pointed at the error text under its
// editor, so the compiler's reports land there and not on the character
// screen. The block is any object's text property (a label's "text", a
// plain text edit's "plainText"); without one, or once it is gone, every
// write does nothing.
#include "duduzod/interpreter/IConsole.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

namespace DuDuzod {

class ConsoleAsTextblock : public IConsole {
public:
    explicit ConsoleAsTextblock(QObject* textBlock = nullptr, const char* textProperty = "text");

    QPointer<QObject> text;
    QByteArray property;

    // Lets the event loop run once, then empties the text; colours unused.
    void ClsAsync(const QvColor& background, const QvColor& foreground, ClearType clearType) override;
    // The default value at once: nothing is shown or read.
    QString GetInputAsync(const Ruvududor::platform::CancellationToken& ct, const QString& prompt,
                          const QString& defaultValue) override;
    // The line and a line feed.
    void Console(const QString& str) override;
    QString GetAt(int row, int col, int nchar) override;
    // The item after its separator: At " ", Newline "\n", NoSpace nothing,
    // Tab four spaces; Default prints nothing. Row and column unused.
    void PrintAt(PrintSpaceType pst, const QString& str, int row, int col) override;
    QString Inkeys() override;
    QvColor GetBackground() override;
    QvColor GetForeground() override;

    // The block's text ("" without one).
    QString Text() const;

private:
    void Append(const QString& str);
};

} // namespace DuDuzod
