#include "duduzod/statements/TextConsole.h"

namespace DuDuzod {

QStringList TextConsole::Lines() const
{
    QStringList all = lines_;
    if (open_)
        all.append(current_.split(QLatin1Char('\n')));
    return all;
}

void TextConsole::Flush()
{
    if (open_)
        lines_.append(current_.split(QLatin1Char('\n')));
    current_.clear();
    open_ = false;
}

void TextConsole::ClsAsync(const QvColor& background, const QvColor& foreground, ClearType clearType)
{
    Clears.append(QStringLiteral("%1 %2 %3")
                      .arg(clearType == ClearType::Cls ? QStringLiteral("CLS") : QStringLiteral("PAPER"),
                           background.HexArgb(), foreground.HexArgb()));
    background_ = background;
    if (clearType == ClearType::Cls)
        foreground_ = foreground;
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
    lines_.append(str.split(QLatin1Char('\n')));
}

QString TextConsole::GetAt(int, int, int)
{
    return QString();
}

void TextConsole::PrintAt(PrintSpaceType pst, const QString& str, int, int)
{
    switch (pst) {
    case PrintSpaceType::NoSpace:
        current_ += str;
        open_ = true;
        return;
    case PrintSpaceType::Tab:
        if (open_) {
            const int column = static_cast<int>(current_.size() - current_.lastIndexOf(QLatin1Char('\n')) - 1);
            current_ += QString(8 - column % 8, QLatin1Char(' '));
        }
        current_ += str;
        open_ = true;
        return;
    default:
        Flush();
        current_ = str;
        open_ = true;
        return;
    }
}

} // namespace DuDuzod
