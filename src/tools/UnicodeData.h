#pragma once
// The character dictionary behind the Unicode table page and the string
// analyzer: one entry per code point listed in the character files, with its
// name, alias, block and display forms, and word searches over them.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace Ruvududor {

enum class CharacterType { Normal = 0, Symbol = 1 };

class UnicodeData {
public:
    QString Block;
    QString BlockUC;
    QString Alias;
    QString Name;
    QString NameUC;
    QString UnicodeString;
    QString UPlusName;
    Ruvududor::CharacterType CharacterType = Ruvududor::CharacterType::Normal;

    uint32_t UTF32() const { return utf32; }
    // Recomputes UPlusName when the value changes or UPlusName is unset.
    void SetUTF32(uint32_t value);

    // Above U+FFFF the two surrogate units ("U+d83d U+de00"), else UPlusName.
    QString UPlusNameWindows() const;
    bool NeedsUPlusNameWindows() const { return utf32 > 0xFFFF; }
    // "U+41 (LATIN CAPITAL LETTER A)"
    QString ToString() const;

    // The five strings a search compares, in order: Name, UnicodeString,
    // UPlusName, Alias, BlockUC.
    std::array<QString, 5> SearchStrings() const;

    // Walks the five search strings; past the fifth it yields "".
    class Enumerator {
    public:
        explicit Enumerator(const UnicodeData& data) : data(data) {}
        bool MoveNext();
        QString Current() const;
        void Reset() { position = -1; }

    private:
        const UnicodeData& data;
        int position = -1;
    };

private:
    uint32_t utf32 = 0;
};

class BlockData {
public:
    uint32_t Start = 0;
    uint32_t End = 0;
    QString Name;
    QString NameUC;

    bool Match(uint32_t value) const { return Start <= value && value <= End; }
    // One block from a line "0000..007F; Basic Latin"; none for comments,
    // blank or malformed lines.
    static std::optional<BlockData> StringToBlockData(const QString& line);
};

class BlockDataDictionary : public QList<BlockData> {
public:
    // Reads the block file; false (and the list empty) when it cannot be read.
    bool InitAsync(const QString& filename);
    std::optional<BlockData> BlockOf(uint32_t value) const;

    // The block found last, shared by every dictionary.
    static std::optional<BlockData> cachedBlock;
};

// Where the three character files are read from.
struct UnicodeFiles {
    QString Blocks;
    QString Data;
    QString Symbol;
    // Debian's Unicode Character Database and the installed icon list.
    static UnicodeFiles Default();
};

class UnicodeDictionary : public QObject {
    Q_OBJECT
public:
    enum class MatchType { exact = 0, contains = 1, containsWord = 2, notContains = 3, notContainsWord = 4 };

    explicit UnicodeDictionary(UnicodeFiles files = UnicodeFiles::Default(), QObject* parent = nullptr);

    QList<UnicodeData> Data;
    BlockDataDictionary UnicodeBlockData;

    // Code points of the ranges of the standard file whose names are a prefix and the code point
    // ("CJK UNIFIED IDEOGRAPH-4E2D"): kept as ranges, made into entries when a search reaches them.
    struct RuleRange {
        uint32_t First = 0;
        uint32_t Last = 0;
        QString Prefix; // "CJK UNIFIED IDEOGRAPH-"
        QString Alias;
        BlockData Block;
        qsizetype At = 0; // the range stands before Data[At]
        Ruvududor::CharacterType Type = Ruvududor::CharacterType::Normal;
        UnicodeData Entry(uint32_t code) const;
    };
    QList<RuleRange> Ranges;

    // Reads the block file, the standard file, then the symbol file. On a
    // file that cannot be read it stops there (what was read stays) and
    // answers false; FailedFile() names the file.
    bool Init();
    bool InitFile(const QString& filename, const QString& prefix, Ruvududor::CharacterType type);
    QString FailedFile() const { return failedFile; }

    // Appends every entry matching the search text to Results, in Data order.
    void Search(const QString& searchstr, QList<UnicodeData>& Results) const;
    static bool Match(const UnicodeData& data, const QString& Search, MatchType matchType);
    static bool WordMatch(const QString& Data, const QString& Search, MatchType matchType);

private:
    enum class RangeAnswer { None, All, Each };
    // Whether the word passes none, all or only some entries of the range.
    // Some words pass at most one code point: then `only` names it.
    static RangeAnswer RangeMatch(const RuleRange& range, const QString& word, MatchType kind,
                                  std::optional<uint32_t>& only);
    // The code point of hex digits as the names write them, when it lies in the range.
    static std::optional<uint32_t> CodeOf(const RuleRange& range, QStringView hex);

signals:
    // Data was cleared, or entries were appended to it.
    void DataChanged();

private:
    UnicodeFiles files;
    QString failedFile;
};

} // namespace Ruvududor
