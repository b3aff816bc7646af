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
inline const QString Website = QStringLiteral("https://ruvududor.example.org/");
inline const QString ManualShop = QStringLiteral("https://www.amazon.com/s?k=Ruvududor+manual");
inline const QString OtherApp = QStringLiteral("https://ruvududor.example.org/apps/unit-notes");
inline const QString PercentKeys = QStringLiteral("https://ruvududor.example.org/articles/percent-keys");
inline const QString CalculatorInput = QStringLiteral("https://en.wikipedia.org/wiki/Calculator_input_methods");
} // namespace TipAddresses

// The 62 tips in authored order (51 with text, 11 empty slots).
QList<Tip> MakeSortedTips();

} // namespace Ruvududor
