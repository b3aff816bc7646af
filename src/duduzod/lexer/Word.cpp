/*
 * Makes words from a span's unread rest or a given text, leaving value and command at their
 * defaults, and formats numbers for display.
 */
#include "duduzod/lexer/Word.h"

#include "platform/NumberFormat.h"

namespace DuDuzod {

using Ruvududor::platform::Culture;
using Ruvududor::platform::NumberFormat;

Word::Word(const ROS& span, LexerTypes::SymbolType symbolType) : Text(span.ToString()), SymbolType(symbolType) {}

Word::Word(const QString& text, LexerTypes::SymbolType symbolType) : Text(text), SymbolType(symbolType) {}

QString Word::ToNiceString() const
{
    if (SymbolType != LexerTypes::SymbolType::Number)
        return Text;
    // Formats the stored Value, so the result can differ from Text.
    return NumberFormat::Format(Value, ValueNiceFormat, Culture::Current());
}

} // namespace DuDuzod
