#include "duduzod/interpreter/CultureText.h"

#include "platform/NumberFormat.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/ucol.h>
#include <unicode/usearch.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace DuDuzod {

namespace {
icu::UnicodeString ToIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QByteArray LocaleName()
{
    QString name = Ruvududor::platform::Culture::Current().Name;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return name.isEmpty() ? QByteArray("root") : name.toLatin1();
}

// Collators are costly to open; keep one per locale and strength.
icu::Collator* CollatorFor(const QByteArray& locale, bool ignoreCase)
{
    static std::mutex lock;
    static std::map<std::pair<QByteArray, bool>, std::unique_ptr<icu::Collator>> cache;
    std::lock_guard<std::mutex> guard(lock);
    auto& slot = cache[{locale, ignoreCase}];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(icu::Collator::createInstance(icu::Locale(locale.constData()), status));
        if (U_FAILURE(status) || !slot) {
            slot.reset();
            return nullptr;
        }
        slot->setStrength(ignoreCase ? icu::Collator::SECONDARY : icu::Collator::TERTIARY);
    }
    return slot.get();
}
} // namespace

int CultureText::Compare(const QString& a, const QString& b, bool ignoreCase)
{
    icu::Collator* collator = CollatorFor(LocaleName(), ignoreCase);
    if (!collator) {
        return ignoreCase ? QString::compare(a, b, Qt::CaseInsensitive) : QString::compare(a, b);
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = collator->compare(ToIcu(a), ToIcu(b), status);
    if (U_FAILURE(status))
        return QString::compare(a, b);
    return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

namespace {
// One search per thread, kept for its locale and pattern: a program calls
// the same search many times over one text.
class KeptSearch {
public:
    KeptSearch() = default;
    KeptSearch(const KeptSearch&) = delete;
    KeptSearch& operator=(const KeptSearch&) = delete;
    ~KeptSearch()
    {
        Close();
        if (collator)
            ucol_close(collator);
    }
    // The search for what under locale, set on the first window of text.
    UStringSearch* For(const QByteArray& locale, const QString& what, QStringView window)
    {
        UErrorCode status = U_ZERO_ERROR;
        if (search && locale == storedLocale && what == pattern) {
            usearch_setText(search, Utf16(window), static_cast<int32_t>(window.size()), &status);
            return U_SUCCESS(status) ? search : nullptr;
        }
        Close();
        if (locale != storedLocale || !collator) {
            if (collator)
                ucol_close(collator);
            collator = ucol_open(locale.constData(), &status);
            if (U_FAILURE(status)) {
                collator = nullptr;
                return nullptr;
            }
            ucol_setStrength(collator, UCOL_TERTIARY);
            storedLocale = locale;
        }
        pattern = what;
        search = usearch_openFromCollator(Utf16(pattern), static_cast<int32_t>(pattern.size()), Utf16(window),
                                          static_cast<int32_t>(window.size()), collator, nullptr, &status);
        if (U_FAILURE(status)) {
            Close();
            return nullptr;
        }
        return search;
    }

private:
    static const UChar* Utf16(QStringView text) { return reinterpret_cast<const UChar*>(text.utf16()); }
    void Close()
    {
        if (search)
            usearch_close(search);
        search = nullptr;
        pattern.clear();
    }
    UStringSearch* search = nullptr;
    UCollator* collator = nullptr;
    QByteArray storedLocale;
    QString pattern;
};

// Where the text may be cut without changing what the search sees near the
// cut: between two ASCII units no contraction, combining mark or surrogate
// pair reaches across.
bool CutsCleanly(const QString& text, qsizetype at)
{
    return at <= 0 || at >= text.size() || (text.at(at - 1).unicode() < 0x80 && text.at(at).unicode() < 0x80);
}

// Units of context kept on each side of the part searched.
constexpr qsizetype Context = 32;
} // namespace

qsizetype CultureText::IndexOf(const QString& text, const QString& what, qsizetype start)
{
    if (start < 0)
        start = 0;
    if (what.isEmpty())
        return start <= text.size() ? start : -1;
    if (start >= text.size())
        return -1;
    const QByteArray locale = LocaleName();
    thread_local KeptSearch kept;
    // The search runs on a window from a little before start; a match is
    // taken once the window reaches well past its end, so a match near start
    // costs near nothing. The window grows four times over until then.
    qsizetype from = std::max<qsizetype>(0, start - Context);
    while (!CutsCleanly(text, from))
        --from;
    qsizetype reach = std::max<qsizetype>(256, 4 * what.size());
    for (;;) {
        qsizetype to = std::min(text.size(), start + reach);
        while (!CutsCleanly(text, to))
            ++to;
        const QStringView window = QStringView(text).mid(from, to - from);
        UStringSearch* search = kept.For(locale, what, window);
        if (!search)
            return text.indexOf(what, start);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t found = usearch_following(search, static_cast<int32_t>(start - from), &status);
        if (U_FAILURE(status))
            return -1;
        if (found != USEARCH_DONE) {
            const qsizetype end = from + found + usearch_getMatchedLength(search);
            if (to == text.size() || end + Context <= to)
                return from + found;
        } else if (to == text.size()) {
            return -1;
        }
        reach *= 4;
    }
}

} // namespace DuDuzod
