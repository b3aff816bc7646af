#pragma once

#include <QString>

namespace DuDuzod {

// Text comparison and search by the user's culture's linguistic rules.
class CultureText {
public:
    // Negative, zero or positive. ignoreCase compares letters only by base and accent.
    static int Compare(const QString& a, const QString& b, bool ignoreCase = false);
    // 0-based index of the first match of what in text at or after start, or -1.
    static qsizetype IndexOf(const QString& text, const QString& what, qsizetype start);
};

} // namespace DuDuzod
