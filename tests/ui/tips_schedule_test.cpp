/*
 * Checks when a start of the application shows a tip, which tip it is, and where its link leads.
 * Tips decides from the times in the local settings whether one is due, and the popup moves the
 * stored index on and shows the text. Only those settings carry the schedule from one start to the
 * next, so the tests write them to set up a past. Links end in the navigation interface or the
 * launcher, both replaced by recorders. The data root must be switched to the temporary folder
 * before any setting is touched.
 */
#include "platform/ApplicationData.h"
#include "support/TestDoubles.h"
#include "shell/ShareAndClipboard.h"
#include "shell/TipPopup.h"
#include "shell/Tips.h"
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Ruvududor;
using platform::ApplicationData;

namespace {

// Logs each request as one prefixed string, so a test can compare targets, arguments and order in
// a single list.
struct Navigation : ITipNavigation {
    QString selectMain = "uiCalculatorAlign";
    QStringList calls;
    QString SelectMain() const override { return selectMain; }
    void SetSelectMain(const QString& v) override
    {
        // Kept as well as logged, so that a later SelectMain() reports the page just chosen.
        selectMain = v;
        calls << "main:" + v;
    }
    void SetSelectSub(const QString& v) override { calls << "sub:" + v; }
    void SetPageString(const QString& page, const QString& part, const QString& value) override
    {
        calls << "string:" + page + "/" + part + "/" + value;
    }
};

class TipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplicationData::ReloadFrom(root.path());
        // The schedule's tests see every tip; the site's address is empty by default.
        ApplicationData::Current().RoamingSettings().SetText(TipAddresses::WebsiteSetting, "https://ruvududor.test");
    }
    // The application data is shared by the whole process, so it must not stay on a folder that is
    // about to be deleted.
    void TearDown() override { ApplicationData::Reload(); }

    platform::ApplicationDataContainer& Local() { return ApplicationData::Current().LocalSettings(); }

    // One start of the application at the given time: a fresh tip list and
    // a fresh popup, as the main page has at each start.
    bool StartAt(const QDateTime& when)
    {
        Tips tips;
        TipPopup popup;
        tips.ShowTipIfDue(popup, &nav, when);
        // Copied now, because the popup is gone when this function returns.
        lastText = popup.uiTipHolder->text();
        return popup.isVisibleTo(nullptr) || !popup.isHidden();
    }

    QTemporaryDir root;
    Navigation nav;
    QString lastText;
    // A fixed instant with its own offset, so the results do not depend on the machine's clock or
    // time zone.
    const QDateTime t0 = QDateTime::fromString("2026-03-01T10:00:00.000+01:00", Qt::ISODateWithMs);
};

} // namespace

TEST_F(TipsTest, FirstStartShowsNothingAndTheFirstDueStartShowsTheWebsiteTip)
{
    // The first start only records its time; the wait for the first tip is counted from there.
    EXPECT_FALSE(StartAt(t0));
    EXPECT_TRUE(Local().Contains(Tips::FIRSTSTARTTIME));
    EXPECT_FALSE(Local().Contains(Tips::LASTTIPTIME));
    EXPECT_FALSE(StartAt(t0.addSecs(24 * 3600))); // one day later: not yet

    const QDateTime due = t0.addSecs(2 * 24 * 3600);
    EXPECT_TRUE(StartAt(due));
    EXPECT_TRUE(lastText.startsWith("Please visit the Ruvududor website."));
    // The stored index is that of the tip just shown, not of the next one.
    EXPECT_EQ(Local().Integer(Tips::TIPSETTING), 0);
    EXPECT_EQ(Tips::FromSettingText(*Local().Text(Tips::LASTTIPTIME)), due);
}

TEST_F(TipsTest, TipsComeEveryOnePointSevenDays)
{
    // The first start lies far back, so only the last-tip time can hold a tip back.
    Local().SetText(Tips::FIRSTSTARTTIME, Tips::ToSettingText(t0.addDays(-30)));
    Local().SetText(Tips::LASTTIPTIME, Tips::ToSettingText(t0));
    const qint64 day = 24LL * 3600 * 1000;
    // The wait must be exceeded, not just reached: 86,400,000 ms * 17 / 10 = 146,880,000 ms is
    // still too early. Integer arithmetic keeps this limit exact.
    EXPECT_FALSE(StartAt(t0.addMSecs(day * 17 / 10)));  // exactly 1.7 days
    EXPECT_TRUE(StartAt(t0.addMSecs(day * 171 / 100))); // 1.71 days
    EXPECT_EQ(Tips::FromSettingText(*Local().Text(Tips::LASTTIPTIME)), t0.addMSecs(day * 171 / 100));
    // A last tip in the future (a clock set back) waits until it has passed by 1.7 days.
    Local().SetText(Tips::LASTTIPTIME, Tips::ToSettingText(t0.addDays(3)));
    // One day after the stored time, so not due; the fifth day is two days after it.
    EXPECT_FALSE(StartAt(t0.addDays(4)));
    EXPECT_TRUE(StartAt(t0.addDays(5)));
}

TEST_F(TipsTest, UnreadableSettingsRestartTheSchedule)
{
    Local().SetText(Tips::FIRSTSTARTTIME, Tips::ToSettingText(t0));
    Local().SetText(Tips::LASTTIPTIME, "last Tuesday");
    Local().SetText(Tips::TIPSETTING, "seven");
    // The last-tip time falls back to the first start: one day since then is not due...
    EXPECT_FALSE(StartAt(t0.addDays(1)));
    // ...two days are, and the unreadable index starts the list again.
    EXPECT_TRUE(StartAt(t0.addDays(2)));
    EXPECT_EQ(Local().Integer(Tips::TIPSETTING), 0);

    Local().SetInteger(Tips::TIPSETTING, -12); // below -1: also a fresh start, never a bad index
    // The last tip was shown at day 2, so day 4 is due again and the index is really read.
    EXPECT_TRUE(StartAt(t0.addDays(4)));
    EXPECT_EQ(Local().Integer(Tips::TIPSETTING), 0);
}

TEST_F(TipsTest, DisplayOrderIsFixedFirstFourThenAStableShuffle)
{
    Tips a;
    a.InitTips();
    ASSERT_TRUE(a.AllTips);
    // 62 slots less the eleven empty ones.
    ASSERT_EQ(a.AllTips->size(), 51);
    EXPECT_TRUE(a.SortedTip.isEmpty());
    const QList<Tip> sorted = MakeSortedTips();
    ASSERT_EQ(sorted.size(), 62);
    // The first four tips keep their written order; the shuffle starts after them.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*a.AllTips)[i].Text, sorted[i].Text);
    for (const Tip& t : *a.AllTips)
        EXPECT_FALSE(t.Text.isEmpty()) << "the eleven empty slots never appear";
    a.InitTips(); // built once
    EXPECT_EQ(a.AllTips->size(), 51);

    Tips b;
    b.InitTips();
    // Two lists built separately must agree, because the stored index is used with a new list at
    // each start. Another order would repeat some tips and skip others.
    for (int i = 0; i < 51; ++i)
        EXPECT_EQ((*a.AllTips)[i].Text, (*b.AllTips)[i].Text);
}

TEST_F(TipsTest, TheTipsThatPointToTheSiteNeedItsAddress)
{
    auto& roaming = ApplicationData::Current().RoamingSettings();
    // Builds the list anew on each call, so it sees the address as it is set at that moment.
    auto siteLinks = [] {
        QStringList links;
        for (const Tip& t : MakeSortedTips())
            if (t.Link.contains("ruvududor"))
                links << t.Link;
        return links;
    };
    EXPECT_EQ(siteLinks(), (QStringList{"https://ruvududor.test/", "https://ruvududor.test/apps/unit-notes",
                                        "https://ruvududor.test/articles/percent-keys"}));

    // No text, blanks, a missing scheme and schemes other than web ones all count as no address.
    for (const char* unusable : {"", "   ", "ruvududor.test", "ftp://ruvududor.test/", "javascript:alert(1)"}) {
        SCOPED_TRACE(unusable);
        roaming.SetText(TipAddresses::WebsiteSetting, unusable);
        EXPECT_EQ(TipAddresses::Website(), "");
        EXPECT_TRUE(siteLinks().isEmpty());
        Tips tips;
        tips.InitTips();
        // The three tips that link to the site drop out: 51 - 3 = 48. One of them was the first,
        // so the manual's tip moves up to index 0.
        ASSERT_EQ(tips.AllTips->size(), 48);
        EXPECT_EQ((*tips.AllTips)[0].Text, "The calculator comes with a complete PDF version of the manual");
        for (const Tip& t : *tips.AllTips)
            EXPECT_FALSE(t.Text.isEmpty() || t.Text.contains("website"));
    }
    roaming.Remove(TipAddresses::WebsiteSetting);
    EXPECT_EQ(TipAddresses::Website(), "");
}

TEST_F(TipsTest, EachShowingTakesTheNextTipAndWrapsAfterTheLast)
{
    Tips tips;
    tips.InitTips();
    TipPopup popup;
    popup.AllTips = tips.AllTips;
    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        // No index is stored yet, so the first showing takes tip 0.
        popup.ShowPopup(TipPopup::PopupType::Tip);
        shown << popup.uiTipHolder->text();
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shown[i], (*tips.AllTips)[i].Text);
    EXPECT_EQ(shown[1], "The calculator comes with a complete PDF version of the manual");

    // 50 is the last index of the 51 tips, so the next showing must go back to 0 and not on to 51.
    Local().SetInteger(Tips::TIPSETTING, 50);
    popup.ShowPopup(TipPopup::PopupType::Tip);
    EXPECT_EQ(Local().Integer(Tips::TIPSETTING), 0);
    EXPECT_EQ(popup.uiTipHolder->text(), shown[0]);
}

TEST_F(TipsTest, EachLinkKindSetsUpItsButtonAndIsFollowed)
{
    platform::RecordingLauncher launcher;
    struct Case {
        QString link;
        bool button;
        QString caption;
        QStringList calls;
    };
    // A plain name selects a main page, and a name after the bar also selects a sub page. The
    // Unicode page gets a search text as well, sent last, after the page has been selected. An
    // empty link has no button.
    const Case cases[] = {
        {"https://en.wikipedia.org/wiki/Calculator_input_methods", true, "Go there", {}},
        {"MANUAL", true, "Try it now!", {}},
        {"uiMemoryAlign", true, "Try it now!", {"main:uiMemoryAlign"}},
        {"uiConversionsSubMenu|uiConversionsLength",
         true,
         "Try it now!",
         {"main:uiConversionsSubMenu", "sub:uiConversionsLength"}},
        {"uiConversionsSubMenu|uiConversionsUnicodeDataAlign",
         true,
         "Try it now!",
         {"main:uiConversionsSubMenu", "sub:uiConversionsUnicodeDataAlign",
          "string:uiConversionsUnicodeDataAlign/search/Fried Shrimp"}},
        {"", false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        TipPopup popup;
        popup.theMainPage = &nav;
        // The recorder is shared by the cases, so its log and current page are reset for each.
        nav.calls.clear();
        nav.selectMain = "uiCalculatorAlign";
        // Shown before the tip is set up: a child's isVisible() is false while its window is
        // hidden.
        popup.show();
        popup.SetupTip("A tip", c.link);
        EXPECT_EQ(popup.uiTipHolder->text(), "A tip");
        EXPECT_EQ(popup.uiGoThere->isVisible(), c.button);
        if (!c.button) {
            // Focus can be checked only in an active window, which not every test platform
            // provides.
            EXPECT_TRUE(popup.uiOk->hasFocus() || !popup.isActiveWindow());
            continue;
        }
        EXPECT_EQ(popup.uiGoThere->text(), c.caption);
        popup.uiGoThere->click();
        EXPECT_FALSE(popup.isVisible()) << "following a link closes the popup";
        EXPECT_EQ(nav.calls, c.calls);
    }
    // Counted over all the cases: only the web address is launched as a link and only MANUAL as a
    // file; the other links go through the navigation.
    ASSERT_EQ(launcher.Uris.size(), 1);
    EXPECT_EQ(launcher.Uris[0].toString(), "https://en.wikipedia.org/wiki/Calculator_input_methods");
    ASSERT_EQ(launcher.Files.size(), 1);
    EXPECT_EQ(launcher.Files[0], ShareAndClipboard::ManualPath());
    EXPECT_TRUE(QFile::exists(launcher.Files[0])) << "the manual is installed";
}

TEST_F(TipsTest, AnOpenSubMenuIsNotToggledClosedByItsOwnLink)
{
    nav.selectMain = "uiConversionsSubMenu";
    // JumpTo looks at the current page first and leaves out the main selection, which would close
    // the open menu.
    Tips::JumpTo("uiConversionsSubMenu|uiConversionsWeight", &nav);
    EXPECT_EQ(nav.calls, QStringList{"sub:uiConversionsWeight"});
}

TEST_F(TipsTest, OkClosesThePopupAndTipTextIsPlain)
{
    TipPopup popup;
    popup.show();
    popup.SetupTip("<b>not bold</b>", "");
    // A QLabel left at its default format would detect the tags and show bold text.
    EXPECT_EQ(popup.uiTipHolder->textFormat(), Qt::PlainText);
    popup.uiOk->click();
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(TipsTest, AShowingWithNoTipsLeavesThePopupClosed)
{
    TipPopup popup;
    popup.ShowPopup(TipPopup::PopupType::Tip); // no list given: nothing to show, no division by zero
    EXPECT_TRUE(popup.isHidden());
    // A list that is present but empty is a separate case from no list at all.
    popup.AllTips = QList<Tip>{};
    popup.ShowPopup(TipPopup::PopupType::Tip);
    EXPECT_TRUE(popup.isHidden());
}
