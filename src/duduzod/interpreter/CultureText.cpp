#include "duduzod/interpreter/CultureText.h"

#include "platform/NumberFormat.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stsearch.h>
#include <unicode/unistr.h>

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

qsizetype CultureText::IndexOf(const QString& text, const QString& what, qsizetype start)
{
    if (start < 0)
        start = 0;
    if (what.isEmpty())
        return start <= text.size() ? start : -1;
    if (start >= text.size())
        return -1;
    const QByteArray locale = LocaleName();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern = ToIcu(what);
    const icu::UnicodeString target = ToIcu(text);
    icu::StringSearch search(pattern, target, icu::Locale(locale.constData()), nullptr, status);
    if (U_FAILURE(status))
        return text.indexOf(what, start);
    search.getCollator()->setStrength(icu::Collator::TERTIARY);
    search.reset();
    const int32_t found = search.following(static_cast<int32_t>(start), status);
    if (U_FAILURE(status) || found == USEARCH_DONE)
        return -1;
    return found;
}

} // namespace DuDuzod
