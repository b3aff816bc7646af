// Button measures: what each size class notifies, and the font operations.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "uicontrols/CommonButtonMeasures.h"

using namespace Ruvududor;
using Size = CommonButtonMeasures::Size;

namespace {
// Collects the first argument of each recorded emission, which is the property name, in the order
// of emission. Comparing the result with a list therefore checks both which names were notified
// and their order.
QStringList Names(const QSignalSpy& spy)
{
    QStringList names;
    for (const auto& args : spy)
        names.append(args.at(0).toString());
    return names;
}
} // namespace

TEST(ButtonMeasures, FreshInstanceIsNormal)
{
    CommonButtonMeasures m;
    EXPECT_EQ(m.CurrSize, Size::Normal);
    EXPECT_EQ(m.FontSize(), 40);
    EXPECT_EQ(m.ResultFontSize(), 60);
    EXPECT_EQ(m.ButtonWidthWide(), 150);
    EXPECT_EQ(m.BorderThickness(), 2);
    EXPECT_EQ(m.DiceFontSize(), 400);
    // Attached after construction, so it sees what Init emits and nothing else. Asking for the
    // class the instance already has must stay silent.
    QSignalSpy spy(&m, &CommonButtonMeasures::PropertyChanged);
    m.Init(Size::Normal);
    EXPECT_EQ(spy.count(), 0);
}

TEST(ButtonMeasures, SizeClassesNotifyOnlyWhatChanges)
{
    struct Case {
        Size size;
        QStringList notified;
    };
    const Case cases[] = {
        {Size::Tiny, {"DiceFontSize", "SmallDiceFontSize"}},
        {Size::Smaller, {"DiceFontSize", "SmallDiceFontSize"}},
        {Size::TinyOld,
         {"FontSize", "SmallFontSize", "TinyFontSize", "ResultFontSize", "LabelFontSize", "SmallLabelFontSize",
          "DiceFontSize", "SmallDiceFontSize", "ButtonHeight", "ButtonWidth", "ButtonWidthDouble",
          "ButtonWidthPartWide", "ButtonWidthWide", "BorderThickness"}},
    };
    for (const Case& c : cases) {
        // A fresh instance for each case: the expected list is the difference from Normal, and a
        // reused object would be compared with the case before it.
        CommonButtonMeasures m;
        QSignalSpy spy(&m, &CommonButtonMeasures::PropertyChanged);
        m.Init(c.size);
        EXPECT_EQ(Names(spy), c.notified) << int(c.size);
    }
    CommonButtonMeasures m;
    QSignalSpy dice(&m, &CommonButtonMeasures::PropertyChanged);
    m.Init(Size::Tiny);
    EXPECT_EQ(m.DiceFontSize(), 160);
    EXPECT_EQ(m.SmallDiceFontSize(), 80);
    // This time the change starts from Tiny, not Normal. The double width follows from the single
    // one: 50 gives 100.
    m.Init(Size::TinyOld);
    EXPECT_EQ(m.ButtonWidthDouble(), 100);
    EXPECT_EQ(m.BorderThickness(), 1);
    EXPECT_EQ(m.ButtonWidthWide(), 75);
    // Outside the known classes only the class is recorded.
    m.Init(Size(9));
    EXPECT_EQ(m.CurrSize, Size(9));
    // Still the width of TinyOld, so an unknown class neither resets the measures to Normal nor
    // clears them.
    EXPECT_EQ(m.ButtonWidth(), 50);
}

TEST(ButtonMeasures, ButtonWidthAndFonts)
{
    CommonButtonMeasures m;
    QSignalSpy spy(&m, &CommonButtonMeasures::PropertyChanged);
    // Writing the value already held must not notify.
    m.SetButtonWidth(m.ButtonWidth());
    EXPECT_EQ(spy.count(), 0);
    m.SetButtonWidth(60);
    // The double width is derived from the width, so one write notifies two names: 60 also gives
    // 120.
    EXPECT_EQ(Names(spy), (QStringList{"ButtonWidth", "ButtonWidthDouble"}));
    EXPECT_EQ(m.ButtonWidthDouble(), 120);

    spy.clear();
    m.SetStandardFont();
    m.SetStandardFont();
    EXPECT_EQ(spy.count(), 0);
    m.Set7SegmentFont();
    m.Set7SegmentFont();
    // The count runs on from the clear above: the two calls together account for 2, and the return
    // to the standard font below adds exactly one.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(m.FontFamily()->Families().first(), "DSEG7 Classic");
    m.SetStandardFont();
    EXPECT_EQ(spy.count(), 3);
    m.SetCarriageDot();
    EXPECT_EQ(m.FontFamily()->Families().first(), "GNUTypewriter");
    m.SetCarriageMonogram();
    // Every family text falls back to a font that is always there.
    EXPECT_TRUE(m.FontFamily()->Families().contains("DejaVu Sans"));
}
