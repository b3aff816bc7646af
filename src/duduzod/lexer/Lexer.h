#pragma once
#include "duduzod/lexer/LexerResult.h"
#include "duduzod/lexer/LexerTypes.h"
#include "duduzod/lexer/ROS.h"
#include "duduzod/lexer/Word.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

// Debug builds (and the sanitizer build) check that no kept read is used
// after the lexer moved on to another text.
#if !defined(NDEBUG) || defined(RVD_DEBUG_CHECKS)
#define RVD_LEXER_READ_CHECKS 1
#endif

namespace DuDuzod {

// The bottom of the language's front end: cuts program text into logical
// lines and reads one word at a time. It never fails on any input; a
// character it does not know becomes a one-character Unknown word.
class Lexer : public LexerTypes {
public:
    // The reads of one place of the kept text, by switch. A read with one
    // switch may answer for the other where the switch cannot matter.
    struct KeptRead {
        unsigned generation[2] = {0, 0}; // of the kept text, when made
        const LexerResultTuple* result[2] = {nullptr, nullptr};
        LexerResultTuple storage[2] = {LexerResultTuple(LexerStatus(LexerStatus::ResultType::Error)),
                                       LexerResultTuple(LexerStatus(LexerStatus::ResultType::Error))};
    };
    static constexpr int KeptChunkPlaces = 64;
    static constexpr int KeptChunks = 64; // places beyond are kept in a map

private:
    mutable unsigned readEpoch = 0;
    // The text last read and the reads made of it, by place: directly
    // indexed chunks for the places of ordinary lines. A read counts only
    // when it belongs to the current generation; reads never move once made.
    mutable QString keptText;
    mutable unsigned keptGeneration = 0;
    mutable std::array<std::unique_ptr<KeptRead[]>, KeptChunks> keptChunks;

    const LexerResultTuple* Kept(const ROS& input, LexerSwitches switches) const
    {
        const unsigned place = unsigned(input.CurrIndex);
        if (place >= unsigned(KeptChunkPlaces * KeptChunks) || input.Text.constData() != keptText.constData() ||
            input.Text.size() != keptText.size())
            return nullptr;
        const KeptRead* chunk = keptChunks[place / KeptChunkPlaces].get();
        if (!chunk)
            return nullptr;
        const KeptRead& read = chunk[place % KeptChunkPlaces];
        const int s = switches == LexerSwitches::PreferOperators ? 1 : 0;
        return read.generation[s] == keptGeneration ? read.result[s] : nullptr;
    }

public:
    using IsCharType = bool (*)(QChar);

    QHash<QString, Cmd> ReservedPrimaryWords;
    QHash<QString, Cmd> ReservedSecondaryWords;
    QHash<QString, Cmd> ReservedOperatorWords;
    QHash<QString, Cmd> ReservedCorvaneOperatorWords;

    Lexer();
    ~Lexer();
    // Copies share the tables and names, not the recent reads.
    Lexer(const Lexer& other);
    Lexer& operator=(const Lexer& other);

    // Names to be classified External (only the editor's lexer fills it).
    QStringList& Externals();
    const QStringList& Externals() const { return externals; }

    // Every word of a row, for colouring; after REM the rest is comment text.
    QList<Word> LexInput(const ROS& input) const;
    LexerResultTuple LexWord(const ROS& input, LexerSwitches switches = LexerSwitches::Normal) const;
    LexerResultTuple LexWordSkipWS(const ROS& input, LexerSwitches switches = LexerSwitches::Normal) const;
    // The same read without a copy. The reference stays valid until this
    // lexer reads from another text (or is assigned, or Externals changes).
    const LexerResultTuple& LexWordSkipWSRef(const ROS& input, LexerSwitches switches = LexerSwitches::Normal) const
    {
        if (const LexerResultTuple* kept = Kept(input, switches))
            return *kept;
        return ReadKept(input, switches);
    }

    // Counts the times the kept reads were let go (another text, a change of
    // Externals, an assignment): a reference kept from an earlier count is stale.
    unsigned ReadEpoch() const { return readEpoch; }
    // Ends the program: a kept reference was used after its text was let go.
    [[noreturn]] static void StaleRead();

    // The logical lines: (count of physical lines, text) pairs.
    static QList<QPair<int, QString>> SplitIntoLines(const QString& programText);
    // UTF-8 without byte-order mark; unpaired surrogates become "*".
    static QByteArray ConvertToUtfRobust(const QString& text);

    // Word readers; each gives nothing when the span does not start with its kind.
    static std::optional<Word> LexTemplate(IsCharType IsCharTemplateType, SymbolType SymbolTemplateType,
                                           const ROS& input);
    static std::optional<Word> LexWhitespace(const ROS& input);
    static std::optional<Word> LexNumber(const ROS& input);
    static std::optional<Word> LexIntegerStatic(const ROS& input);
    static std::optional<Word> LexInteger(const ROS& input) { return LexIntegerStatic(input); }
    static std::optional<Word> LexHexInteger(const ROS& input);
    static std::optional<Word> LexOperator(const ROS& input);
    static std::optional<Word> LexPunctuation(const ROS& input);
    static std::optional<Word> LexSurrogate(const ROS& input);
    static std::optional<Word> LexString(const ROS& input, bool failOnMalformedInput);
    static QString FixupStringEscapes(const QString& newstring, QChar matchingQuote);
    std::optional<Word> LexIdentiferEtc(const ROS& input) const;
    static std::optional<Word> LexNewLine(const ROS& input);
    static std::optional<Word> LexRestOfLine(const ROS& input);

    // Character and text tests.
    static bool IsWS(QChar c)
    {
        const char16_t u = c.unicode();
        return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\r' || IsCarriageReturnArrow(c);
    }
    static bool IsCarriageReturnArrow(QChar c)
    {
        const char16_t u = c.unicode();
        return u == 0x21B2 || u == 0x21B5 || u == 0x2936;
    }
    static bool IsFlagChar(QChar c)
    {
        const char16_t u = c.unicode();
        return u == 0x2690 || u == 0x2691 || u == 0x26F3 || u == 0x26FF;
    }
    static bool IsNumber(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || u == u'.' || u == 0x221E || IsMinusSign(c);
    }
    static bool IsMinusSign(QChar c)
    {
        const char16_t u = c.unicode();
        return u == u'-' || u == 0x2212 || u == 0x2013;
    }
    static bool IsNegative(QChar c) { return IsMinusSign(c); }
    static bool IsNewLine(QChar c) { return c == u'\n'; }
    static bool IsInteger(QChar c)
    {
        const char16_t u = c.unicode();
        return u >= u'0' && u <= u'9';
    }
    static bool IsHexInteger(QChar c);
    static bool IsHexIntegerPrefix(const ROS& span);
    static OperatorType IsOperator(QChar c);
    static bool IsPunctuation(QChar c);
    static bool IsStartQuote(QChar c);
    static bool IsGreek(QChar c) { return c.unicode() >= 0x0370 && c.unicode() <= 0x03FF; }
    static bool IsIdentifierStart(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || IsGreek(c);
    }
    static bool IsIdentifierRest(QChar c)
    {
        return IsIdentifierStart(c) || IsSubscriptLetter(c) || IsInteger(c) || c == u'$' || c == u'_';
    }
    static bool IsSubscriptLetter(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= 0x1D62 && u <= 0x1D65) || (u >= 0x2090 && u <= 0x2093) || (u >= 0x2095 && u <= 0x209C) ||
               u == 0x2C7C;
    }
    static bool IsHighSurrogate(QChar c) { return c.isHighSurrogate(); }
    static bool IsLowSurrogate(QChar c) { return c.isLowSurrogate(); }
    bool IsColor(const QString& text) const;

private:
    const LexerResultTuple& ReadKept(const ROS& input, LexerSwitches switches) const;
    // The read after blanks and flags, into out (its storage reused).
    void ReadSkippingWS(const ROS& input, LexerSwitches switches, LexerResultTuple& out) const;

    // A name at the start of length characters (the first starts a name):
    // its length, and the keyword it is or whether it is an external name.
    struct KeywordEntry;
    struct NameScan {
        int length = 0;
        const KeywordEntry* keyword = nullptr;
        bool external = false;
    };
    NameScan ScanName(const QChar* chars, int length) const;

    QStringList externals;

    // The parsers read the same place of a line again at every precedence
    // level, so the reads of the text last read are kept by place. The
    // lexer holds the text itself, so its storage cannot be reused by
    // another text while its reads are kept.
    struct FarReads;
    mutable std::unique_ptr<FarReads> keptFar;
    KeptRead& KeptAt(int place) const;
    KeptRead& KeptAtNew(int place) const;
    void ForgetReads() const;

    // The four keyword tables merged for one lookup without a copy of the
    // word; made again when a table has been changed, and shared by the
    // lexers of a thread made from the same tables (VAL makes one a call).
    struct KeywordTable;
    mutable std::shared_ptr<const KeywordTable> keywords;
    const KeywordTable& Keywords() const;
    const KeywordTable& RemadeKeywords() const;
};

} // namespace DuDuzod
