/*
 * Decides when a tip is due, in which order tips appear, and where a link leads. ShowTipIfDue
 * drives it: it measures the days since the last tip, builds the order on first need, and hands
 * list and main page to the popup. Times live in the local settings as text.
 */
#include "shell/Tips.h"
#include "platform/ApplicationData.h"
#include "platform/Launcher.h"
#include "shell/ShareAndClipboard.h"
#include "shell/TipPopup.h"
#include <random>

namespace Ruvududor {

using platform::ApplicationData;

Tips::Tips() : SortedTip(MakeSortedTips()) {}

void Tips::InitTips()
{
    // A second build would find SortedTip already emptied and replace the order with an empty
    // list.
    if (AllTips)
        return;
    QList<Tip> all;
    // mt19937's output is fixed by the standard, so the order is stable
    // from start to start and from build to build.
    std::mt19937 generator(ShuffleSeed);
    for (int i = 0; i < 4 && !SortedTip.isEmpty(); ++i) {
        Tip first = SortedTip.takeFirst();
        if (!first.Text.isEmpty())
            all.append(first);
    }
    while (!SortedTip.isEmpty()) {
        // A plain remainder is used because the standard fixes the generator's output but not that
        // of its distributions. Empty slots count in the size, so they use up draws too.
        const auto i = static_cast<qsizetype>(generator() % static_cast<quint32>(SortedTip.size()));
        if (!SortedTip[i].Text.isEmpty())
            all.append(SortedTip[i]);
        SortedTip.removeAt(i);
    }
    AllTips = all;
}

QString Tips::ToSettingText(const QDateTime& time)
{
    // Plain local time is written without an offset; this conversion adds it, so the instant
    // survives a change of time zone.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

std::optional<QDateTime> Tips::FromSettingText(const QString& text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

double Tips::DaysSinceLastTip(const QDateTime& now)
{
    auto& local = ApplicationData::Current().LocalSettings();
    constexpr double msPerDay = 24.0 * 60 * 60 * 1000;

    std::optional<QDateTime> firstStart;
    if (auto text = local.Text(FIRSTSTARTTIME))
        firstStart = FromSettingText(*text);
    if (!firstStart) {
        firstStart = now;
        local.SetText(FIRSTSTARTTIME, ToSettingText(now));
    }

    // A time that does not read back restarts the schedule from the first start.
    if (auto text = local.Text(LASTTIPTIME)) {
        if (auto last = FromSettingText(*text))
            return static_cast<double>(last->msecsTo(now)) / msPerDay;
    }
    double d = static_cast<double>(firstStart->msecsTo(now)) / msPerDay;
    // A clock set back, or far ahead, counts as 5000 days and makes a tip due.
    if (d < 0 || d > 5000)
        d = 5000;
    return d;
}

void Tips::ShowTipIfDue(TipPopup& popup, ITipNavigation* mainPage, const QDateTime& now)
{
    popup.theMainPage = mainPage;
    TipPopup::PopupType type = TipPopup::PopupType::NoPopup;
    // On the very first start the difference is 0, so the first tip waits 1.7 days, or 40.8 hours.
    if (DaysSinceLastTip(now) > DaysBetweenTips) {
        ApplicationData::Current().LocalSettings().SetText(LASTTIPTIME, ToSettingText(now));
        InitTips();
        type = TipPopup::PopupType::Tip;
    }
    popup.AllTips = AllTips;
    popup.ShowPopup(type);
}

void Tips::JumpTo(const QString& text, ITipNavigation* mainPage)
{
    if (text == QLatin1String("MANUAL")) {
        ShareAndClipboard::OpenManual();
        return;
    }
    if (text.startsWith(QLatin1String("http"))) {
        platform::Launcher::Current().LaunchUriAsync(QUrl(text));
        return;
    }
    if (!mainPage)
        return;
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    const QString first = bar < 0 ? text : text.left(bar);
    // A page that is already selected is not selected again.
    if (first != mainPage->SelectMain())
        mainPage->SetSelectMain(first);
    if (bar >= 0) {
        const QString second = text.mid(bar + 1);
        mainPage->SetSelectSub(second);
        if (second == QLatin1String("uiConversionsUnicodeDataAlign"))
            mainPage->SetPageString(second, QStringLiteral("search"), QStringLiteral("Fried Shrimp"));
    }
}

} // namespace Ruvududor
