/*
 * Turns console output into edits of one text property of a QObject. A write reads the whole text,
 * adds to its end and sets it back, so the text in the object is the sole copy. The object is held
 * by a QPointer, which turns null when the object is destroyed; Text, Append and ClsAsync test it
 * before use. The reading calls give fixed answers.
 */
#include "duduzod/library/ConsoleAsTextblock.h"

#include "duduzod/values/QvColor.h"
#include "platform/Wait.h"

#include <QVariant>

namespace DuDuzod {

ConsoleAsTextblock::ConsoleAsTextblock(QObject* textBlock, const char* textProperty)
    : text(textBlock), property(textProperty)
{}

QString ConsoleAsTextblock::Text() const
{
    return text ? text->property(property.constData()).toString() : QString();
}

void ConsoleAsTextblock::Append(const QString& str)
{
    if (text)
        text->setProperty(property.constData(), Text() + str);
}

void ConsoleAsTextblock::ClsAsync(const QvColor&, const QvColor&, ClearType)
{
    Ruvududor::platform::Wait(0);
    // The block may have gone while the loop ran.
    if (text)
        text->setProperty(property.constData(), QString());
}

QString ConsoleAsTextblock::GetInputAsync(const Ruvududor::platform::CancellationToken&, const QString&,
                                          const QString& defaultValue)
{
    return defaultValue;
}

// The line feed follows the text here but precedes it in PrintAt's Newline: Console("A") and then
// a Newline item "B" leave an empty line between the two.
void ConsoleAsTextblock::Console(const QString& str)
{
    Append(str + QLatin1Char('\n'));
}

QString ConsoleAsTextblock::GetAt(int, int, int)
{
    return QString();
}

void ConsoleAsTextblock::PrintAt(PrintSpaceType pst, const QString& str, int, int)
{
    switch (pst) {
    case PrintSpaceType::Default:
        return;
    case PrintSpaceType::At:
        Append(QLatin1Char(' ') + str);
        return;
    case PrintSpaceType::Newline:
        Append(QLatin1Char('\n') + str);
        return;
    case PrintSpaceType::NoSpace:
        Append(str);
        return;
    case PrintSpaceType::Tab:
        Append(QStringLiteral("    ") + str);
        return;
    }
}

QString ConsoleAsTextblock::Inkeys()
{
    return QString();
}

QvColor ConsoleAsTextblock::GetBackground()
{
    return QvColor();
}

QvColor ConsoleAsTextblock::GetForeground()
{
    return QvColor();
}

} // namespace DuDuzod
