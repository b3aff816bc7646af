/*
 * Checks how a character dictionary is built from text files and then searched. The fixture writes
 * short block, character and symbol files into a temporary directory; a dictionary is constructed
 * on those paths, Init loads them, and Search fills a list that the tests compare. Init has to
 * succeed before a lookup means anything. Block data also has a static cache that outlives a
 * dictionary, so the fixture clears it before loading. The last test runs the same path on the
 * installed data.
 */
#include "tools/UnicodeData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Ruvududor;

namespace {

// Returns void because ASSERT_TRUE leaves the enclosing function with a plain return; a failed
// open therefore ends this helper but not the caller. The QFile destructor closes the file, so the
// bytes are written out before a dictionary reads them.
void Write(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// Small character files: a handful of lines of each kind the reader meets.
class UnicodeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The cache is static, so without this reset blocks kept from an earlier test could stand
        // in for the file written below.
        BlockDataDictionary::cachedBlock.reset();
        files = {dir.filePath("Blocks.txt"), dir.filePath("UnicodeData.txt"), dir.filePath("Symbols.txt")};
        // Two lines are malformed on purpose: one starts with a non-hex number, the other has its
        // separators swapped. The second leaves U+0100 without a block, which a later check relies
        // on.
        Write(files.Blocks, "# Blocks\n\n0000..007F; Basic Latin\n0080..00FF; Latin-1 Supplement\n"
                            "zz..00FF; Broken\n0100;017F..Latin Extended-A\n"
                            "3400..4DBF; CJK Unified Ideographs Extension A\n"
                            "AC00..D7AF; Hangul Syllables\nE000..F8FF; Private Use Area\nFFF0..FFFF; Specials\n"
                            "1F600..1F64F; Emoticons\n");
        // The order of these lines matters: search results come back in file order, so U+41 is
        // expected before U+3D. The First and Last pairs mark ranges whose inner code points have
        // no line of their own.
        Write(files.Data, "# comment line\n"
                          "0000;<control>;Cc;0;BN;;;;;N;NULL;;;;\n"
                          "0041;LATIN CAPITAL LETTER A;Lu;0;L;;;;;N;;;;0061;\n"
                          "003D;EQUALS SIGN;Sm;0;ON;;;;;N;;;;;\n"
                          "0061;LATIN SMALL LETTER A;Ll;0;L;;;;;N;;;0041;;0041\n"
                          "0080;<control>;Cc;0;BN;;;;;N;;;;;\n"
                          "00AA;FEMININE ORDINAL INDICATOR;Lo;0;L;<super> 0061;;;;N;;;;;\n"
                          "0100;LATIN CAPITAL LETTER A WITH MACRON;Lu;0;L;0041 0304;;;;N;;;;0101;\n"
                          "3400;<CJK Ideograph Extension A, First>;Lo;0;L;;;;;N;;;;;\n"
                          "3402;<CJK Ideograph Extension A, Last>;Lo;0;L;;;;;N;;;;;\n"
                          "AC00;<Hangul Syllable, First>;Lo;0;L;;;;;N;;;;;\n"
                          "AC01;<Hangul Syllable, Last>;Lo;0;L;;;;;N;;;;;\n"
                          "E000;<Private Use, First>;Co;0;L;;;;;N;;;;;\n"
                          "E002;<Private Use, Last>;Co;0;L;;;;;N;;;;;\n"
                          "0042;TOO FEW FIELDS;Lu;0\n"
                          "XYZ;NOT HEX;Lu;0;L;;;;;N;;;;;\n"
                          "1F600;GRINNING FACE;So;0;ON;;;;;N;;;;;\n"
                          "FFFD;REPLACEMENT CHARACTER;So;0;ON;;;;;N;;;;;\n");
        Write(files.Symbol, "# icons\nE147;ADD CIRCLE;So;0;ON;;;;;N;;;;;\n");
    }

    // The entry of a code point, as a search finds it.
    std::optional<UnicodeData> Find(const UnicodeDictionary& d, const QString& uplus)
    {
        // No hit and several hits both give nullopt, so a returned entry also proves that the
        // search found exactly one.
        QList<UnicodeData> found;
        d.Search(uplus, found);
        if (found.size() != 1)
            return std::nullopt;
        return found[0];
    }

    QTemporaryDir dir;
    UnicodeFiles files;
};

} // namespace

TEST(BlockData, LinesOfTheBlockFile)
{
    auto basic = BlockData::StringToBlockData("0000..007F; Basic Latin");
    ASSERT_TRUE(basic);
    EXPECT_EQ(basic->Start, 0u);
    EXPECT_EQ(basic->End, 0x7Fu);
    EXPECT_EQ(basic->Name, "Basic Latin");
    EXPECT_EQ(basic->NameUC, "BASIC LATIN");
    // In turn: a comment, blanks, nothing, no semicolon, swapped separators, a non-hex digit and a
    // missing end. Each must be refused rather than read as a partial block.
    for (const char* bad : {"# 0000..007F; Comment", "   ", "", "0000..007F Basic Latin", "0000;007F..Basic",
                            "00G0..007F; Bad hex", "0000..; Empty end"})
        EXPECT_FALSE(BlockData::StringToBlockData(bad)) << bad;
}

TEST_F(UnicodeFixture, EntriesOfTheCharacterFiles)
{
    UnicodeDictionary d(files);
    ASSERT_TRUE(d.Init());
    // The U+ name drops leading zeros: the line for 0041 is found as U+41.
    const auto a = Find(d, "U+41");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Name, "LATIN CAPITAL LETTER A");
    EXPECT_EQ(a->Alias, "");
    EXPECT_EQ(a->UnicodeString, "A");
    EXPECT_EQ(a->Block, "Basic Latin");
    EXPECT_EQ(a->BlockUC, "BASIC LATIN");
    EXPECT_EQ(a->ToString(), "U+41 (LATIN CAPITAL LETTER A)");

    // A control character takes its name from the eleventh field when that is filled, here NULL,
    // and keeps the upper-cased <CONTROL> as alias. With that field empty, as for 0080, the U+
    // name serves as name and the alias stays in lower case.
    const auto nul = Find(d, "U+0");
    ASSERT_TRUE(nul);
    EXPECT_EQ(nul->Name, "NULL");
    EXPECT_EQ(nul->Alias, "<CONTROL>");
    const auto c80 = Find(d, "U+80");
    ASSERT_TRUE(c80);
    EXPECT_EQ(c80->Name, "U+80");
    EXPECT_EQ(c80->Alias, "<control>");

    // Inside a range every code point that has a name by rule is an entry; a range without such names
    // keeps its two ends as written.
    const struct {
        const char* uplus;
        const char* name; // "" when there is no entry
        const char* block;
    } ranged[] = {{"U+3400", "CJK UNIFIED IDEOGRAPH-3400", "CJK Unified Ideographs Extension A"},
                  {"U+3401", "CJK UNIFIED IDEOGRAPH-3401", "CJK Unified Ideographs Extension A"},
                  {"U+3402", "CJK UNIFIED IDEOGRAPH-3402", "CJK Unified Ideographs Extension A"},
                  {"U+3403", "", ""},
                  {"U+AC00", "HANGUL SYLLABLE GA", "Hangul Syllables"},
                  {"U+AC01", "HANGUL SYLLABLE GAG", "Hangul Syllables"},
                  {"U+E000", "<Private Use, First>", "Private Use Area"},
                  {"U+E001", "", ""},
                  {"U+E002", "<Private Use, Last>", "Private Use Area"}};
    // U+3401 has no line in the file yet is found by its generated name, while U+3403 lies past
    // the end of the range. Hangul names are composed from the offset to AC00: offset 0 gives GA,
    // offset 1 adds a final G and gives GAG.
    for (const auto& r : ranged) {
        const auto e = Find(d, r.uplus);
        // An empty expected name starts with the terminating zero, so this demands an entry
        // exactly where the table names one.
        ASSERT_EQ(e.has_value(), *r.name != 0) << r.uplus;
        if (!e)
            continue;
        EXPECT_EQ(e->Name, r.name);
        EXPECT_EQ(e->NameUC, QString(r.name).toUpper());
        EXPECT_EQ(e->Block, r.block);
        EXPECT_EQ(e->UTF32(), QString(r.uplus).mid(2).toUInt(nullptr, 16));
    }
    EXPECT_FALSE(Find(d, "U+42")) << "fewer than 11 fields";
    EXPECT_FALSE(Find(d, "U+100")) << "its block line is malformed, so it lies in no block";

    // Above FFFF a character takes two UTF-16 units. 1F600 less 10000 is F600; its upper ten bits,
    // 3D, give d83d and its lower ten, 200, give de00.
    const auto face = Find(d, "U+1F600");
    ASSERT_TRUE(face);
    EXPECT_EQ(face->UnicodeString.size(), 2);
    EXPECT_TRUE(face->NeedsUPlusNameWindows());
    EXPECT_EQ(face->UPlusNameWindows(), "U+d83d U+de00");
    const auto fffd = Find(d, "U+FFFD");
    ASSERT_TRUE(fffd);
    EXPECT_EQ(fffd->UPlusNameWindows(), "U+FFFD");

    // The symbol file comes last, under its prefix.
    const UnicodeData& icon = d.Data.last();
    EXPECT_EQ(icon.Name, "ICON ADD CIRCLE");
    EXPECT_EQ(icon.Alias, "ICON ");
    EXPECT_EQ(icon.CharacterType, CharacterType::Symbol);
    EXPECT_EQ(icon.Block, "Private Use Area");
    // Six Latin entries, one each for the ideograph and Hangul ranges, two private-use ends, the
    // face, U+FFFD and the icon make 13.
    EXPECT_EQ(d.Data.size(), 13) << "the ideographs are ranges";

    // The enumerator yields name, character, U+ name, alias and upper-cased block in that order.
    // An empty alias is still yielded, and after the end Current gives an empty string.
    UnicodeData::Enumerator e(*a);
    QStringList seen;
    while (e.MoveNext())
        seen << e.Current();
    EXPECT_EQ(seen, QStringList({"LATIN CAPITAL LETTER A", "A", "U+41", "", "BASIC LATIN"}));
    EXPECT_EQ(e.Current(), "");
}

TEST_F(UnicodeFixture, MissingFileStopsTheLoadWhereItIs)
{
    // The path must change before the dictionary is constructed from it. The character file is
    // read before the symbol file, so the 13 entries less the icon remain.
    files.Symbol = dir.filePath("absent.txt");
    UnicodeDictionary d(files);
    EXPECT_FALSE(d.Init());
    EXPECT_EQ(d.FailedFile(), files.Symbol);
    EXPECT_EQ(d.Data.size(), 12) << "the standard file's entries stay";
}

TEST_F(UnicodeFixture, SearchWords)
{
    UnicodeDictionary d(files);
    ASSERT_TRUE(d.Init());
    auto names = [&](const QString& search) {
        QList<UnicodeData> found;
        d.Search(search, found);
        QStringList out;
        for (const auto& e : found)
            out << e.UPlusName;
        return out.join(',').toStdString();
    };
// A string literal, so the compiler joins it with its neighbours in the table. It lists what a
// search can find in the three ranges; U+E001 is absent because private-use ranges keep just their
// ends.
#define RANGED "U+3400,U+3401,U+3402,U+AC00,U+AC01,U+E000,U+E002"
    // Plain words must all match, and a leading '-' excludes: "latin -capital" drops U+41. A
    // leading '=' asks for a whole word, so "=gag" passes over GA. After '-' the '=' has no such
    // effect: "-=sign" still lists U+3D, EQUALS SIGN.
    const struct {
        const char* search;
        const char* expected;
    } cases[] = {
        {"u+41", "U+41"},
        {"U+0041", ""},
        {"-U+41", "U+41"},
        {"latin -capital", "U+0,U+3D,U+61,U+80,U+AA"}, // block names count too
        {"a", "U+41,U+61,U+3400,U+3401,U+3402"},       // whole word or string only: "... EXTENSION A" is a block
        {"u+3401", "U+3401"},
        {"hangul =gag", "U+AC01"},
        {"latin ", "U+0,U+41,U+3D,U+61,U+80,U+AA"},
        {"=sign", "U+3D"},
        {"-=sign", "U+0,U+41,U+3D,U+61,U+80,U+AA," RANGED ",U+1F600,U+FFFD,U+E147"},
        {"-=x", "U+0,U+41,U+3D,U+61,U+80,U+AA," RANGED ",U+1F600,U+FFFD,U+E147"},
        {"-equals", "U+0,U+41,U+61,U+80,U+AA," RANGED ",U+1F600,U+FFFD,U+E147"},
        {"grinning face", "U+1F600"},
        {"emoticons", "U+1F600"},
        {"icon add", "U+E147"},
        {"<control>", "U+0"}, // only the upper-cased alias; U+80's "<control>" never matches
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(c.search), c.expected) << c.search;

    // Two spaces make an empty whole-word test: it passes entries with an
    // empty string (most have an empty alias).
    EXPECT_EQ(names("latin  a"), "U+41,U+61");
#undef RANGED
}

TEST(UnicodeDictionaryFiles, TheInstalledDataFindsFriedShrimp)
{
    UnicodeDictionary d;
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(d.Init()) << d.FailedFile().toStdString();
    // A floor rather than an exact count, so the installed data may grow.
    EXPECT_GT(d.Data.size(), 30000);
    QList<UnicodeData> found;
    d.Search("fried shrimp", found);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].UPlusName, "U+1F364");
    // Ideographs and Hangul syllables inside the ranges of the data.
    for (auto [uplus, name] : {std::pair{"U+4E2D", "CJK UNIFIED IDEOGRAPH-4E2D"},
                               {"U+D7A3", "HANGUL SYLLABLE HIH"},
                               {"U+20000", "CJK UNIFIED IDEOGRAPH-20000"}}) {
        // Emptied so that the size check counts this search alone.
        found.clear();
        d.Search(uplus, found);
        ASSERT_EQ(found.size(), 1) << uplus;
        EXPECT_EQ(found[0].Name, name);
    }
}
