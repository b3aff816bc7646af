// Key colours by tag prefix, the two schemes over every keyboard layout,
// and the named-colour model.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>

#include "pages/KeyboardControlBase.h"
#include "pages/KeyboardFourPanelControls.h"
#include "pages/KeyboardProgrammerControl.h"
#include <QLayout>
#include "shell/CalculatorButtonColors.h"
#include "shell/ColorDefinitions.h"
#include "uicontrols/FourPanel.h"

using namespace Ruvududor;
using Scheme = CalculatorButtonColors::ColorScheme;

namespace {
// Asks for the brush straight from the tag, without a button. The erase text lists the digits that
// the current base lacks.
QColor ColorFor(const CalculatorButtonColors& cbc, const QString& tag, const QString& erase = "")
{
    return cbc.BrushForTag(tag, erase).color();
}
// Includes the alpha byte, so the expected values start with 0xFF for an opaque colour.
QRgb Rgb(const QColor& c)
{
    return c.rgba();
}
} // namespace

TEST(KeyColors, PrefixOrderDecidesTheCategory)
{
    CalculatorButtonColors cbc;
    cbc.SetColorScheme(Scheme::Colorful);
    struct Case {
        const char* tag;
        QRgb color;
    };
    // "#KEYmathtrig" and "#KEYmathfloor" also begin with "#KEYmath", so the longer prefixes must
    // be tried first or these keys would get the general math colour. An unknown category falls to
    // the Default brush, 0xFFFFC0CB.
    const Case cases[] = {
        {"#KEYmathtrig|osin", 0xFFFF8C00},                                    // not Math
        {"#KEYmath|oabs", 0xFF4682B4},        {"#KEYconmath|cπ", 0xFF00BFFF}, // not Math
        {"#KEYconphys|cc", 0xFF00008B},       {"#KEYmathfloor|ofloor", 0xFFFF1493},
        {"#KEYprog|bP1", 0xFFB8860B},         {"#KEY|p+", 0xFFFFC0CB}, // empty category, not a digit: Default
        {"#KEYsomethingelse|aC", 0xFFFFC0CB}, {"#KEYnum|n7", 0xFF20B2AA},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rgb(ColorFor(cbc, c.tag)), c.color) << c.tag;

    // Digits of the programmer keyboard: disabled when the base has no such digit.
    EXPECT_EQ(Rgb(ColorFor(cbc, "#KEY|nA", "ABCDEF")), 0xFF808080u);
    // 7 is not in the erase text, so it keeps the digit colour. The last of these cases shows that
    // erasing applies to the empty category: "#KEYnum|nA" stays coloured although A is listed.
    EXPECT_EQ(Rgb(ColorFor(cbc, "#KEY|n7", "ABCDEF")), 0xFF20B2AAu);
    EXPECT_EQ(Rgb(ColorFor(cbc, "#KEY|nA", "")), 0xFF20B2AAu);
    EXPECT_EQ(Rgb(ColorFor(cbc, "#KEYnum|nA", "ABCDEF")), 0xFF20B2AAu);

    // Untagged keys, tags of other shapes and non-text tags keep their background.
    QPushButton untagged, all, number;
    all.setProperty("tag", QString("ALL"));
    number.setProperty("tag", 5);
    for (QPushButton* b : {&untagged, &all, &number}) {
        cbc.SetColor(b, "");
        // An invalid background means that SetColor left the button alone, and the empty style
        // sheet confirms it.
        EXPECT_FALSE(CalculatorButtonColors::KeyBackground(b).isValid());
        EXPECT_TRUE(b->styleSheet().isEmpty());
    }
}

TEST(KeyColors, PlainIsAllBlackAndColorfulComesBack)
{
    CalculatorButtonColors cbc;
    cbc.SetColorScheme(Scheme::Colorful);
    // Holds copies of the brushes, so the switch to Plain below cannot alter what the restored
    // scheme is compared with.
    const QList<QBrush> colorful = cbc.AllKeyBrushes();
    cbc.SetColorScheme(Scheme::Plain);
    for (const QBrush& b : cbc.AllKeyBrushes())
        EXPECT_EQ(Rgb(b.color()), 0xFF000000u);
    for (const QBrush& b : cbc.colorCalcList())
        EXPECT_EQ(Rgb(b.color()), 0xFF000000u);
    EXPECT_EQ(cbc.color9List().size(), 9);
    cbc.SetColorScheme(Scheme::Colorful);
    const QList<QBrush> again = cbc.AllKeyBrushes();
    // The size is asserted first because the loop indexes both lists by position.
    ASSERT_EQ(again.size(), 23);
    for (int i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i].color(), colorful[i].color()) << i;
    EXPECT_EQ(Rgb(cbc.colorFeedback().color()), 0xFF8B4513u);
}

// Both schemes colour every key of every keyboard page, each by a category
// of its own (no layout key falls to the Default brush by a misspelt
// category), and the display in the top slot stays as it is.
TEST(KeyColors, SchemesColourEveryKeyOfTheLayouts)
{
    // These are factories, not pages, so every scheme starts with a fresh page and no colour from
    // the previous scheme can hide a key that was missed.
    const std::vector<std::function<QWidget*()>> pages = {
        [] { return new KeyboardCalculatorFourPanelControl; },
        [] { return new KeyboardProgrammerFourPanelControl; },
        [] { return new KeyboardAdvancedWideFourPanelControl; },
        [] { return new KeyboardAdvancedNarrowFourPanelControl; },
        [] { return new KeyboardFormatFourPanelControl; },
        [] { return new KeyboardConstantsFourPanelControl; },
    };
    CalculatorButtonColors cbc;
    for (Scheme scheme : {Scheme::Plain, Scheme::Colorful}) {
        cbc.SetColorScheme(scheme);
        for (const auto& make : pages) {
            std::unique_ptr<QWidget> page(make());
            auto* top = new QPushButton("top key");
            // The tag is a valid digit tag that would be coloured on a keyboard. A top key without
            // a colour therefore proves that SetColors leaves out the display slot, not that the
            // tag was unknown.
            top->setProperty("tag", QString("#KEYnum|n1"));
            auto* frame = page->findChild<FourPanelViewbox*>();
            ASSERT_NE(frame, nullptr);
            // Adding the key to the layout hands it to the page's widget tree, so the unique_ptr
            // deletes it along with the page.
            frame->ItemTop()->layout()->addWidget(top);
            frame->Initialize();

            cbc.SetColors(page.get(), "ABCDEF");
            for (KeyboardControlBase* keyboard : page->findChildren<KeyboardControlBase*>()) {
                for (QPushButton* key : keyboard->Keys()) {
                    const QColor c = CalculatorButtonColors::KeyBackground(key);
                    const QString tag = key->property("tag").toString();
                    EXPECT_TRUE(c.isValid()) << tag.toStdString();
                    // Plain expects black on every key. Colorful checks that no key has the
                    // Default colour, which would mean its category was not recognised.
                    if (scheme == Scheme::Plain)
                        EXPECT_EQ(Rgb(c), 0xFF000000u) << tag.toStdString();
                    else
                        EXPECT_NE(Rgb(c), 0xFFFFC0CBu) << "Default brush for " << tag.toStdString();
                }
            }
            EXPECT_FALSE(CalculatorButtonColors::KeyBackground(top).isValid());
        }
    }
}

TEST(KeyColors, BaseChangeRecoloursTheDigits)
{
    CalculatorButtonColors cbc;
    cbc.SetColorScheme(Scheme::Colorful);
    KeyboardProgrammerFourPanelControl page;
    page.uiMain->Initialize();
    // Finds a digit key by its exact tag and returns its current colour. A missing key gives 0,
    // which matches none of the expected colours, so the check fails.
    auto digit = [&](const QString& d) {
        for (QPushButton* key : page.KeyboardControl()->Keys())
            if (key->property("tag").toString() == "#KEY|n" + d)
                return Rgb(CalculatorButtonColors::KeyBackground(key));
        return QRgb(0);
    };
    // The erase text leaves just 0 and 1, as in binary: 1 keeps the digit colour and 2 turns grey.
    cbc.SetColors(&page, "23456789ABCDEF");
    EXPECT_EQ(digit("1"), 0xFF20B2AAu);
    EXPECT_EQ(digit("2"), 0xFF808080u);
    // An empty erase text brings every digit back, so colouring again must undo the grey and not
    // merely add to it.
    cbc.SetColors(&page, "");
    EXPECT_EQ(digit("2"), 0xFF20B2AAu);
    EXPECT_EQ(digit("F"), 0xFF20B2AAu);
}

TEST(ColorModel, HueCategoryAndLightness)
{
    struct Case {
        QRgb rgb;
        double hue;
        const char* category;
        const char* dml;
    };
    // The hue runs backwards from 90: it is 90 minus the usual hue angle, wrapped into 0 to 360.
    // Yellow is 90 - 60 = 30, and green is 90 - 120 = -30, which becomes 330. Greys have no hue
    // and report 0, and their category is Monochrome whatever their lightness.
    const Case cases[] = {
        {0xFF808080, 0, "Monochrome", "Medium"}, {0xFFFF0000, 90, "Red", "Medium"},
        {0xFFFFFF00, 30, "Yellow", "Medium"},    {0xFF00FF00, 330, "Green", "Medium"},
        {0xFF00FFFF, 270, "Cyan", "Medium"},     {0xFF0000FF, 210, "Blue", "Medium"},
        {0xFFFF00FF, 150, "Magenta", "Medium"},  {0xFF000000, 0, "Monochrome", "Dark"},
        {0xFFFFFFFF, 0, "Monochrome", "Light"},
    };
    for (const Case& c : cases) {
        const ColorDef def(QColor::fromRgba(c.rgb), "Sample");
        EXPECT_EQ(def.Hued(), c.hue) << std::hex << c.rgb;
        EXPECT_EQ(def.Category(), c.category) << std::hex << c.rgb;
        EXPECT_EQ(def.DML(), c.dml) << std::hex << c.rgb;
    }
    const ColorDef slate(QColor(0x48, 0x3D, 0x8B), "DarkSlateBlue");
    // The full name is split at its capitals and read from the end: the last word is the name, the
    // one before it the first adjective, then the second. A single word leaves the adjectives
    // empty.
    EXPECT_EQ(slate.Name, "Blue");
    EXPECT_EQ(slate.Adjective1, "Slate");
    EXPECT_EQ(slate.Adjective2, "Dark");
    const ColorDef red(QColor(255, 0, 0), "Red");
    EXPECT_EQ(red.Adjective1, "");
}

TEST(ColorModel, WordSplitting)
{
    // The second argument is the position where the word starts, and the word runs up to the next
    // capital that follows a small letter. A run of capitals such as "AB" stays together. A start
    // at the end of the text gives a null string, not merely an empty one.
    EXPECT_EQ(StringUtil::GetWord("MyWord", 0), "My");
    EXPECT_EQ(StringUtil::GetWord("MyWord", 2), "Word");
    EXPECT_EQ(StringUtil::GetWord("abcdef", 0), "abcdef");
    EXPECT_EQ(StringUtil::GetWord("AB", 0), "AB");
    EXPECT_TRUE(StringUtil::GetWord("abc", 3).isNull());
    EXPECT_EQ(StringUtil::SplitByWord("DarkSlateBlue"), (QStringList{"Dark", "Slate", "Blue"}));
    EXPECT_TRUE(StringUtil::SplitByWord("").isEmpty());
}

TEST(ColorModel, SortIsStableAndResetsTheSameList)
{
    ColorDefinitions defs;
    defs.Add(ColorDef(QColor(255, 0, 0), "FirstRed"));
    defs.Add(ColorDef(QColor(0, 0, 255), "Blue"));
    defs.Add(ColorDef(QColor(200, 0, 0), "SecondRed"));
    // The spies are created after the three Add calls, so they count just what the sort itself
    // emits.
    QSignalSpy reset(&defs, &ColorDefinitions::CollectionReset);
    QSignalSpy added(&defs, &ColorDefinitions::ItemAdded);
    QObject hue;
    hue.setProperty("tag", QString("H"));
    // The sort key comes from the sender's tag, here "H" for hue. Both reds have hue 90 and blue
    // has 210, so the reds move together to the front.
    defs.OnColorSort(&hue);
    ASSERT_EQ(defs.Colors().size(), 3);
    EXPECT_EQ(defs.Colors()[0].FullName, "FirstRed"); // equal hues keep their order
    EXPECT_EQ(defs.Colors()[1].FullName, "SecondRed");
    EXPECT_EQ(defs.Colors()[2].FullName, "Blue");
    EXPECT_EQ(reset.count(), 1);
    // The sort clears the list once and adds the three colours again, so a view bound to this
    // object sees one reset and three additions.
    EXPECT_EQ(added.count(), 3);

    QObject unknown;
    unknown.setProperty("tag", QString("Z"));
    // A tag that names no sort key leaves the list as it is and emits no further reset.
    defs.OnColorSort(&unknown);
    EXPECT_EQ(reset.count(), 1);
}

// Every key caption must stay readable on its key: at least 4.5:1 between
// caption and key colour, in both schemes.
TEST(KeyColors, CaptionsContrastWithEveryKeyColour)
{
    // Relative luminance as the web contrast guidelines define it: each channel is made linear
    // first, then weighted by how bright the eye sees it. Black gives 0 and white gives 1.
    auto luminance = [](const QColor& c) {
        auto ch = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    // The tags cover the key categories, with "#KEY|p+" standing for the Default brush.
    const char* tags[] = {"#KEY|n7",           "#KEYbase|b2",      "#KEYclear|aC",    "#KEYconmath|cπ",
                          "#KEYconphys|cc",    "#KEYconnum|c∞",    "#KEYexp|aEE",     "#KEY4func|p+",
                          "#KEYformat|x",      "#KEYmathfloor|of", "#KEYmathbyte|ob", "#KEYmathbit|oa",
                          "#KEYmathlog|olog",  "#KEYmathpow|ox",   "#KEYmathrand|or", "#KEYmathrot|orol",
                          "#KEYmathtrig|osin", "#KEYmath|oabs",    "#KEYmem|m+",      "#KEYnum|n1",
                          "#KEYparen|(",       "#KEYprog|bP1",     "#KEY|p+"};
    for (Scheme scheme : {Scheme::Colorful, Scheme::Plain}) {
        CalculatorButtonColors cbc;
        cbc.SetColorScheme(scheme);
        // 7 is in the second erase text, so "#KEY|n7" is checked both in its digit colour and in
        // the grey of a disabled digit.
        for (const QString erase : {"", "789ABCDEF"}) {
            for (const char* tag : tags) {
                QPushButton key;
                key.setProperty("tag", QString(tag));
                cbc.SetColor(&key, erase);
                const QString sheet = key.styleSheet();
                const QColor back = ColorFor(cbc, tag, erase);
                // The leading space matters: it finds the caption's colour and passes over
                // "background-color: ". The search text has 8 characters, so the colour starts at
                // + 8 and takes 7, as in "#000000".
                const int at = sheet.indexOf(" color: ");
                ASSERT_GE(at, 0) << tag;
                const QColor text(sheet.mid(at + 8, 7));
                ASSERT_TRUE(text.isValid()) << sheet.toStdString();
                // The contrast ratio is the lighter luminance plus 0.05 over the darker one plus
                // 0.05, so white on black gives 1.05 / 0.05 = 21. Taking max and min lets it work
                // for dark and light captions alike.
                const double a = luminance(back) + 0.05, b = luminance(text) + 0.05;
                EXPECT_GE(std::max(a, b) / std::min(a, b), 4.5) << tag << " " << sheet.toStdString();
            }
        }
    }
}

// Colouring a key keeps the style the layout gave it, through scheme changes.
TEST(KeyColors, RecolouringKeepsTheKeysOwnStyle)
{
    QPushButton key;
    key.setProperty("tag", QString("#KEY4func|a☟"));
    key.setStyleSheet("font-size: 20pt");
    CalculatorButtonColors cbc;
    // Going back to Plain makes three colourings of the same key, so any leftovers from an earlier
    // one would add up.
    for (Scheme scheme : {Scheme::Plain, Scheme::Colorful, Scheme::Plain}) {
        cbc.SetColorScheme(scheme);
        cbc.SetColor(&key, "");
        // The key's own style had no closing semicolon. One must be added, or the colour rules
        // after it would run into the font size.
        EXPECT_TRUE(key.styleSheet().startsWith("font-size: 20pt;")) << key.styleSheet().toStdString();
        // A count of one shows that the old colour part is replaced and not appended to.
        EXPECT_EQ(key.styleSheet().count("background-color"), 1);
    }
    EXPECT_TRUE(key.styleSheet().contains("#000000"));
}
