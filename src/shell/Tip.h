#pragma once
// A tip of the day and the authored list of them.
#include <QList>
#include <QString>

namespace Ruvududor {

struct Tip {
    Tip(const QString& text, const QString& link) : Text(text), Link(link) {}
    // An empty text marks a slot that is never shown.
    QString Text;
    // Empty (no button), "MANUAL", an "http..." address, a page name, or a
    // sub-menu name and a page name joined by "|".
    QString Link;
};

namespace TipAddresses {
// The roaming setting that holds the web site's address; empty (the
// default) hides the web button and the tips that point to the site.
inline const QString WebsiteSetting = QStringLiteral("WebsiteAddress");
// The site's address with a final "/", and with a page of it appended;
// empty when the setting is empty or not an http or https address.
QString Website(const QString& page = QString());
inline const QString ManualShop = QStringLiteral("https://www.amazon.com/s?k=Ruvududor+manual");
inline const QString OtherAppPage = QStringLiteral("apps/unit-notes");
inline const QString PercentKeysPage = QStringLiteral("articles/percent-keys");
inline const QString CalculatorInput = QStringLiteral("https://en.wikipedia.org/wiki/Calculator_input_methods");
} // namespace TipAddresses

// The 62 tips in authored order (51 with text, 11 empty slots); the three
// that point to the web site are empty slots too while it has no address.
QList<Tip> MakeSortedTips();

} // namespace Ruvududor
