#pragma once
#include "duduzod/lexer/Lexer.h"

#include <QLatin1String>
#include <QString>

namespace DuDuzod::ParserWords {

// The next word and the span after it, as kept by the lexer: valid while
// the parse reads from the same text. The lexer never fails on real input;
// should it, the word is an empty blank (ok is false), which ends every loop.
struct Next
{
    const Word* w;
    const ROS* a;
    bool ok = true;
    const Word& word() const { return *w; }
    const ROS& after() const { return *a; }
};

inline const Word& EmptyBlank()
{
    static const Word empty(QStringLiteral(""), Lexer::SymbolType::WS);
    return empty;
}

inline Next Read(const Lexer& lexer, const ROS& span, Lexer::LexerSwitches switches = Lexer::LexerSwitches::Normal)
{
    const LexerResultTuple& r = lexer.LexWordSkipWSRef(span, switches);
    if (!r.IsSuccess())
        return {&EmptyBlank(), &span, false};
    return {&*r.Word, &*r.RemainingSpan, true};
}

inline bool IsPunctuation(const Word& word, const char* text)
{
    return word.SymbolType == Lexer::SymbolType::Punctuation && word.Text == QLatin1String(text);
}

} // namespace DuDuzod::ParserWords
