/*
 * Gives a program line back as text, and folds typographic minus and multiplication signs into
 * ASCII operators without touching any line's state.
 */
#include "duduzod/interpreter/FullStatement.h"

namespace DuDuzod {

QString FullStatement::ToString() const
{
    // A line without a statement still prints its label: "10" gives "10 ", trailing space
    // included.
    const QString text = Statement ? Statement->ToString() : QString();
    if (LineNumber.isEmpty())
        return text;
    return LineNumber + QLatin1Char(' ') + text;
}

QString FullStatement::ReplaceMinus(const QString& text)
{
    // replace edits in place, hence the copy; one character replaces one, so positions in the text
    // stay valid.
    QString result = text;
    result.replace(QChar(0x2212), QLatin1Char('-')).replace(QChar(0x2013), QLatin1Char('-'));
    return result;
}

QString FullStatement::ReplaceMultiply(const QString& text)
{
    QString result = text;
    result.replace(QChar(0x00D7), QLatin1Char('*'))
        .replace(QChar(0x22C5), QLatin1Char('*'))
        .replace(QChar(0x00B7), QLatin1Char('*'));
    return result;
}

} // namespace DuDuzod
