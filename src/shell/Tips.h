#pragma once
// The tip of the day: the display order, the schedule kept in the local
// settings, and following a tip's link.
#include "shell/Tip.h"
#include "uicontrols/ITipNavigation.h"
#include <QDateTime>
#include <QList>
#include <optional>

namespace Ruvududor {

class TipPopup;

class Tips {
public:
    static constexpr double DaysBetweenTips = 1.7;
    static inline const QString LASTTIPTIME = QStringLiteral("LastTipTime");
    static inline const QString TIPSETTING = QStringLiteral("TipIndex");
    // When the application first ran on this device (ISO 8601 with offset).
    static inline const QString FIRSTSTARTTIME = QStringLiteral("FirstStartTime");
    static constexpr quint32 ShuffleSeed = 932;

    Tips();

    // The authored list; emptied by InitTips.
    QList<Tip> SortedTip;
    // The display order; no list until InitTips has run.
    std::optional<QList<Tip>> AllTips;

    // Builds AllTips once: the first four tips, then the rest with text in
    // a shuffled order that is the same on every start.
    void InitTips();

    // The Loaded handler's tip check: shows the popup when the last tip (or
    // the first start) is more than DaysBetweenTips old.
    void ShowTipIfDue(TipPopup& popup, ITipNavigation* mainPage, const QDateTime& now = QDateTime::currentDateTime());

    // Days since the last tip, or since the first start when no readable
    // "LastTipTime" is stored (clamped to 0..5000). Records the first start
    // when it is not yet recorded.
    static double DaysSinceLastTip(const QDateTime& now);

    // Follows a link: "MANUAL", an "http" address, a page name, or
    // "SubMenu|page".
    static void JumpTo(const QString& text, ITipNavigation* mainPage);

    static QString ToSettingText(const QDateTime& time);
    static std::optional<QDateTime> FromSettingText(const QString& text);
};

} // namespace Ruvududor
