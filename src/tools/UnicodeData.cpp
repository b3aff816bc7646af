/*
 * Loads Unicode character tables into memory and searches them by words. Init reads the blocks
 * first, then two character files through InitFile, which puts single entries in Data and large
 * runs with rule-made names in Ranges as compact records. Each range remembers its place in Data,
 * so Search can merge both lists in order and builds range entries only when they are needed.
 * RangeMatch settles a word for a whole range where possible; Match and WordMatch test the five
 * strings of one entry.
 */
#include "tools/UnicodeData.h"

#include "platform/ApplicationData.h"

#include <QFile>
#include <QStringView>
#include <algorithm>

#include <unicode/uchar.h>

namespace Ruvududor {

namespace {

// Gives no leading zeros: 0x41 becomes "41", so its U+ name is "U+41".
QString Hex(uint32_t value, bool upper)
{
    QString text = QString::number(value, 16);
    return upper ? text.toUpper() : text;
}

// The whole file as lines; none when it cannot be read.
std::optional<QStringList> ReadLines(const QString& filename)
{
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    // Windows line ends are reduced first, so that no "\r" stays on the last field. A final line
    // end yields one empty last line, which both parsers skip.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'));
}

// The name Unicode gives a code point by rule (ideographs, Hangul syllables); empty when it has none.
QString RuleName(uint32_t code)
{
    char buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(UChar32(code), U_UNICODE_CHAR_NAME, buffer, int32_t(sizeof buffer), &status);
    // Unassigned code points have length 0, and a name too long for the buffer reports a failure;
    // both give an empty string.
    if (U_FAILURE(status) || length <= 0)
        return {};
    return QString::fromLatin1(buffer, length);
}

// Spaces around the digits are allowed; empty text, other characters and values beyond 32 bits
// give nullopt.
std::optional<uint32_t> ParseHex(QStringView text)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return value;
}

// Search as a whole word of data: data starts with "word ", ends with
// " word", holds " word " or is the word. Tested in place, since a search
// runs this for every string of every entry.
bool ContainsWord(const QString& data, const QString& word)
{
    const qsizetype n = word.size();
    // Equal and shorter lengths are settled first, so the indexes data[n] and data[size - n - 1]
    // below are in range.
    if (data.size() == n)
        return data == word;
    if (data.size() < n)
        return false;
    if (data[n] == QLatin1Char(' ') && QStringView(data).left(n) == word)
        return true;
    if (data[data.size() - n - 1] == QLatin1Char(' ') && QStringView(data).right(n) == word)
        return true;
    // Starts at 1 because the beginning was tested above. In "HEART ART X" the word "ART" is first
    // met at 2, after an "E", and is passed over; the next hit at 6 has a space on both sides.
    for (qsizetype at = data.indexOf(word, 1); at > 0; at = data.indexOf(word, at + 1)) {
        if (at + n >= data.size())
            break;
        if (data[at - 1] == QLatin1Char(' ') && data[at + n] == QLatin1Char(' '))
            return true;
    }
    return false;
}

} // namespace

void UnicodeData::SetUTF32(uint32_t value)
{
    // An equal value alone is not enough to return early: the name may not have been built yet.
    if (value == utf32 && !UPlusName.isNull())
        return;
    utf32 = value;
    UPlusName = QStringLiteral("U+") + Hex(value, true);
}

QString UnicodeData::UPlusNameWindows() const
{
    if (!NeedsUPlusNameWindows())
        return UPlusName;
    // Splits a code point above 0xFFFF into its UTF-16 surrogate pair. For 0x1F600, v is 0xF600,
    // so high = 0xD800 + 0x3D = 0xD83D and low = 0xDC00 + 0x200 = 0xDE00. Taking the low bits from
    // utf32 is equivalent, since 0x10000 has none of the lowest ten bits set.
    const uint32_t v = utf32 - 0x10000;
    const uint32_t high = 0xD800 + ((v >> 10) & 0x3FF);
    const uint32_t low = 0xDC00 + (utf32 & 0x3FF);
    return QStringLiteral("U+%1 U+%2").arg(Hex(high, false), Hex(low, false));
}

QString UnicodeData::ToString() const
{
    return UPlusName + QStringLiteral(" (") + Name + QStringLiteral(")");
}

std::array<QString, 5> UnicodeData::SearchStrings() const
{
    // These five strings are what a search looks at. RangeMatch reasons about the same five for a
    // whole range, so a change here must be made there too.
    return {Name, UnicodeString, UPlusName, Alias, BlockUC.isNull() ? QString("") : BlockUC};
}

bool UnicodeData::Enumerator::MoveNext()
{
    // The position stops at 5, so further calls after the end keep returning false.
    if (position < 5)
        ++position;
    return position < 5;
}

QString UnicodeData::Enumerator::Current() const
{
    // Before the first MoveNext and after the end there is no current string, and an empty one is
    // returned.
    if (position < 0 || position >= 5)
        return QString("");
    return data.SearchStrings()[static_cast<size_t>(position)];
}

std::optional<BlockData> BlockData::StringToBlockData(const QString& line)
{
    if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
        return std::nullopt;
    const qsizetype dots = line.indexOf(QLatin1String(".."));
    const qsizetype semi = line.indexOf(QLatin1Char(';'));
    if (dots < 0 || semi < 0 || semi < dots)
        return std::nullopt;
    const auto start = ParseHex(QStringView(line).left(dots));
    // For "0000..007F; Basic Latin" dots is 4 and semi is 10, so mid(6, 4) reads "007F". The block
    // then runs from 0 to 0x7F.
    const auto end = ParseHex(QStringView(line).mid(dots + 2, semi - dots - 2));
    if (!start || !end)
        return std::nullopt;
    BlockData block;
    block.Start = *start;
    block.End = *end;
    block.Name = line.mid(semi + 1).trimmed();
    block.NameUC = block.Name.toUpper();
    return block;
}

std::optional<BlockData> BlockDataDictionary::cachedBlock;

bool BlockDataDictionary::InitAsync(const QString& filename)
{
    const auto lines = ReadLines(filename);
    // The old blocks are dropped even when the file could not be read, so a failed load leaves the
    // dictionary empty.
    clear();
    if (!lines)
        return false;
    for (const QString& line : *lines)
        if (auto block = BlockData::StringToBlockData(line))
            append(*block);
    return true;
}

std::optional<BlockData> BlockDataDictionary::BlockOf(uint32_t value) const
{
    // Neighbouring code points mostly share a block, so the last hit is tried before the linear
    // scan. The cache is static and written by this const method, so it is shared between
    // dictionaries and concurrent calls need outside locking.
    if (cachedBlock && cachedBlock->Match(value))
        return cachedBlock;
    for (const BlockData& block : *this) {
        if (block.Match(value)) {
            cachedBlock = block;
            return block;
        }
    }
    return std::nullopt;
}

UnicodeFiles UnicodeFiles::Default()
{
    return {QStringLiteral("/usr/share/unicode/Blocks.txt"), QStringLiteral("/usr/share/unicode/UnicodeData.txt"),
            platform::ApplicationData::InstalledFolder() + QStringLiteral("/unicode/UnicodeData_Symbol.txt")};
}

// Only the paths are stored; no data is loaded until Init is called.
UnicodeDictionary::UnicodeDictionary(UnicodeFiles files, QObject* parent) : QObject(parent), files(std::move(files)) {}

bool UnicodeDictionary::Init()
{
    Data.clear();
    Ranges.clear();
    failedFile.clear();
    // Listeners are told that the list is empty before loading starts; each character file that
    // loads signals again.
    emit DataChanged();
    UnicodeBlockData = BlockDataDictionary();
    // Blocks must come first: InitFile skips code points that belong to no known block. On failure
    // failedFile holds the path, and what was loaded before it stays.
    if (!UnicodeBlockData.InitAsync(files.Blocks)) {
        failedFile = files.Blocks;
        return false;
    }
    if (!InitFile(files.Data, QString(""), CharacterType::Normal))
        return false;
    return InitFile(files.Symbol, QStringLiteral("ICON "), CharacterType::Symbol);
}

bool UnicodeDictionary::InitFile(const QString& filename, const QString& prefix, Ruvududor::CharacterType type)
{
    const auto lines = ReadLines(filename);
    if (!lines) {
        failedFile = filename;
        return false;
    }
    // New entries gather here and are appended to Data at the end.
    QList<UnicodeData> found;
    found.reserve(lines->size());
    // Builds one entry from its code, block and names and appends it to found; the type is that of
    // the whole file.
    auto add = [&](uint32_t code, const BlockData& block, const QString& name, const QString& alias) {
        UnicodeData data;
        data.Name = name;
        data.Alias = alias;
        data.NameUC = data.Name.toUpper();
        // Up to 0xFFFF one UTF-16 unit is enough; higher code points need the conversion to a
        // surrogate pair.
        if (code <= 0xFFFF) {
            data.UnicodeString = QString(QChar(static_cast<char16_t>(code)));
        } else {
            const char32_t c = code;
            data.UnicodeString = QString::fromUcs4(&c, 1);
        }
        data.SetUTF32(code);
        data.CharacterType = type;
        data.Block = block.Name;
        data.BlockUC = block.NameUC;
        found.append(std::move(data));
    };
    // A range is written as its two ends ("<CJK Ideograph, First>" … "<CJK Ideograph, Last>"); the code points
    // between have names made by rule, which ICU composes.
    std::optional<UnicodeData> rangeFirst;
    for (const QString& line : *lines) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> fields = QStringView(line).split(QLatin1Char(';'));
        const auto code = fields.isEmpty() ? std::nullopt : ParseHex(fields[0]);
        // Field 10, the old name, is read below, so a line needs at least 11 fields.
        if (!code || fields.size() < 11)
            continue;
        const auto block = UnicodeBlockData.BlockOf(*code);
        if (!block)
            continue;
        // With a non-empty prefix the name no longer starts with "<", so the control and range
        // branches apply only to the file loaded without one.
        const QString name = prefix + fields[1].toString();
        const QString oldName = prefix + fields[10].toString();

        if (name == QLatin1String("<control>")) {
            // Control characters share the name "<control>", so the old name takes its place and
            // the general one becomes the alias. With no old name, the U+ text serves as the name,
            // such as "U+80".
            if (!oldName.isEmpty())
                add(*code, *block, oldName, name.toUpper());
            else
                add(*code, *block, QStringLiteral("U+") + Hex(*code, true), name);
        } else if (name.startsWith(QLatin1Char('<')) && name.endsWith(QLatin1String(", First>"))) {
            if (rangeFirst) // a first end without its last stays as written
                found.append(*rangeFirst);
            add(*code, *block, name, oldName);
            // The first end is built like any other entry, then taken out of found and held until
            // its last end shows what to do with it.
            rangeFirst = found.takeLast();
        } else if (name.startsWith(QLatin1Char('<')) && name.endsWith(QLatin1String(", Last>")) && rangeFirst &&
                   rangeFirst->UTF32() <= *code) {
            const qsizetype before = found.size();
            const qsizetype rangesBefore = Ranges.size();
            // The cap at the highest Unicode code point bounds the loops below.
            const uint32_t first = rangeFirst->UTF32(), last = std::min<uint32_t>(*code, 0x10FFFF);
            // Names of a prefix and the code point ("CJK UNIFIED IDEOGRAPH-4E2D") stay a range.
            auto prefixOf = [](uint32_t c) {
                const QString ruled = RuleName(c);
                const QString hex = QLatin1Char('-') + Hex(c, true);
                // The hyphen stays with the prefix: "CJK UNIFIED IDEOGRAPH-4E2D" gives "CJK
                // UNIFIED IDEOGRAPH-". A name that does not end in its own code gives an empty
                // string.
                return ruled.endsWith(hex) ? ruled.left(ruled.size() - hex.size() + 1) : QString();
            };
            const QString prefix = prefixOf(first);
            if (!prefix.isEmpty() && prefixOf(last) == prefix) {
                // The index in Data before which this range belongs; found is counted in because
                // it is appended to Data later.
                const qsizetype at = Data.size() + found.size();
                for (uint32_t c = first; c <= last; ++c) {
                    const auto inner = UnicodeBlockData.BlockOf(c);
                    if (!inner)
                        continue;
                    // Grows the record made for the previous code point while the codes are
                    // consecutive and the block is the same. A gap or a block border starts a new
                    // record, and the size test keeps ranges from earlier lines untouched.
                    if (Ranges.size() > rangesBefore && Ranges.last().Last + 1 == c &&
                        Ranges.last().Block.Start == inner->Start)
                        Ranges.last().Last = c;
                    else
                        Ranges.append({c, c, prefix, oldName, *inner, at, type});
                }
            } else {
                for (uint32_t c = first; c <= last; ++c) { // composed names (Hangul syllables)
                    const QString ruled = RuleName(c);
                    const auto inner = ruled.isEmpty() ? std::nullopt : UnicodeBlockData.BlockOf(c);
                    if (inner)
                        add(c, *inner, ruled, oldName);
                }
            }
            if (found.size() == before && Ranges.size() == rangesBefore) {
                // no names by rule (private use, surrogates): the two ends as written
                found.append(*rangeFirst);
                add(*code, *block, name, oldName);
            }
            rangeFirst.reset();
        } else {
            add(*code, *block, name, oldName);
        }
    }
    // A first end still waiting when the file ends is kept as written.
    if (rangeFirst)
        found.append(*rangeFirst);
    Data.append(found);
    emit DataChanged();
    return true;
}

// Every word must match for an entry to be a hit. Hits are appended to Results, and what it
// already holds stays.
void UnicodeDictionary::Search(const QString& searchstr, QList<UnicodeData>& Results) const
{
    QStringList words = searchstr.toUpper().split(QLatin1Char(' '));
    // A space typed after the last word would otherwise add an empty word.
    if (words.size() > 1 && words.last().isEmpty())
        words.removeLast();

    struct Word {
        QString text;
        MatchType kind;
    };
    QList<Word> kinds;
    for (QString word : words) {
        MatchType kind = MatchType::contains;
        bool negated = false;
        // A leading "-" excludes and a leading "=" asks for a whole word; either sign alone is
        // searched for as it stands.
        if (word.startsWith(QLatin1Char('-')) && word.size() > 1) {
            word.remove(0, 1);
            negated = true;
            kind = MatchType::notContains;
        } else if (word.startsWith(QLatin1Char('=')) && word.size() > 1) {
            word.remove(0, 1);
            kind = MatchType::containsWord;
        }
        // A U+ word must equal a whole string, so "U+41" does not find "U+410". Words of one or
        // two characters, counted after the sign is removed, match only as whole words, since they
        // would be part of too many names.
        if (word.startsWith(QLatin1String("U+")))
            kind = MatchType::exact;
        else if (word.size() <= 2)
            kind = negated ? MatchType::notContainsWord : MatchType::containsWord;
        kinds.append({word, kind});
    }

    auto passes = [&](const UnicodeData& data, const QList<const Word*>& words) {
        for (const Word* word : words)
            if (!Match(data, word->text, word->kind))
                return false;
        return true;
    };
    // These pointers refer into kinds, which must not change from here on.
    QList<const Word*> all;
    for (const Word& word : kinds)
        all.append(&word);
    // A range is decided word by word where it can be: most words match none or all of its entries,
    // so only the rest look at each code point.
    auto searchRange = [&](const RuleRange& range) {
        QList<const Word*> perPoint;
        uint32_t from = range.First, to = range.Last;
        for (const Word& word : kinds) {
            std::optional<uint32_t> only;
            switch (RangeMatch(range, word.text, word.kind, only)) {
            case RangeAnswer::None:
                return;
            case RangeAnswer::Each:
                perPoint.append(&word);
                if (only) {
                    // Each word tied to one code point narrows the bounds. Two words naming
                    // different code points leave from above to, so the loop below does not run.
                    from = std::max(from, *only);
                    to = std::min(to, *only);
                }
                break;
            case RangeAnswer::All:
                break;
            }
        }
        for (uint32_t c = from; c <= to; ++c) {
            UnicodeData entry = range.Entry(c);
            if (passes(entry, perPoint))
                Results.append(std::move(entry));
        }
    };
    qsizetype nextRange = 0;
    // Runs one step past the last entry so that ranges placed at the end of Data are searched too.
    // Ranges must stay in ascending order of At for this merge to work.
    for (qsizetype i = 0; i <= Data.size(); ++i) {
        while (nextRange < Ranges.size() && Ranges[nextRange].At <= i)
            searchRange(Ranges[nextRange++]);
        if (i < Data.size() && passes(Data[i], all))
            Results.append(Data[i]);
    }
}

UnicodeData UnicodeDictionary::RuleRange::Entry(uint32_t code) const
{
    UnicodeData data;
    data.SetUTF32(code);
    // Drops the "U+" and puts the digits after the prefix: "U+4E2D" becomes "CJK UNIFIED
    // IDEOGRAPH-4E2D". The result is already upper case, so NameUC can share it.
    data.Name = Prefix + data.UPlusName.mid(2);
    data.NameUC = data.Name;
    data.Alias = Alias;
    const char32_t c = code;
    data.UnicodeString = QString::fromUcs4(&c, 1);
    data.CharacterType = Type;
    data.Block = Block.Name;
    data.BlockUC = Block.NameUC;
    return data;
}

std::optional<uint32_t> UnicodeDictionary::CodeOf(const RuleRange& range, QStringView hex)
{
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    // Writing the value out again and comparing rejects other spellings of the same number:
    // "04E2D" would parse, yet no entry contains it in that form.
    if (!ok || value < range.First || value > range.Last || Hex(value, true) != hex)
        return std::nullopt;
    return value;
}

// Tells whether a word matches none or all of a range's entries, or must be tested on each. When
// one code point at most can match, only receives it. An answer of Each may be too cautious, which
// costs time but not correctness; None and All must be exact.
UnicodeDictionary::RangeAnswer UnicodeDictionary::RangeMatch(const RuleRange& range, const QString& word,
                                                             MatchType kind, std::optional<uint32_t>& only)
{
    only.reset();
    // The entries' five strings: Prefix + hex, the character, "U+" + hex, Alias and the block's name.
    const bool negated = kind == MatchType::notContains || kind == MatchType::notContainsWord;
    const MatchType positive = kind == MatchType::notContains       ? MatchType::contains
                               : kind == MatchType::notContainsWord ? MatchType::containsWord
                                                                    : kind;
    const QString blockUC = range.Block.NameUC.isNull() ? QString("") : range.Block.NameUC;
    // Negated words are judged by their positive form and the answer is turned round: All becomes
    // None and None becomes All, while Each stays, since Match then tests the negated kind itself.
    auto flip = [negated](RangeAnswer a) {
        if (!negated || a == RangeAnswer::Each)
            return a;
        return a == RangeAnswer::All ? RangeAnswer::None : RangeAnswer::All;
    };
    // The alias and the block name are the same for all entries, so a match there settles the
    // whole range.
    if (WordMatch(range.Alias, word, positive) || WordMatch(blockUC, word, positive))
        return flip(RangeAnswer::All);
    // The word may be the character itself.
    const QList<uint> units = word.toUcs4();
    const bool oneCharacterInRange = units.size() == 1 && units[0] >= range.First && units[0] <= range.Last;
    bool varies = oneCharacterInRange;
    auto hexDigits = [](QStringView v) {
        for (QChar ch : v)
            if (!((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F')))
                return false;
        return true;
    };
    const QString uplus = QStringLiteral("U+");
    switch (positive) {
    case MatchType::exact:
        // Only the entry of one code point can be equal.
        if (word.startsWith(uplus))
            only = CodeOf(range, QStringView(word).mid(uplus.size()));
        else if (word.startsWith(range.Prefix))
            only = CodeOf(range, QStringView(word).mid(range.Prefix.size()));
        else if (oneCharacterInRange)
            only = units[0];
        return only ? RangeAnswer::Each : RangeAnswer::None;
    case MatchType::contains:
        if (range.Prefix.contains(word))
            return flip(RangeAnswer::All);
        // A tail of the prefix or of "U+", then hex digits, may stand in some entry's name.
        for (qsizetype k = 0; k <= word.size() && !varies; ++k) {
            // Tries every split of the word. With the prefix "CJK UNIFIED IDEOGRAPH-", the word
            // "H-4E" splits into the tail "H-" and the digits "4E", so some names may hold it;
            // with k = 0 a word of hex digits alone counts as well.
            const QStringView head = QStringView(word).left(k);
            varies = (range.Prefix.endsWith(head) || uplus.endsWith(head)) && hexDigits(QStringView(word).mid(k));
        }
        break;
    case MatchType::containsWord: {
        const qsizetype space = range.Prefix.lastIndexOf(QLatin1Char(' '));
        // For "CJK UNIFIED IDEOGRAPH-" this is "CJK UNIFIED": whole words that every name
        // contains. The last word is completed by the digits and so differs from entry to entry.
        const QString fixedWords = space < 0 ? QString("") : range.Prefix.left(space);
        if (ContainsWord(fixedWords, word))
            return flip(RangeAnswer::All);
        // The whole word "U+4E2D" or "IDEOGRAPH-4E2D", or the character: one code point at most.
        const QString lastWord = range.Prefix.mid(space + 1);
        // Narrowing to one code point works only for a positive word. Excluding that code point
        // leaves the rest of the range as hits, so a negated word goes on to be tested on each.
        if (!negated) {
            if (word.startsWith(uplus))
                only = CodeOf(range, QStringView(word).mid(uplus.size()));
            else if (word.startsWith(lastWord))
                only = CodeOf(range, QStringView(word).mid(lastWord.size()));
            else if (oneCharacterInRange)
                only = units[0];
            return only ? RangeAnswer::Each : RangeAnswer::None;
        }
        varies = varies || word.startsWith(lastWord) || word.startsWith(uplus);
        break;
    }
    default:
        break;
    }
    return varies ? RangeAnswer::Each : flip(RangeAnswer::None);
}

bool UnicodeDictionary::Match(const UnicodeData& data, const QString& Search, MatchType matchType)
{
    const auto strings = data.SearchStrings();
    // A positive kind needs one of the five strings to match, while a negated kind needs all five
    // to be without the word.
    switch (matchType) {
    case MatchType::exact:
    case MatchType::contains:
    case MatchType::containsWord:
        for (const QString& s : strings)
            if (WordMatch(s, Search, matchType))
                return true;
        return false;
    case MatchType::notContains:
    case MatchType::notContainsWord:
        for (const QString& s : strings)
            if (!WordMatch(s, Search, matchType))
                return false;
        return true;
    }
    return false;
}

bool UnicodeDictionary::WordMatch(const QString& Data, const QString& Search, MatchType matchType)
{
    // The comparison is case-sensitive; Search puts its words in upper case before they get here.
    switch (matchType) {
    case MatchType::exact:
        return Data == Search;
    case MatchType::contains:
        return Data.contains(Search);
    case MatchType::containsWord:
        return ContainsWord(Data, Search);
    case MatchType::notContains:
        return !Data.contains(Search);
    case MatchType::notContainsWord:
        return !WordMatch(Data, Search, MatchType::containsWord);
    }
    return false;
}

} // namespace Ruvududor
