#include "tools/UnicodeData.h"

#include "platform/ApplicationData.h"

#include <QFile>
#include <QStringView>

namespace Ruvududor {

namespace {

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
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'));
}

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
    if (data.size() == n)
        return data == word;
    if (data.size() < n)
        return false;
    if (data[n] == QLatin1Char(' ') && QStringView(data).left(n) == word)
        return true;
    if (data[data.size() - n - 1] == QLatin1Char(' ') && QStringView(data).right(n) == word)
        return true;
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
    if (value == _UTF32 && !UPlusName.isNull())
        return;
    _UTF32 = value;
    UPlusName = QStringLiteral("U+") + Hex(value, true);
}

QString UnicodeData::UPlusNameWindows() const
{
    if (!NeedsUPlusNameWindows())
        return UPlusName;
    const uint32_t v = _UTF32 - 0x10000;
    const uint32_t high = 0xD800 + ((v >> 10) & 0x3FF);
    const uint32_t low = 0xDC00 + (_UTF32 & 0x3FF);
    return QStringLiteral("U+%1 U+%2").arg(Hex(high, false), Hex(low, false));
}

QString UnicodeData::ToString() const
{
    return UPlusName + QStringLiteral(" (") + Name + QStringLiteral(")");
}

std::array<QString, 5> UnicodeData::SearchStrings() const
{
    return {Name, UnicodeString, UPlusName, Alias, BlockUC.isNull() ? QString("") : BlockUC};
}

bool UnicodeData::Enumerator::MoveNext()
{
    if (position < 5)
        ++position;
    return position < 5;
}

QString UnicodeData::Enumerator::Current() const
{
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

UnicodeDictionary::UnicodeDictionary(UnicodeFiles files, QObject* parent) : QObject(parent), files(std::move(files)) {}

bool UnicodeDictionary::Init()
{
    Data.clear();
    failedFile.clear();
    emit DataChanged();
    UnicodeBlockData = BlockDataDictionary();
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
    QList<UnicodeData> found;
    found.reserve(lines->size());
    for (const QString& line : *lines) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QList<QStringView> fields = QStringView(line).split(QLatin1Char(';'));
        const auto code = fields.isEmpty() ? std::nullopt : ParseHex(fields[0]);
        if (!code || fields.size() < 11)
            continue;
        const auto block = UnicodeBlockData.BlockOf(*code);
        if (!block)
            continue;
        const QString name = prefix + fields[1].toString();
        const QString oldName = prefix + fields[10].toString();

        UnicodeData data;
        if (name == QLatin1String("<control>")) {
            if (!oldName.isEmpty()) {
                data.Name = oldName;
                data.Alias = name.toUpper();
            } else {
                data.Name = QStringLiteral("U+") + Hex(*code, true);
                data.Alias = name;
            }
        } else {
            data.Name = name;
            data.Alias = oldName;
        }
        data.NameUC = data.Name.toUpper();
        if (*code <= 0xFFFF) {
            data.UnicodeString = QString(QChar(static_cast<char16_t>(*code)));
        } else {
            const char32_t c = *code;
            data.UnicodeString = QString::fromUcs4(&c, 1);
        }
        data.SetUTF32(*code);
        data.CharacterType = type;
        data.Block = block->Name;
        data.BlockUC = block->NameUC;
        found.append(std::move(data));
    }
    Data.append(found);
    emit DataChanged();
    return true;
}

void UnicodeDictionary::Search(const QString& searchstr, QList<UnicodeData>& Results) const
{
    QStringList words = searchstr.toUpper().split(QLatin1Char(' '));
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
        if (word.startsWith(QLatin1Char('-')) && word.size() > 1) {
            word.remove(0, 1);
            negated = true;
            kind = MatchType::notContains;
        } else if (word.startsWith(QLatin1Char('=')) && word.size() > 1) {
            word.remove(0, 1);
            kind = MatchType::containsWord;
        }
        if (word.startsWith(QLatin1String("U+")))
            kind = MatchType::exact;
        else if (word.size() <= 2)
            kind = negated ? MatchType::notContainsWord : MatchType::containsWord;
        kinds.append({word, kind});
    }

    for (const UnicodeData& data : Data) {
        bool pass = true;
        for (const Word& word : kinds) {
            if (!Match(data, word.text, word.kind)) {
                pass = false;
                break;
            }
        }
        if (pass)
            Results.append(data);
    }
}

bool UnicodeDictionary::Match(const UnicodeData& data, const QString& Search, MatchType matchType)
{
    const auto strings = data.SearchStrings();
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
