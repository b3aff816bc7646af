#pragma once
#include "duduzod/lexer/LexerTypes.h"
#include "duduzod/lexer/ROS.h"

#include <QString>

namespace DuDuzod {

// One word (token) read from a span.
class Word {
public:
    int TextLengthOffset = 0; // blanks and flags skipped before the word by LexWordSkipWS
    QString Text;             // as written in the source (a string with its quotes)
    LexerTypes::SymbolType SymbolType = LexerTypes::SymbolType::Unknown;
    LexerTypes::OperatorType OperatorType = LexerTypes::OperatorType::NotOperator;
    LexerTypes::Cmd Cmd = LexerTypes::Cmd::NotCommand;
    double Value = 0;
    QString StringValue = QStringLiteral("");
    QString ValueNiceFormat = QStringLiteral("F2"); // "F0", "F2" or "E2"

    Word() = default;
    // The text is the span's whole rest; callers slice first.
    Word(const ROS& span, LexerTypes::SymbolType symbolType);
    Word(const QString& text, LexerTypes::SymbolType symbolType);

    bool IsWS() const { return SymbolType == LexerTypes::SymbolType::WS || SymbolType == LexerTypes::SymbolType::Flag; }

    QString ToString() const { return Text; }
    // A number word shows its value in its display format, any other word its text.
    QString ToNiceString() const;
    // Exact, case-sensitive comparison with the word's text.
    bool Matches(const QString& value) const { return value == Text; }
};

} // namespace DuDuzod
