/*
 * Drives the Unicode search page, its string analyzer, the ASCII table and the screenshot run
 * through real widgets, which are found by object name and given clicks, keys or text. The first
 * group of tests writes small data files to a temporary folder, so hit counts are known in
 * advance. A page made there has no character data until it is shown or handed a string, so tests
 * do one of these before they search. The host tests instead open pages inside the main page, and
 * the plain tests need no fixture.
 */
#include "pages/AsciiPlusUnicodeControl.h"
#include "pages/AsciiTableControl.h"
#include "pages/StringAnalyzerControl.h"
#include "pages/UnicodeTableControl.h"
#include "shell/TakeScreenshots.h"

#include "mainpage_fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "support/TestDoubles.h"

using namespace Ruvududor;

namespace {

// Keeps just the last title and text that a page has set, so a test can read what would be shared
// at that moment.
struct RecordingShare : IShare {
    QString title, text;
    QString ShareTitle() const override { return title; }
    void SetShareTitle(const QString& v) override { title = v; }
    QString ShareString() const override { return text; }
    void SetShareString(const QString& v) override { text = v; }
};

// The file is closed when f goes out of scope, so the text is on disk before a page reads it. A
// failed open ends this function only; the caller carries on with the test marked as failed.
void Write(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// 25 entries named "TEST ..." (U+100..U+118), 20 named "TWENTY ...", and A and 😀.
class UnicodePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The cached blocks are static and outlive a fixture. Without the reset, a test could see
        // blocks read for an earlier one.
        BlockDataDictionary::cachedBlock.reset();
        files = {dir.filePath("Blocks.txt"), dir.filePath("UnicodeData.txt"), dir.filePath("Symbols.txt")};
        Write(files.Blocks, "0000..007F; Basic Latin\n0100..017F; Latin Extended-A\n0200..024F; Latin Extended-B\n"
                            "1F600..1F64F; Emoticons\n");
        // Small a is present too, while x is left out on purpose: the analyzer test needs a
        // character without an entry.
        QString data = "0041;LATIN CAPITAL LETTER A;Lu;0;L;;;;;N;;;;0061;\n"
                       "0061;LATIN SMALL LETTER A;Ll;0;L;;;;;N;;;0041;;0041\n";
        // The code is written as four hex digits padded with zeros: i = 10 gives 010a, and the
        // last, i = 24, gives 0118.
        for (int i = 0; i < 25; ++i)
            data += QString("%1;TEST CHARACTER %2;Lu;0;L;;;;;N;;;;;\n").arg(0x100 + i, 4, 16, QChar('0')).arg(i);
        for (int i = 0; i < 20; ++i)
            data += QString("%1;TWENTY CHARACTER %2;Lu;0;L;;;;;N;;;;;\n").arg(0x200 + i, 4, 16, QChar('0')).arg(i);
        data += "1F600;GRINNING FACE;So;0;ON;;;;;N;;;;;\n";
        Write(files.Data, data);
        Write(files.Symbol, "");
    }

    // The files must be set before the page loads, and they are read from the fixture at this
    // call, so a test can change a path first and then make a page that uses it. Nothing is loaded
    // here. The page is given a pointer to share, which outlives it because tests hold the page in
    // a local variable.
    std::unique_ptr<UnicodeTableControl> NewPage()
    {
        auto page = std::make_unique<UnicodeTableControl>();
        page->SetDictionaryFiles(files);
        page->Initialize(&share);
        return page;
    }

    // Searches the whole tree below the widget. ASSERT cannot be used in a function that returns a
    // value, so a missing child is reported by name and null is returned.
    template <typename T>
    static T* Child(QWidget* page, const char* name)
    {
        T* found = page->findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Counts direct children whether visible or not. Rows of the previous result must therefore
    // have left the list already; one merely waiting for deleteLater would still be counted.
    static QList<AsciiPlusUnicodeControl*> Rows(QWidget* page)
    {
        return Child<QWidget>(page, "uiUnicodeList")
            ->findChildren<AsciiPlusUnicodeControl*>(QString(), Qt::FindDirectChildrenOnly);
    }
    static QString Info(QWidget* page) { return Child<QLabel>(page, "uiUnicodeSearchInfo")->text(); }
    // isHidden looks at the button's own state, so the answer does not depend on the page being on
    // screen, as isVisible would.
    static bool PrevShown(QWidget* page) { return !Child<QPushButton>(page, "uiSearchUnicodePrev")->isHidden(); }
    static bool NextShown(QWidget* page) { return !Child<QPushButton>(page, "uiSearchUnicodeNext")->isHidden(); }

    QTemporaryDir dir;
    UnicodeFiles files;
    RecordingShare share;
};

} // namespace

TEST_F(UnicodePageTest, PagesOfTenWithButtonsHiddenAtTheEnds)
{
    auto page = NewPage();
    page->show();
    ASSERT_TRUE(page->DictionaryIsInit());
    auto* next = Child<QPushButton>(page.get(), "uiSearchUnicodeNext");
    auto* prev = Child<QPushButton>(page.get(), "uiSearchUnicodePrev");

    // Lower-case input finds the upper-case names, so the search ignores case.
    QTest::keyClicks(Child<QLineEdit>(page.get(), "uiSearchBox"), "test");
    EXPECT_EQ(Info(page.get()).toStdString(), "25 unicode chars found");
    // 25 hits in pages of ten start at 0, 10 and 20, and the last page holds the remaining 5.
    const struct {
        int start, rows;
        bool prev, next;
    } pages[] = {{0, 10, false, true}, {10, 10, true, true}, {20, 5, true, false}};
    for (const auto& p : pages) {
        EXPECT_EQ(page->CurrentStart(), p.start);
        EXPECT_EQ(Rows(page.get()).size(), p.rows) << p.start;
        EXPECT_EQ(PrevShown(page.get()), p.prev) << p.start;
        EXPECT_EQ(NextShown(page.get()), p.next) << p.start;
        // No click on the last page, so the loop ends at start 20 and the step back below must
        // land on 10.
        if (p.next)
            next->click();
    }
    prev->click();
    EXPECT_EQ(page->CurrentStart(), 10);

    // The start was 10 before this search, so 0 shows that a new search goes back to the first
    // page.
    page->DoSearchUnicode("twenty");
    EXPECT_EQ(page->CurrentStart(), 0);
    EXPECT_TRUE(NextShown(page.get()));
    // 20 hits fill exactly two pages. The second is full, yet Next must go, or it would lead to an
    // empty third page.
    next->click();
    EXPECT_EQ(Rows(page.get()).size(), 10);
    EXPECT_FALSE(NextShown(page.get()));

    page->DoSearchUnicode("nothing like this");
    EXPECT_EQ(Info(page.get()).toStdString(), "No unicode chars found");
    EXPECT_TRUE(Rows(page.get()).isEmpty());
    EXPECT_FALSE(PrevShown(page.get()));
    EXPECT_FALSE(NextShown(page.get()));
}

TEST_F(UnicodePageTest, ShareTextOfThePageAndOfATappedRow)
{
    auto page = NewPage();
    page->resize(600, 900);
    page->show();
    // A leading minus excludes a word. Of the 48 entries, 25, 20 and 1 drop out, which leaves A
    // and 😀.
    page->DoSearchUnicode("-test -twenty -small");
    ASSERT_EQ(Rows(page.get()).size(), 2);
    EXPECT_EQ(share.title.toStdString(), "Unicode character -test -twenty -small from Ruvududor");
    // Codes in the page text are UTF-16 units. U+1F600 less 0x10000 is 0xF600; its upper ten bits,
    // 0x3D, give d83d and its lower ten, 0x200, give de00.
    EXPECT_EQ(share.text, QString::fromUtf8("A LATIN CAPITAL LETTER A U+41\n😀 GRINNING FACE U+d83d U+de00\n"));

    // Lets pending layout work run, since the click positions below are taken from the rows'
    // geometry.
    QApplication::processEvents();
    auto rows = Rows(page.get());
    auto* list = Child<QWidget>(page.get(), "uiUnicodeList");
    // Between the two rows: nothing changes.
    const int gapY = (rows[0]->geometry().bottom() + rows[1]->geometry().top()) / 2;
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, gapY));
    EXPECT_FALSE(rows[0]->Selected());
    EXPECT_FALSE(rows[1]->Selected());
    EXPECT_TRUE(share.text.startsWith("A LATIN"));

    // On a label of the second row: that row alone is selected and shared.
    auto* name = rows[1]->findChild<QLabel*>("uiName");
    // The click lands on the label, not on the row widget, so the row has to react to clicks on
    // its children as well.
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(rows[0]->Selected());
    EXPECT_TRUE(rows[1]->Selected());
    EXPECT_EQ(share.title.toStdString(), "Unicode character U+1F600 from Ruvududor");
    EXPECT_EQ(share.text, QString::fromUtf8("😀"));
    EXPECT_EQ(rows[1]->findChild<QLabel*>("uiOther")->text().toStdString(), "U+1F600 (U+d83d U+de00)");
}

TEST_F(UnicodePageTest, SetStringLoadsFirstAndFailedLoadsReturnAtOnce)
{
    auto page = NewPage();
    ASSERT_FALSE(page->DictionaryIsInit());
    // A key other than "search" still loads the data but starts no search.
    page->SetStringAsync("other", "test");
    EXPECT_TRUE(page->DictionaryIsInit());
    EXPECT_TRUE(page->Found().isEmpty());
    page->SetStringAsync("search", "grinning");
    EXPECT_EQ(Child<QLineEdit>(page.get(), "uiSearchBox")->text(), "grinning");
    ASSERT_EQ(page->Found().size(), 1);
    EXPECT_EQ(page->Found()[0].UPlusName, "U+1F600");

    // Must come before NewPage, which hands the paths to the page.
    files.Data = dir.filePath("missing.txt");
    auto broken = NewPage();
    // Both this call and show need the data. Neither may hang or leave results behind when the
    // file is missing.
    broken->SetStringAsync("search", "a");
    broken->show();
    EXPECT_FALSE(broken->DictionaryIsInit());
    EXPECT_TRUE(broken->Found().isEmpty());
    EXPECT_EQ(Info(broken.get()).toStdString(), "The character data could not be read.");
}

TEST_F(UnicodePageTest, StringAnalyzerListsEachCodePoint)
{
    auto page = NewPage();
    page->show();
    auto* analyzer = Child<StringAnalyzerControl>(page.get(), "uiStringAnalyzer");
    // The page's own search box is looked up under the same name in other tests, so this lookup
    // starts from the analyzer.
    auto* box = Child<QLineEdit>(analyzer, "uiSearchBox");
    auto* info = Child<QLabel>(analyzer, "uiStringAnalyzeInfo");
    auto rows = [&] {
        return Child<QWidget>(analyzer, "uiResultsList")
            ->findChildren<AsciiPlusUnicodeControl*>(QString(), Qt::FindDirectChildrenOnly);
    };
    // Results keep the order of the text and its repeats, and characters without an entry are left
    // out. 😀 takes two UTF-16 units but gives one result.
    const struct {
        const char* text;
        QStringList names;
    } cases[] = {
        {"Aa", {"LATIN CAPITAL LETTER A", "LATIN SMALL LETTER A"}},
        {"AA", {"LATIN CAPITAL LETTER A", "LATIN CAPITAL LETTER A"}},
        {"😀x", {"GRINNING FACE"}}, // one code point beyond U+FFFF, then an x the data lacks
        {"A😀a", {"LATIN CAPITAL LETTER A", "GRINNING FACE", "LATIN SMALL LETTER A"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // QLineEdit signals a change only when the text differs, so neighbouring cases must not be
        // equal.
        box->setText(QString::fromUtf8(c.text));
        QStringList names;
        for (const auto& e : analyzer->Found())
            names << e.Name;
        EXPECT_EQ(names, c.names) << c.text;
        EXPECT_EQ(rows().size(), c.names.size());
    }
    // Relies on the empty text being the last case.
    EXPECT_EQ(info->text().toStdString(), "No unicode chars found");
    // The message counts all 12 hits, while the list shows one page of ten.
    box->setText("AaAaAaAaAaAa");
    EXPECT_EQ(info->text().toStdString(), "12 unicode chars found");
    EXPECT_EQ(rows().size(), 10);
}

TEST(AsciiTablePage, CellsAndTheirPlaces)
{
    AsciiTableControl page;
    page.Initialize(nullptr);
    page.Initialize(nullptr); // built once
    auto* grid = page.findChild<QWidget*>("uiConversionsAsciiTableGrid");
    ASSERT_TRUE(grid);
    auto* layout = qobject_cast<QGridLayout*>(grid->layout());
    // Also shows that the second Initialize added no further cells.
    EXPECT_EQ(layout->count(), 138);
    // Returns glyph, decimal, hex and a last field, which is octal for the ASCII cells and a U+
    // code for the euro sign. An empty place gives an empty list.
    auto cell = [&](int row, int column) -> QStringList {
        auto* item = layout->itemAtPosition(row, column);
        if (!item)
            return {};
        QStringList texts;
        for (const char* name : {"uiChar", "uiDec", "uiHex", "uiOther"})
            texts << item->widget()->findChild<QLabel*>(name)->text();
        return texts;
    };
    EXPECT_EQ(cell(0, 0), QStringList({QString(QChar(0x2400)), "0", "0", "0"}));
    EXPECT_EQ(cell(15, 7), QStringList({QString(QChar(0x2421)), "127", "7f", "177"}));
    // Codes run down the columns, 16 to a column: row 1 of column 4 is 4 * 16 + 1 = 65.
    EXPECT_EQ(cell(1, 4), QStringList({"A", "65", "41", "101"}));
    EXPECT_EQ(cell(0, 1)[1], "16");
    EXPECT_EQ(cell(15, 0)[1], "15");
    EXPECT_EQ(cell(9, 9), QStringList({QString::fromUtf8("€"), "8364", "20ac", "U+20ac"}));
    for (int row = 0; row < 16; ++row)
        EXPECT_TRUE(cell(row, 8).isEmpty()) << "column 8 stays empty";
}

namespace RuvududorTest {

class UnicodeHostTest : public MainPageTest {};

// The fixture files above have no such character, so this search runs on the data the host's page
// loads for itself.
TEST_F(UnicodeHostTest, TheTipsSearchReachesTheUnicodePage)
{
    MainPage* main = NewPage();
    main->Navigation()->SetPageString("uiConversionsUnicodeDataAlign", "search", "Fried Shrimp");
    auto* page = qobject_cast<UnicodeTableControl*>(main->uiAllPages()->Get("uiConversionsUnicodeDataAlign"));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->Found().size(), 1);
    EXPECT_EQ(page->Found()[0].UPlusName, "U+1F364");
    for (const char* name : {"uiConversionsUnicodeDataAlign", "uiConversionsAsciiTableAlign"}) {
        QAbstractButton* button = main->MenuButton(name);
        ASSERT_TRUE(button) << name;
        EXPECT_FALSE(button->isHidden()) << name;
    }
}

TEST_F(UnicodeHostTest, ScreenshotSeriesWritesAPicturePerExistingPage)
{
    MainPage* main = NewPage(800, 815);
    QTemporaryDir out;
    const QStringList written = TakeScreenshots::TakeScreenshotsAsync(main, main->uiAllPages(), out.path());
    QStringList names;
    for (const QString& path : written)
        names << QFileInfo(path).fileName();
    // Steps 3 and 4 write the same file; pages that do not exist yet are skipped.
    for (const char* expected : {"uiCalculatorAlign.png", "uiAdvancedWideAlign.png", "uiFormatAlign.png",
                                 "uiConstantsAlign.png", "uiMemoryAlign.png", "uiCalculatorProgrammerAlign.png",
                                 "uiConversionsAsciiTableAlign.png", "uiConversionsUnicodeDataAlign.png"})
        EXPECT_TRUE(names.contains(expected)) << expected;
    // The list of written paths keeps the repeat, although the second picture replaces the first
    // on disk.
    EXPECT_EQ(names.count("uiFormatAlign.png"), 2);
    for (const QString& name : names)
        EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(name))) << name.toStdString();
    // Compares against distinct names because of that repeat, and so also catches stray files in
    // the folder.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), QSet<QString>(names.begin(), names.end()).size());
    EXPECT_EQ(ShownName(main).toStdString(), "uiCalculatorAlign");
    // Other tests may stand in for pages not built yet; a missing one is skipped and logged.
    if (!AllPagesControl::CanCreate("uiColumnStatsAlign")) {
        EXPECT_FALSE(names.contains("uiColumnStatsAlign.png"));
        EXPECT_TRUE(LogText().contains("TakeScreenshots: step 8 skipped, no page uiColumnStatsAlign"));
    }
}

} // namespace RuvududorTest

// Codes 0 to 1F map to 0x2400 plus the code, so 0x09 gives 0x2409. 7F breaks the pattern and maps
// to 0x2421; space and printable text pass through unchanged.
TEST(UnicodeRowsGlyph, ControlCharactersShowTheirPictures)
{
    // Built from QChar so that code 0 gives a string of length one; an empty literal would hold no
    // character to map.
    const std::pair<QString, QString> cases[] = {
        {QString(QChar(0x09)), QString(QChar(0x2409))}, // ␉
        {QString(QChar(0x00)), QString(QChar(0x2400))}, // ␀
        {QString(QChar(0x1F)), QString(QChar(0x241F))}, // ␟
        {QString(QChar(0x7F)), QString(QChar(0x2421))}, // ␡
        {"A", "A"},
        {" ", " "},
        {QString::fromUtf8("😀"), QString::fromUtf8("😀")},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(AsciiPlusUnicodeControl::GlyphText(text), shown) << text.toStdString();
}
