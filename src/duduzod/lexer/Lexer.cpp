/*
 * Cuts program text into words. SplitIntoLines joins continued lines, LexWord picks a reader by
 * the first character of a span, and the length of the word's text tells where the next one
 * starts. ReadKept remembers the reads of one text by place and switch; it fills gaps through
 * ReadSkippingWS, which reads names, punctuation and plain operators in place and leaves the rest
 * to LexWord, so both must agree on every word. Names are looked up in a hash table made from the
 * four reserved word tables and remade when one of them changes.
 */
#include "duduzod/lexer/Lexer.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace DuDuzod {

namespace {

// The flag emoji outside the basic plane that a word of kind Flag may be.
bool IsFlagCodePoint(char32_t code)
{
    switch (code) {
    case 0x1F3C1:
    case 0x1F6A9:
    case 0x1F3F4:
    case 0x1F38C:
    case 0x1F4EA:
    case 0x1F4EC:
    case 0x1F4EB:
    case 0x1F3F3:
    case 0x1F4ED:
        return true;
    default:
        return false;
    }
}

using ST = LexerTypes::SymbolType;
using OT = LexerTypes::OperatorType;
using C = LexerTypes::Cmd;

// One-character texts of the ASCII range over static characters: most
// operators and punctuation are one character, and a word's text then needs
// no storage nor counting of its users.
QString AsciiText(char16_t c)
{
    // Filled at compile time, so that the texts made from it need no set-up and can point into it
    // for the whole run.
    static constexpr auto chars = [] {
        std::array<char16_t, 128> all{};
        for (int i = 0; i < 128; ++i)
            all[std::size_t(i)] = char16_t(i);
        return all;
    }();
    // A null header marks the characters as not owned: copies count nothing, and a write to the
    // text first makes its own storage, so the const_cast does not let the table change. The
    // character is followed by the next table entry rather than a zero, so readers must go by the
    // size. c must be below 128.
    return QString(QStringPrivate(nullptr, const_cast<char16_t*>(chars.data() + c), 1));
}

// from is an index into the whole text, not into a span. A single ASCII character comes from the
// static table; anything else goes through mid.
QString TakeAt(const QString& text, int from, int count)
{
    if (count == 1 && from < text.size()) {
        const char16_t c = text.at(from).unicode();
        if (c < 128)
            return AsciiText(c);
    }
    return text.mid(from, count);
}

QString Take(const ROS& span, int count)
{
    return TakeAt(span.Text, span.CurrIndex, count);
}

// The words are literals: a word read copies its text without counting users.
const QHash<QString, C>& PrimaryTable()
{
    // Each QHash shares its data when copied, so lexers whose tables were not changed point at the
    // same data. KeywordTable::MadeFrom relies on this.
    static const QHash<QString, C> table = {
        {QStringLiteral("ASSERT"), C::ASSERT},
        {QStringLiteral("BEEP"), C::BEEP},
        {QStringLiteral("CALL"), C::CALL},
        {QStringLiteral("CLS"), C::CLS},
        {QStringLiteral("CONSOLE"), C::CONSOLE},
        {QStringLiteral("DATA"), C::DATA},
        {QStringLiteral("DIM"), C::DIM},
        {QStringLiteral("DUMP"), C::DUMP},
        {QStringLiteral("ELSE"), C::ELSE},
        {QStringLiteral("END"), C::END},
        {QStringLiteral("FOR"), C::FOR},
        {QStringLiteral("FOREVER"), C::FOREVER},
        {QStringLiteral("FUNCTION"), C::FUNCTION},
        {QStringLiteral("GLOBAL"), C::GLOBAL},
        {QStringLiteral("GOSUB"), C::GOSUB},
        {QStringLiteral("GOTO"), C::GOTO},
        {QStringLiteral("IF"), C::IF},
        {QStringLiteral("IMPORT"), C::IMPORT},
        {QStringLiteral("INPUT"), C::INPUT},
        {QStringLiteral("LET"), C::LET},
        {QStringLiteral("NEXT"), C::NEXT},
        {QStringLiteral("PAPER"), C::PAPER},
        {QStringLiteral("PAUSE"), C::PAUSE},
        {QStringLiteral("PLAY"), C::PLAY},
        {QStringLiteral("PRINT"), C::PRINT},
        {QStringLiteral("RAND"), C::RAND},
        {QStringLiteral("READ"), C::READ},
        {QStringLiteral("RESTORE"), C::RESTORE},
        {QStringLiteral("RETURN"), C::RETURN},
        {QStringLiteral("REM"), C::REM},
        {QStringLiteral("SPEAK"), C::SPEAK},
        {QStringLiteral("STOP"), C::STOP},
    };
    return table;
}

const QHash<QString, C>& SecondaryTable()
{
    static const QHash<QString, C> table = {
        {QStringLiteral("AT"), C::AT},         {QStringLiteral("DEFAULT"), C::DEFAULT},
        {QStringLiteral("FROM"), C::FROM},     {QStringLiteral("FUNCTIONS"), C::FUNCTIONS},
        {QStringLiteral("LIST"), C::LIST},     {QStringLiteral("ONNOTE"), C::ONNOTE},
        {QStringLiteral("PROMPT"), C::PROMPT}, {QStringLiteral("SILENT"), C::SILENT},
        {QStringLiteral("STEP"), C::STEP},     {QStringLiteral("THEN"), C::THEN},
        {QStringLiteral("TO"), C::TO},         {QStringLiteral("VOICE"), C::VOICE},
        {QStringLiteral("VOICES"), C::VOICES}, {QStringLiteral("WAIT"), C::WAIT},
    };
    return table;
}

const QHash<QString, C>& OperatorTable()
{
    static const QHash<QString, C> table = {
        {QStringLiteral("AND"), C::AND}, {QStringLiteral("NOT"), C::NOT}, {QStringLiteral("OR"), C::OR}};
    return table;
}

const QHash<QString, C>& CorvaneTable()
{
    // The keys are the words as the program writes them, so STR and CHR stand here with their "$".
    static const QHash<QString, C> table = {{QStringLiteral("CHR$"), C::CHR},
                                            {QStringLiteral("CODE"), C::CODE},
                                            {QStringLiteral("LEN"), C::LEN},
                                            {QStringLiteral("STR$"), C::STR}};
    return table;
}

// Number text is always read with a point as decimal separator, whatever
// the process locale says.
double ReadInvariantDouble(const QString& text)
{
    // Made once and kept for the life of the process. Should it fail, plain strtod is used, which
    // follows the process locale.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray bytes = text.toLatin1();
    char* end = nullptr;
    const double value = cLocale ? strtod_l(bytes.constData(), &end, cLocale) : std::strtod(bytes.constData(), &end);
    // The text must be a number from start to end: no digits at all, or anything left behind them,
    // gives 0.
    if (end == bytes.constData() || (end && *end != '\0'))
        return 0;
    return value; // beyond the range of a double: plus or minus infinity
}

template <typename Test>
int RunLength(const ROS& input, int from, Test test)
{
    // from and the result are relative to the start of the span. The result is a count, not an end
    // position, so callers add it to from.
    const QChar* chars = input.Text.constData() + input.CurrIndex;
    const int n = input.Length();
    int i = from;
    while (i < n && test(chars[i]))
        ++i;
    return i - from;
}

bool IsBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v';
}

} // namespace

// The four tables start as shared copies of the static ones, so lexers made this way can use the
// same KeywordTable until one of them changes a word.
Lexer::Lexer()
    : ReservedPrimaryWords(PrimaryTable()), ReservedSecondaryWords(SecondaryTable()),
      ReservedOperatorWords(OperatorTable()), ReservedCorvaneOperatorWords(CorvaneTable())
{}

// Places beyond the directly indexed chunks (long continued lines).
struct Lexer::FarReads {
    // An unordered_map keeps its elements where they are when it grows, so a read handed out by
    // reference stays valid while more places are added.
    std::unordered_map<int, KeptRead> places;
};

inline Lexer::KeptRead& Lexer::KeptAt(int place) const
{
    // The cast to unsigned turns a negative place into a huge one, so a single compare checks both
    // ends of the range.
    if (unsigned(place) < unsigned(KeptChunkPlaces * KeptChunks)) [[likely]] {
        if (KeptRead* chunk = keptChunks[std::size_t(place / KeptChunkPlaces)].get()) [[likely]]
            return chunk[place % KeptChunkPlaces];
    }
    return KeptAtNew(place);
}

// The slow way of KeptAt: it makes the chunk of a place on first use, so a short text pays for few
// chunks, and sends places beyond the chunks to the map.
Lexer::KeptRead& Lexer::KeptAtNew(int place) const
{
    if (place >= 0 && place < KeptChunkPlaces * KeptChunks) {
        std::unique_ptr<KeptRead[]>& chunk = keptChunks[std::size_t(place / KeptChunkPlaces)];
        if (!chunk)
            chunk = std::make_unique<KeptRead[]>(KeptChunkPlaces);
        return chunk[place % KeptChunkPlaces];
    }
    if (!keptFar)
        keptFar = std::make_unique<FarReads>();
    return keptFar->places[place];
}

struct Lexer::KeywordEntry {
    QString text;
    SymbolType symbolType;
    OperatorType operatorType;
    Cmd cmd;
};

// The four reserved word tables merged into one for lookup. It is not changed once made; when a
// lexer's tables differ, a new one takes its place.
struct Lexer::KeywordTable {
    using Entry = KeywordEntry;
    // Copies of the tables it was made from, to notice a change.
    QHash<QString, Cmd> primary, secondary, operators, corvane;
    std::vector<Entry> entries;
    // Open addressing over a few letters of the word: a handful of compares
    // where a general hash would read every character.
    std::size_t placeCount = 256; // a power of two, at least four places a word: probes stay short and end
    // A place holds its word's length and characters, so that most probes
    // end without reading the entry.
    struct Place {
        int entry = -1;
        int length = 0;
        const char16_t* chars = nullptr;
    };
    std::vector<Place> places;
    bool onlyPlainWords = true; // every word upper-case letters and "$"

    // Mixes the length with the first, middle and last character, so length must be at least 1.
    // For "IF" that is 2*131 + 73*31 + 70*7 + 70 = 3085, and with 256 places the mask leaves 13.
    // The mask works as a remainder only because placeCount is a power of two.
    std::size_t Hash(const char16_t* text, std::size_t length) const
    {
        return (length * 131 + std::size_t(text[0]) * 31 + std::size_t(text[length / 2]) * 7 +
                std::size_t(text[length - 1])) &
               (placeCount - 1);
    }

    bool MadeFrom(const Lexer& lexer) const
    {
        // Compares data pointers, not words, which is cheap enough for each name read. It notices
        // every change because the copies held here keep the old data in use, so a write to the
        // lexer's table must move that table to new data.
        return primary.isSharedWith(lexer.ReservedPrimaryWords) &&
               secondary.isSharedWith(lexer.ReservedSecondaryWords) &&
               operators.isSharedWith(lexer.ReservedOperatorWords) &&
               corvane.isSharedWith(lexer.ReservedCorvaneOperatorWords);
    }

    explicit KeywordTable(const Lexer& lexer)
        : primary(lexer.ReservedPrimaryWords), secondary(lexer.ReservedSecondaryWords),
          operators(lexer.ReservedOperatorWords), corvane(lexer.ReservedCorvaneOperatorWords)
    {
        // REM gets a kind of its own, CommentBegin, by which LexInput knows that the rest is a
        // comment.
        for (auto it = primary.cbegin(); it != primary.cend(); ++it)
            entries.push_back({it.key(), it.value() == Cmd::REM ? SymbolType::CommentBegin : SymbolType::Reserved,
                               OperatorType::NotOperator, it.value()});
        for (auto it = secondary.cbegin(); it != secondary.cend(); ++it)
            entries.push_back({it.key(), SymbolType::Reserved, OperatorType::NotOperator, it.value()});
        for (auto it = operators.cbegin(); it != operators.cend(); ++it)
            entries.push_back({it.key(), SymbolType::Operator, OperatorType::Logic, it.value()});
        for (auto it = corvane.cbegin(); it != corvane.cend(); ++it)
            entries.push_back({it.key(), SymbolType::Operator, OperatorType::Corvane, it.value()});
        // The first table that has a word decides, as the tables are searched in this order.
        while (placeCount < 4 * entries.size())
            placeCount *= 2;
        // The 53 built-in words need 4 * 53 = 212 places, so the 256 from the start are enough;
        // the loop doubles them only for longer tables.
        places.assign(placeCount, Place());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const QString& text = entries[i].text;
            // An empty word could not be hashed, as Hash reads its first character.
            if (text.isEmpty())
                continue;
            // One word with a lower-case letter, a digit or another sign is enough to make
            // ScanName look up every name instead of the plain ones alone.
            for (const QChar c : text)
                if (!((c.unicode() >= u'A' && c.unicode() <= u'Z') || c == u'$'))
                    onlyPlainWords = false;
            const auto* chars = reinterpret_cast<const char16_t*>(text.constData());
            // The word is already there from an earlier table, which keeps its place.
            if (Find(chars, std::size_t(text.size())))
                continue;
            std::size_t slot = Hash(chars, std::size_t(text.size()));
            // Steps on to the next free place, wrapping at the end of the table, just as Find does
            // when it searches.
            while (places[slot].entry >= 0)
                slot = (slot + 1) & (placeCount - 1);
            // chars points into the text of the entry, so entries must not be added or altered
            // from here on.
            places[slot] = Place{int(i), int(text.size()), chars};
        }
    }

    // Walks from the hashed place until the word or an empty place turns up. It must come to an
    // end, as at least three of four places are empty.
    const Entry* Find(const char16_t* text, std::size_t length) const
    {
        for (std::size_t slot = Hash(text, length);; slot = (slot + 1) & (placeCount - 1)) {
            const Place& place = places[slot];
            if (place.entry < 0)
                return nullptr;
            // A word of another length cannot match, so the characters are left alone and the
            // probe moves on.
            if (std::size_t(place.length) != length)
                continue;
            std::size_t k = 0;
            while (k < length && place.chars[k] == text[k])
                ++k;
            if (k == length)
                return &entries[std::size_t(place.entry)];
        }
    }

    const Entry* Find(const ROS& input, int length) const
    {
        return Find(reinterpret_cast<const char16_t*>(input.Text.constData() + input.CurrIndex), std::size_t(length));
    }
};

Lexer::~Lexer() = default;

inline const Lexer::KeywordTable& Lexer::Keywords() const
{
    // Checked at each use, because the reserved word tables can be changed without any call that
    // would tell the lexer.
    if (keywords && keywords->MadeFrom(*this)) [[likely]]
        return *keywords;
    return RemadeKeywords();
}

const Lexer::KeywordTable& Lexer::RemadeKeywords() const
{
    // The table made last in this thread serves the next lexer with the same reserved words, so
    // making many lexers builds it once. Each lexer also holds its own reference, so a newer table
    // in last does not take away the one in use.
    thread_local std::shared_ptr<const KeywordTable> last;
    if (!last || !last->MadeFrom(*this))
        last = std::make_shared<const KeywordTable>(*this);
    keywords = last;
    return *keywords;
}

void Lexer::StaleRead()
{
    qFatal("DuDuzod::Lexer: a kept read outlived its text (read again after the lexer moved on)");
}

void Lexer::ForgetReads() const
{
    // The new epoch marks reads handed out earlier as outdated; their storage goes away below.
    ++readEpoch;
    keptText = QString();
    // With generation 0, ReadKept takes the next text as a new one, even when it is the same text
    // again.
    keptGeneration = 0;
    for (std::unique_ptr<KeptRead[]>& chunk : keptChunks)
        chunk.reset();
    keptFar.reset();
}

QStringList& Lexer::Externals()
{
    // The reads are dropped when the list is handed out, not when it is changed. Make the changes
    // before reading on, and do not keep the reference to change the list later.
    ForgetReads(); // what is read may change with the list
    return externals;
}

// Only the words and the externals are copied. Kept reads point into the storage of their own
// lexer, so the copy starts without reads and finds its keyword table at the first name.
Lexer::Lexer(const Lexer& other)
    : ReservedPrimaryWords(other.ReservedPrimaryWords), ReservedSecondaryWords(other.ReservedSecondaryWords),
      ReservedOperatorWords(other.ReservedOperatorWords),
      ReservedCorvaneOperatorWords(other.ReservedCorvaneOperatorWords), externals(other.externals)
{}

Lexer& Lexer::operator=(const Lexer& other)
{
    if (this != &other) {
        ReservedPrimaryWords = other.ReservedPrimaryWords;
        ReservedSecondaryWords = other.ReservedSecondaryWords;
        ReservedOperatorWords = other.ReservedOperatorWords;
        ReservedCorvaneOperatorWords = other.ReservedCorvaneOperatorWords;
        externals = other.externals;
        // Words read with the old tables may be of another kind under the new ones. The keyword
        // table needs no reset, as Keywords() sees for itself that it no longer fits.
        ForgetReads();
    }
    return *this;
}

// ---------------------------------------------------------------- character tests

bool Lexer::IsHexInteger(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

bool Lexer::IsHexIntegerPrefix(const ROS& span)
{
    // Three characters are needed, so "0x" at the end of a span is no prefix and reads as the
    // number 0 followed by a name. "0xG" does pass, and LexNumber then finds that the digits are
    // missing.
    return span.Length() >= 3 && span[0] == u'0' && (span[1] == u'x' || span[1] == u'X');
}

Lexer::OperatorType Lexer::IsOperator(QChar c)
{
    // Looks at one character only; LexOperator joins the operators of two characters and corrects
    // the kind for them. Several code points share a kind, so compare kinds rather than
    // characters: LexNumber takes each Subtraction sign as a minus.
    switch (c.unicode()) {
    case u'<':
    case u'=':
    case u'>':
    case 0x2245:
    case 0x2247:
        return OperatorType::Compare;
    case u'+':
        return OperatorType::Addition;
    case u'-':
    case 0x2212:
    case 0x2013:
        return OperatorType::Subtraction;
    case u'*':
    case 0x00D7:
    case 0x22C5:
    case 0x00B7:
    case u'/':
        return OperatorType::Multiplication;
    case 0x221A:
    case 0x221B:
    case 0x221C:
        return OperatorType::Root;
    case 0x00B2:
    case 0x00B3:
    case 0x2074:
        return OperatorType::Power;
    default:
        return OperatorType::NotOperator;
    }
}

bool Lexer::IsPunctuation(QChar c)
{
    switch (c.unicode()) {
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u';':
    case u',':
    case u'.':
        return true;
    default:
        return false;
    }
}

bool Lexer::IsStartQuote(QChar c)
{
    return c == u'"' || c.unicode() == 0x201C;
}

bool Lexer::IsColor(const QString& text) const
{
    // Turns away most names before the list is searched. A colour added below must keep to these
    // bounds: 3 to 6 letters, the first from B to Y. The compare is exact, so "red" is no colour.
    if (text.size() < 3 || text.size() > 6 || text.at(0).unicode() < u'B' || text.at(0).unicode() > u'Y')
        return false;
    static const QStringList colors = {"BLACK", "BLUE", "RED", "GREEN", "CYAN", "YELLOW", "WHITE", "NONE"};
    return colors.contains(text);
}

// ---------------------------------------------------------------- readers

std::optional<Word> Lexer::LexTemplate(IsCharType IsCharTemplateType, SymbolType SymbolTemplateType, const ROS& input)
{
    const int n = RunLength(input, 0, IsCharTemplateType);
    // No match gives no word at all rather than an empty one, so that LexWord can try its next
    // rule.
    if (n == 0)
        return std::nullopt;
    return Word(Take(input, n), SymbolTemplateType);
}

std::optional<Word> Lexer::LexWhitespace(const ROS& input)
{
    return LexTemplate(&Lexer::IsWS, SymbolType::WS, input);
}

std::optional<Word> Lexer::LexIntegerStatic(const ROS& input)
{
    return LexTemplate(&Lexer::IsInteger, SymbolType::Number, input);
}

std::optional<Word> Lexer::LexHexInteger(const ROS& input)
{
    // Gives the digits as text only; LexNumber works out their value.
    return LexTemplate(&Lexer::IsHexInteger, SymbolType::Number, input);
}

std::optional<Word> Lexer::LexOperator(const ROS& input)
{
    if (input.IsEmpty())
        return std::nullopt;
    OperatorType kind = IsOperator(input[0]);
    if (kind == OperatorType::NotOperator)
        return std::nullopt;
    int length = 1;
    if (input.Length() >= 2) {
        const QChar a = input[0], b = input[1];
        // Only these pairs are joined: "<=" is one word, but "=<" is read as "=" and then "<".
        if ((a == u'>' && b == u'=') || (a == u'<' && b == u'=') || (a == u'<' && b == u'>')) {
            length = 2;
            kind = OperatorType::Compare;
        } else if (a == u'*' && b == u'*') {
            length = 2;
            kind = OperatorType::RaiseToThePower;
        }
    }
    Word word(Take(input, length), SymbolType::Operator);
    word.OperatorType = kind;
    return word;
}

std::optional<Word> Lexer::LexPunctuation(const ROS& input)
{
    if (input.IsEmpty() || !IsPunctuation(input[0]))
        return std::nullopt;
    return Word(Take(input, 1), SymbolType::Punctuation);
}

std::optional<Word> Lexer::LexSurrogate(const ROS& input)
{
    if (input.IsEmpty())
        return std::nullopt;
    // Half a pair stands alone as one unit. A full pair is taken whole below, so that the next
    // word does not start in the middle of a character.
    if (input.Length() == 1 || !IsLowSurrogate(input[1]))
        return Word(Take(input, 1), SymbolType::Punctuation);
    return Word(Take(input, 2), IsFlagCodePoint(QChar::surrogateToUcs4(input[0], input[1])) ? SymbolType::Flag
                                                                                            : SymbolType::Punctuation);
}

// Reads infinity, then hexadecimal, then decimal numbers with an optional minus, point and
// exponent. No result means that the text is not a number and another rule may take it; an Unknown
// word means that it began as a hexadecimal number but has no usable value.
std::optional<Word> Lexer::LexNumber(const ROS& input)
{
    const int length = input.Length();
    if (length == 0)
        return std::nullopt;

    if (input[0].unicode() == 0x221E) {
        Word word(Take(input, 1), SymbolType::Number);
        word.Value = std::numeric_limits<double>::infinity();
        return word;
    }

    // Must come before the decimal digits, which would read "0x1F" as 0 and leave "x1F" behind as
    // a name.
    if (IsHexIntegerPrefix(input)) {
        const std::optional<Word> digits = LexHexInteger(input.Slice(2));
        if (!digits) {
            Word word(QStringLiteral("0x"), SymbolType::Unknown);
            word.Value = 0;
            word.OperatorType = OperatorType::Other;
            return word;
        }
        // Exact up to 2^53; a larger literal is an unknown word, which the
        // expression parser reports as too large.
        QString significant = digits->Text;
        // Leading zeros do not count towards the length: "0x" with twenty zeros and a 1 is still
        // 1.
        while (significant.size() > 1 && significant.front() == u'0')
            significant.remove(0, 1);
        bool ok = false;
        // 14 digits are 56 bits, so the conversion cannot overflow. With 15 or more the first
        // digit is not 0, so the value is at least 2^56 and ok stays false.
        const qulonglong value = significant.size() <= 14 ? significant.toULongLong(&ok, 16) : 0;
        constexpr qulonglong Exact = 1ull << 53;
        if (!ok || value > Exact) {
            Word word(QStringLiteral("0x") + digits->Text, SymbolType::Unknown);
            word.OperatorType = OperatorType::Other;
            return word;
        }
        // The prefix is written as "0x" even where the program has "0X". Both are two characters,
        // so the text is still as long as what was read, which LexWord needs to step on.
        Word word(QStringLiteral("0x") + digits->Text, SymbolType::Number);
        word.Value = double(value);
        word.ValueNiceFormat = QStringLiteral("F0");
        return word;
    }

    int i = 0;
    bool negative = false;
    const std::optional<Word> sign = LexOperator(input);
    // Only a minus counts as a sign. For "+5" no digits are found at the plus, so the read gives
    // up and leaves it to the operators.
    if (sign && sign->OperatorType == OperatorType::Subtraction) {
        negative = true;
        i = sign->Text.size();
        if (i < length && input[i].unicode() == 0x221E) {
            Word word(Take(input, i + 1), SymbolType::Number);
            word.Value = -std::numeric_limits<double>::infinity();
            return word;
        }
    }

    const int integerStart = i;
    i += RunLength(input, i, [](QChar c) { return Lexer::IsInteger(c); });
    const int integerDigits = i - integerStart;

    bool point = false;
    if (i < length && input[i] == u'.') {
        point = true;
        ++i;
    }
    // Neither a digit nor a point: the sign, if there is one, is an operator.
    if (integerDigits == 0 && !point)
        return std::nullopt;

    const int fractionStart = i;
    i += RunLength(input, i, [](QChar c) { return Lexer::IsInteger(c); });
    const int fractionDigits = i - fractionStart;

    bool exponent = false;
    bool exponentNegative = false;
    int exponentStart = 0, exponentDigits = 0;
    // Only a capital E with something behind it starts an exponent; "1E" at the end of a span is
    // the number 1, and the E is left for the next word.
    if (length - i >= 2 && input[i] == u'E') {
        int j = i + 1;
        const std::optional<Word> exponentSign = LexOperator(input.Slice(j));
        if (exponentSign && exponentSign->OperatorType == OperatorType::Subtraction) {
            exponentNegative = true;
            j += exponentSign->Text.size();
        } else if (exponentSign && exponentSign->OperatorType == OperatorType::Addition) {
            j += exponentSign->Text.size();
        }
        exponentDigits = RunLength(input, j, [](QChar c) { return Lexer::IsInteger(c); });
        // An E without digits gives up the whole number, not just the exponent. For "1E+" LexWord
        // then makes the "1" an Unknown word.
        if (exponentDigits == 0)
            return std::nullopt;
        exponent = true;
        exponentStart = j;
        i = j + exponentDigits;
    }

    // A point with no digit on either side is left to the punctuation. One side is enough: "5."
    // and ".5" are both numbers.
    if (integerDigits == 0 && fractionDigits == 0)
        return std::nullopt;

    // Up to 15 digits and no exponent: the digits are an exact double and so
    // is the power of ten, and their quotient is rounded once, as the text
    // read by strtod would be.
    if (!exponent && integerDigits + fractionDigits <= 15) {
        // One entry for each possible count of fraction digits, 0 to 15. The limit of 15 digits
        // above keeps the index inside the table.
        static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        // The digits on both sides of the point are gathered as one whole number. "-12.50" gives
        // 1250 with two fraction digits, so 1250 / 100 = 12.5, and the sign makes it -12.5 with
        // the format F2.
        std::int64_t digits = 0;
        for (int k = integerStart; k < integerStart + integerDigits; ++k)
            digits = digits * 10 + (input[k].unicode() - u'0');
        for (int k = fractionStart; k < fractionStart + fractionDigits; ++k)
            digits = digits * 10 + (input[k].unicode() - u'0');
        const double magnitude = double(digits) / powersOfTen[fractionDigits];
        Word word(Take(input, i), SymbolType::Number);
        word.Value = negative ? -magnitude : magnitude;
        word.ValueNiceFormat = point ? QStringLiteral("F2") : QStringLiteral("F0");
        return word;
    }

    // Longer numbers are written anew in the form strtod knows: any minus becomes "-", a missing
    // whole part becomes "0" and a plus in the exponent is dropped. ".5E+3" turns into "0.5E3",
    // which is 500.
    QString canonical;
    if (negative)
        canonical += u'-';
    canonical +=
        integerDigits > 0 ? input.Text.mid(input.CurrIndex + integerStart, integerDigits) : QStringLiteral("0");
    if (point)
        canonical += u'.';
    canonical += input.Text.mid(input.CurrIndex + fractionStart, fractionDigits);
    if (exponent) {
        canonical += u'E';
        if (exponentNegative)
            canonical += u'-';
        canonical += input.Text.mid(input.CurrIndex + exponentStart, exponentDigits);
    }

    // The word keeps the text as the program wrote it, so its length matches what was read;
    // canonical serves the value only.
    Word word(Take(input, i), SymbolType::Number);
    word.Value = ReadInvariantDouble(canonical);
    word.ValueNiceFormat = exponent ? QStringLiteral("E2") : (point ? QStringLiteral("F2") : QStringLiteral("F0"));
    return word;
}

// With failOnMalformedInput, anything but a well-formed quoted string gives an Unknown word.
// Without it there is a String or MalformedString in every case, and whatever character comes
// first serves as the quote.
std::optional<Word> Lexer::LexString(const ROS& input, bool failOnMalformedInput)
{
    const int length = input.Length();
    if (length == 0) {
        if (failOnMalformedInput)
            return Word(QStringLiteral(""), SymbolType::Unknown);
        Word word(QStringLiteral(""), SymbolType::String);
        word.StringValue = QStringLiteral("(end of line)");
        return word;
    }
    // A lone character has no closing quote; the lenient read takes the character itself as the
    // value.
    if (length == 1) {
        if (failOnMalformedInput)
            return Word(Take(input, 1), SymbolType::Unknown);
        Word word(Take(input, 1), SymbolType::String);
        word.StringValue = word.Text;
        return word;
    }
    const QChar open = input[0];
    if (failOnMalformedInput && !IsStartQuote(open))
        return Word(QStringLiteral(""), SymbolType::Unknown);

    // A straight quote closes itself, while the curly one has a closing character of its own. It
    // is that closing character that is doubled to stand inside the string.
    const QChar close = open.unicode() == 0x201C ? QChar(0x201D) : open;
    int i = 1;
    while (i < length) {
        if (input[i] == close) {
            // Two closing quotes in a row are one quote of the text and do not end it. In "a""b"
            // the scan passes positions 2 and 3 together and ends at 5, and the value becomes a"b.
            if (i + 1 < length && input[i + 1] == close) {
                i += 2;
                continue;
            }
            Word word(Take(input, i + 1), SymbolType::String);
            word.StringValue = FixupStringEscapes(input.Text.mid(input.CurrIndex + 1, i - 1), close);
            return word;
        }
        ++i;
    }
    if (failOnMalformedInput)
        return Word(QStringLiteral(""), SymbolType::Unknown);
    // No closing quote was found: the whole rest of the span becomes the word, and its value is
    // all that follows the opening quote.
    Word word(input, SymbolType::MalformedString);
    word.StringValue = FixupStringEscapes(input.Text.mid(input.CurrIndex + 1), close);
    return word;
}

QString Lexer::FixupStringEscapes(const QString& newstring, QChar matchingQuote)
{
    // The order matters: doubled quotes are joined before &QUOT; becomes a quote, so two &QUOT; in
    // a row stay two quotes.
    QString result = newstring;
    if (result.contains(matchingQuote))
        result.replace(QString(2, matchingQuote), QString(matchingQuote));
    result.replace(QStringLiteral("&QUOT;"), QStringLiteral("\""));
    // \n and \r in a literal are line breaks; in a value read at run time
    // (a path such as C:\new) the two characters stay as they are.
    result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    result.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    return result;
}

[[gnu::always_inline]] inline Lexer::NameScan Lexer::ScanName(const QChar* chars, int length) const
{
    // Finds where the name starting at chars[0] ends and whether it is a keyword or an external.
    // The caller has checked that this first character may start a name, so the scan begins at the
    // second one.
    NameScan scan;
    // Keywords are upper-case letters with at most a "$": other names need no
    // lookup, unless a table was given other words.
    bool plain = true;
    int i = 1;
    for (;; ++i) {
        if (i >= length)
            break;
        const char16_t u = chars[i].unicode();
        if ((u >= u'A' && u <= u'Z') || u == u'$')
            continue;
        // ASCII characters are tested right here, and only the others cost a call. A "$" may stand
        // anywhere after the first character, so "A$B" is one name.
        if (u < 0x80 ? !((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_')
                     : !IsIdentifierRest(chars[i]))
            break;
        plain = false;
    }
    const char16_t first = chars[0].unicode();
    plain = plain && first >= u'A' && first <= u'Z';

    const KeywordTable& table = Keywords();
    if (plain || !table.onlyPlainWords) {
        // The whole name is looked up, so "FORK" is not FOR followed by K. A keyword ends before a
        // point: dotted parts are joined only further down.
        if (const KeywordEntry* entry = table.Find(reinterpret_cast<const char16_t*>(chars), std::size_t(i))) {
            scan.length = i;
            scan.keyword = entry;
            return scan;
        }
    }
    // A keyword wins over an external of the same name, as it has returned by now.
    if (!externals.isEmpty() && externals.contains(QStringView(chars, i))) {
        scan.length = i;
        scan.external = true;
        return scan;
    }

    // Dotted names (Screen.Width, a.b.c) are one word; the parts are not looked up.
    while (i + 1 < length && chars[i] == u'.' && IsIdentifierStart(chars[i + 1])) {
        // Steps over the point and the first letter behind it: in "Screen.Width" i goes from 6 to
        // 8. A point with no name behind it is left for the next word.
        i += 2;
        while (i < length && IsIdentifierRest(chars[i]))
            ++i;
    }
    scan.length = i;
    return scan;
}

std::optional<Word> Lexer::LexIdentiferEtc(const ROS& input) const
{
    if (input.IsEmpty() || !IsIdentifierStart(input[0]))
        return std::nullopt;
    const NameScan scan = ScanName(input.Text.constData() + input.CurrIndex, input.Length());
    if (scan.keyword) {
        // Takes the text from the keyword table, which saves cutting it out of the program.
        Word word(scan.keyword->text, scan.keyword->symbolType);
        word.OperatorType = scan.keyword->operatorType;
        word.Cmd = scan.keyword->cmd;
        return word;
    }
    return Word(Take(input, scan.length), scan.external ? SymbolType::External : SymbolType::Identifier);
}

std::optional<Word> Lexer::LexNewLine(const ROS& input)
{
    if (input.IsEmpty() || input[0] != u'\n')
        return std::nullopt;
    return Word(Take(input, 1), SymbolType::NewLine);
}

std::optional<Word> Lexer::LexRestOfLine(const ROS& input)
{
    // The line break is a word by itself, so a comment line gives its text first and the break
    // with the next read.
    if (!input.IsEmpty() && input[0] == u'\n')
        return Word(Take(input, 1), SymbolType::NewLine);
    for (int i = 0; i < input.Length(); ++i) {
        // A break right after a continuation arrow belongs to the comment, as SplitIntoLines joins
        // continued lines with such a break. i is at least 1 here, since a break at the start was
        // handled above.
        if (input[i] == u'\n' && !(i > 0 && IsCarriageReturnArrow(input[i - 1])))
            return Word(Take(input, i), SymbolType::CommentText);
    }
    return Word(input, SymbolType::CommentText);
}

// ---------------------------------------------------------------- words

LexerResultTuple Lexer::LexWord(const ROS& input, LexerSwitches switches) const
{
    const LexerStatus ok(LexerStatus::ResultType::Success);
    // Nothing left: an empty blank, and the span stays where it is. LexInput takes the empty text
    // as the end.
    if (input.IsEmpty())
        return LexerResultTuple(ok, Word(QStringLiteral(""), SymbolType::WS), input);

    // The first rule whose reader gives a word wins; a reader that gives
    // nothing passes on to the next rule.
    auto done = [&](Word&& word) {
        // An empty word would not move the reading on, so it is replaced by the next character as
        // an Unknown word. Each read of a span that is not empty thus takes at least one
        // character.
        if (word.Text.isEmpty())
            word = Word(Take(input, 1), SymbolType::Unknown);
        // The step is the length of the word's text, so a reader must give a text exactly as long
        // as what it took.
        const int consumed = word.Text.size();
        return LexerResultTuple(ok, std::move(word), input.Slice(consumed));
    };
    auto unknown = [&] { return done(Word(Take(input, 1), SymbolType::Unknown)); };

    const QChar c = input[0];
    const char16_t u = c.unicode();
    if (IsIdentifierStart(c)) { // the common case first: nothing before it can take a letter
        std::optional<Word> word = LexIdentiferEtc(input);
        return word ? done(std::move(*word)) : unknown();
    }
    // Decides who gets a sign: "-5" is one number normally, but the operator "-" followed by 5
    // when operators are preferred, as an expression such as A-5 needs.
    const bool preferOperators = switches == LexerSwitches::PreferOperators;
    std::optional<Word> word;
    if (u == u'\n')
        word = LexNewLine(input);
    else if (u == u' ' || u == u'\t' || u == u'\r' || u == u'\v' || IsCarriageReturnArrow(c))
        word = LexWhitespace(input);
    else if (IsFlagChar(c))
        word = Word(Take(input, 1), SymbolType::Flag);
    if (!word && !preferOperators && IsNumber(c))
        word = LexNumber(input);
    if (!word && IsOperator(c) != OperatorType::NotOperator)
        word = LexOperator(input);
    if (!word && preferOperators && IsNumber(c))
        word = LexNumber(input);
    if (!word && IsPunctuation(c))
        word = LexPunctuation(input);
    if (!word && IsHighSurrogate(c))
        word = LexSurrogate(input);
    // The lenient way of reading: an unclosed string still becomes one word, a MalformedString,
    // instead of falling apart into single characters.
    if (!word && IsStartQuote(c))
        word = LexString(input, false);
    return word ? done(std::move(*word)) : unknown();
}

LexerResultTuple Lexer::LexWordSkipWS(const ROS& input, LexerSwitches switches) const
{
    // The result is a copy, so it outlasts a move to another text, unlike the reference ReadKept
    // gives.
    return LexWordSkipWSRef(input, switches);
}

const LexerResultTuple& Lexer::ReadKept(const ROS& input, LexerSwitches switches) const
{
    // Compares the address and size of the text, not its characters. This is enough because
    // keptText holds on to its storage, so no other text can come to lie at the same address in
    // the meantime.
    if (keptGeneration == 0 || input.Text.constData() != keptText.constData() || input.Text.size() != keptText.size()) {
        // Another text: the reads kept so far are let go.
        ++readEpoch;
        keptText = input.Text;
        // The map must be emptied or it would grow with each long text. The chunks stay and are
        // reused, as the old generation shows their reads to be out of date.
        if (keptFar)
            keptFar->places.clear();
        // Raising the number makes all reads in the chunks outdated at once, without touching
        // them.
        if (++keptGeneration == 0) { // wrapped: no read may look current by chance
            for (std::unique_ptr<KeptRead[]>& chunk : keptChunks)
                chunk.reset();
            keptGeneration = 1;
        }
    }
    // The reference returned from here stays good while the same text is read. Once another text
    // comes, its storage is written over.
    KeptRead& read = KeptAt(input.CurrIndex);
    const int s = switches == LexerSwitches::PreferOperators ? 1 : 0;
    if (read.generation[s] == keptGeneration)
        return *read.result[s];
    // The switch only matters for a word that may start a number; else the
    // read with the other switch, when made, is the same.
    const LexerResultTuple* twin = read.result[1 - s];
    // The generation is checked first: until it matches, the other pointer may be unset or belong
    // to an earlier text.
    if (read.generation[1 - s] == keptGeneration && twin->IsSuccess() &&
        (twin->Word->Text.isEmpty() || !IsNumber(twin->Word->Text.at(0)))) {
        // Shares the other switch's read instead of copying it. Its storage is not rewritten
        // within this generation, so the pointer holds.
        read.result[s] = twin;
    } else {
        // The storage still has the last read made here, whose strings and span are reused where
        // they fit.
        ReadSkippingWS(input, switches, read.storage[s]);
        read.result[s] = &read.storage[s];
    }
    read.generation[s] = keptGeneration;
    return *read.result[s];
}

namespace {

// The length of the blank or flag word LexWord would read at from, and its
// kind; 0 when the word there is none.
int BlankOrFlagLength(const ROS& input, int from, LexerTypes::SymbolType& kind)
{
    // Must name the same characters as blanks and flags as LexWord does. A line break is not among
    // them, so skipping stops there and the break is read as a word.
    const int n = input.Length();
    const QChar c = input[from];
    const char16_t u = c.unicode();
    if (u == u' ' || u == u'\t' || u == u'\r' || u == u'\v' || Lexer::IsCarriageReturnArrow(c)) {
        kind = ST::WS;
        return RunLength(input, from, [](QChar c) { return Lexer::IsWS(c); });
    }
    if (Lexer::IsFlagChar(c)) {
        kind = ST::Flag;
        return 1;
    }
    // A pair that is no flag is not skipped; it falls through to 0 and LexWord reads it as
    // punctuation.
    if (c.isHighSurrogate() && from + 1 < n && input[from + 1].isLowSurrogate()) {
        if (IsFlagCodePoint(QChar::surrogateToUcs4(c, input[from + 1]))) {
            kind = ST::Flag;
            return 2;
        }
    }
    return 0;
}

} // namespace

namespace {

bool TextIsF2(const QString& text)
{
    return text.size() == 2 && text.at(0) == u'F' && text.at(1) == u'2';
}

// A read made in place of an earlier one: the word and the rest of the span
// are set field by field, reusing their storage.
[[gnu::always_inline]] inline void SetRead(LexerResultTuple& out, const ROS& input, int skipped, int consumed,
                                           QString&& text, ST symbolType, OT operatorType = OT::NotOperator,
                                           C cmd = C::NotCommand)
{
    // The slot may hold any earlier word, so every field a reader can set is set here. A field
    // added to Word needs a line here too, or the value of the last word would show through.
    out.Status = LexerStatus(LexerStatus::ResultType::Success);
    if (!out.Word)
        out.Word.emplace();
    Word& word = *out.Word;
    // Tells how many characters of blanks and flags stood before the word, as the text alone does
    // not show them.
    word.TextLengthOffset = skipped;
    word.Text = std::move(text);
    word.SymbolType = symbolType;
    word.OperatorType = operatorType;
    word.Cmd = cmd;
    word.Value = 0;
    // Most often the slot holds these already.
    if (!word.StringValue.isEmpty() || word.StringValue.isNull())
        word.StringValue = QStringLiteral("");
    if (!TextIsF2(word.ValueNiceFormat))
        word.ValueNiceFormat = QStringLiteral("F2");
    if (!out.RemainingSpan)
        out.RemainingSpan.emplace();
    ROS& rest = *out.RemainingSpan;
    // The rest is most often of the text the slot held before.
    if (!rest.Text.isSharedWith(input.Text) || rest.Text.constData() != input.Text.constData() ||
        rest.Text.size() != input.Text.size()) {
        QString text(input.Text);
        rest.Text.swap(text);
    }
    // The rest starts behind both the skipped characters and the word: for "  PRINT" at index 0
    // that is 2 + 5 = 7.
    rest.CurrIndex = std::clamp(input.CurrIndex + skipped + consumed, 0, int(input.Text.size()));
}

} // namespace

// Gives the word LexWord would read after the blanks and flags, without making a word for each of
// these. Names, punctuation and plain operators are copies of its rules, so a change there must be
// made here as well.
void Lexer::ReadSkippingWS(const ROS& input, LexerSwitches switches, LexerResultTuple& out) const
{
    // Blanks and flags are stepped over in place rather than read as words;
    // the last one is the word when nothing follows it.
    const int n = input.Length();
    const QChar* chars = input.Text.constData() + input.CurrIndex;
    int skipped = 0;
    while (skipped < n) {
        const char16_t u = chars[skipped].unicode();
        if (u > u' ' && u < 0x2000) // most characters start no blank nor flag
            break;
        SymbolType kind = SymbolType::WS;
        const int length = BlankOrFlagLength(input, skipped, kind);
        if (length == 0)
            break;
        // Only blanks or flags were left: the last run becomes the word and the rest is empty. For
        // a blank, a flag and a blank, the word is the second blank with two characters skipped.
        if (skipped + length >= n) {
            Word word(Take(input.Slice(skipped), length), kind);
            word.TextLengthOffset = skipped;
            out = LexerResultTuple(LexerStatus(LexerStatus::ResultType::Success), word, input.Slice(n));
            return;
        }
        skipped += length;
    }
    if (n <= 0) { // the end: an empty blank, the span as it is
        SetRead(out, input, 0, 0, QStringLiteral(""), ST::WS);
        // SetRead keeps the index within the text; the span is to stay exactly as it came, so its
        // index is put back.
        out.RemainingSpan->CurrIndex = input.CurrIndex;
        return;
    }

    // The common words in place, as LexWord reads them.
    chars += skipped;
    const QChar c = chars[0];
    if (IsIdentifierStart(c)) {
        // A fresh scan at the first character that is not skipped; its lengths count from there,
        // not from the start of the span.
        const NameScan scan = ScanName(chars, n - skipped);
        if (scan.keyword)
            SetRead(out, input, skipped, scan.length, QString(scan.keyword->text), scan.keyword->symbolType,
                    scan.keyword->operatorType, scan.keyword->cmd);
        else
            SetRead(out, input, skipped, scan.length, TakeAt(input.Text, input.CurrIndex + skipped, scan.length),
                    scan.external ? ST::External : ST::Identifier);
        return;
    }
    if (!IsNumber(c)) { // a sign or a point may start a number, read below
        if (IsPunctuation(c)) {
            SetRead(out, input, skipped, 1, AsciiText(c.unicode()), ST::Punctuation);
            return;
        }
        const OperatorType kind = IsOperator(c);
        if (kind != OperatorType::NotOperator) {
            // A null character stands for the end of the span and matches none of the pairs below.
            const QChar next = skipped + 1 < n ? chars[1] : QChar();
            if (next == u'=' && (c == u'>' || c == u'<'))
                SetRead(out, input, skipped, 2, c == u'>' ? QStringLiteral(">=") : QStringLiteral("<="), ST::Operator,
                        OT::Compare);
            else if (c == u'<' && next == u'>')
                SetRead(out, input, skipped, 2, QStringLiteral("<>"), ST::Operator, OT::Compare);
            else if (c == u'*' && next == u'*')
                SetRead(out, input, skipped, 2, QStringLiteral("**"), ST::Operator, OT::RaiseToThePower);
            else
                SetRead(out, input, skipped, 1, TakeAt(input.Text, input.CurrIndex + skipped, 1), ST::Operator, kind);
            return;
        }
    }

    // What is left are numbers, signs that may start one, strings, line breaks, surrogate pairs
    // and unknown characters. Only here do the switches matter, which is why ReadKept can share
    // its reads for the other words.
    LexerResultTuple result = LexWord(skipped > 0 ? input.Slice(skipped) : input, switches);
    if (!result.IsSuccess()) {
        out = LexerResultTuple(LexerStatus(LexerStatus::ResultType::Error));
        return;
    }
    // LexWord saw the span without the skipped characters, so their count is added here.
    result.Word->TextLengthOffset = skipped;
    out = std::move(result);
}

QList<Word> Lexer::LexInput(const ROS& input) const
{
    QList<Word> words;
    // Set by REM and not reset within one call, so everything after it is comment text and line
    // breaks. This fits an input of one logical line.
    bool commentMode = false;
    ROS span = input;
    for (;;) {
        Word word = commentMode ? *LexRestOfLine(span) : *LexWord(span, LexerSwitches::Normal).Word;
        words.append(word);
        if (!commentMode && word.SymbolType == SymbolType::CommentBegin)
            commentMode = true;
        // Only an empty span gives an empty text, so an empty input yields a list of one empty
        // blank.
        if (word.Text.isEmpty())
            break;
        span = span.Slice(word.Text.size());
        if (span.IsEmpty())
            break;
    }
    return words;
}

// ---------------------------------------------------------------- whole texts

QList<QPair<int, QString>> Lexer::SplitIntoLines(const QString& programText)
{
    // Each entry holds how many lines of the program it was joined from, and the text. A line
    // ending in the continuation arrow is held and joined with the next, so adding up the counts
    // gives the line numbers of the program.
    QList<QPair<int, QString>> lines;
    QString held;
    bool holding = false;
    int count = 1;

    auto physicalLine = [&](QString&& line) {
        // Appended in place: a logical line of many continued lines is
        // joined in linear time.
        if (!line.isEmpty() && IsCarriageReturnArrow(line.back())) {
            if (holding) {
                // Whatever break the program had, the parts are joined with \n and the arrow is
                // kept, which is the pair LexRestOfLine looks for.
                held += u'\n';
                held += line;
            } else {
                held = std::move(line);
            }
            holding = true;
            ++count;
        } else {
            if (holding) {
                held += u'\n';
                held += line;
            }
            // count is 1 plus the number of held lines: a line with an arrow and the one after it
            // come out as one entry with count 2.
            lines.append({count, holding ? std::move(held) : std::move(line)});
            held.clear();
            holding = false;
            count = 1;
        }
    };

    const int n = programText.size();
    const char16_t* chars = reinterpret_cast<const char16_t*>(programText.constData());
    int start = 0;
    int i = 0;
    while (i < n) {
        // Breaks are below the blank: one compare passes most characters.
        const char16_t u = chars[i];
        if (u > u'\r' || !IsBreak(QChar(u))) {
            ++i;
            continue;
        }
        physicalLine(programText.mid(start, i - start));
        // One break is a run of break characters in which none repeats.
        bool seenLF = false, seenCR = false, seenVT = false;
        // "\r\n" is one break, while in "\n\n" the second character repeats and starts a new
        // break, so the empty line between them is kept.
        while (i < n && IsBreak(programText.at(i))) {
            bool& seen = programText.at(i) == u'\n' ? seenLF : programText.at(i) == u'\r' ? seenCR : seenVT;
            if (seen)
                break;
            seen = true;
            ++i;
        }
        start = i;
    }
    const QString rest = programText.mid(start);
    // The last line may have no break behind it. A text that ends in a break gets no extra empty
    // line, unless a held line still waits: that one is added with an empty continuation, so it is
    // not lost.
    if (!rest.isEmpty() || holding)
        lines.append({count, holding ? held + u'\n' + rest : rest});
    return lines;
}

// Half a surrogate pair has no UTF-8 form, so it becomes "*" before the conversion; full pairs are
// stepped over and kept. One unit replaces one unit, so n stays right during the loop.
QByteArray Lexer::ConvertToUtfRobust(const QString& text)
{
    QString clean = text;
    const int n = clean.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = clean.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 < n && clean.at(i + 1).isLowSurrogate()) {
                ++i;
                continue;
            }
            clean[i] = u'*';
        } else if (c.isLowSurrogate()) {
            clean[i] = u'*';
        }
    }
    QByteArray bytes = clean.toUtf8();
    // Callers get an empty array rather than a null one, so its data can be told from no data at
    // all.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

} // namespace DuDuzod
