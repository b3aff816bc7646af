#pragma once
#include "duduzod/lexer/Lexer.h"

#include <QLatin1String>
#include <QString>

namespace DuDuzod::ParserWords {

// The next word and the span after it, as kept by the lexer: valid while
// the parse reads from the same text. The lexer never fails on real input;
// should it, the word is an empty blank (ok is false), which ends every loop.
struct Next {
    const Word* w;
    const ROS* a;
    bool ok = true;
#ifdef RVD_LEXER_READ_CHECKS
    const Lexer* lexer = nullptr;
    unsigned epoch = 0;
    void Check() const
    {
        if (lexer && lexer->ReadEpoch() != epoch)
            Lexer::StaleRead();
    }
#else
    void Check() const {}
#endif
    const Word& word() const
    {
        Check();
        return *w;
    }
    const ROS& after() const
    {
        Check();
        return *a;
    }
};

inline const Word& EmptyBlank()
{
    static const Word empty(QStringLiteral(""), Lexer::SymbolType::WS);
    return empty;
}

inline Next Read(const Lexer& lexer, const ROS& span, Lexer::LexerSwitches switches = Lexer::LexerSwitches::Normal)
{
    const LexerResultTuple& r = lexer.LexWordSkipWSRef(span, switches);
    if (!r.IsSuccess()) [[unlikely]]
        return Next{&EmptyBlank(), &span, false};
    Next next{&*r.Word, &*r.RemainingSpan, true};
#ifdef RVD_LEXER_READ_CHECKS
    next.lexer = &lexer;
    next.epoch = lexer.ReadEpoch();
#endif
    return next;
}

// Exact comparison of a word's text with a short ASCII text.
inline bool TextIs(const QString& text, const char* ascii)
{
    const QChar* chars = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; ascii[i] != '\0'; ++i)
        if (i >= n || chars[i].unicode() != char16_t(static_cast<unsigned char>(ascii[i])))
            return false;
    return i == n;
}

inline bool IsPunctuation(const Word& word, const char* text)
{
    return word.SymbolType == Lexer::SymbolType::Punctuation && TextIs(word.Text, text);
}

} // namespace DuDuzod::ParserWords
