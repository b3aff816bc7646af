#include "duduzod/interpreter/RunTracing.h"

#include <algorithm>
#include <mutex>

namespace DuDuzod {

namespace {
std::mutex& ErrorLock()
{
    static std::mutex m;
    return m;
}
QStringList& ErrorList()
{
    static QStringList list;
    return list;
}
} // namespace

void RunTracing::ClearTraceCounts()
{
    CurrCount = TraceCounts();
    // The let-events points are counted from here.
    CheckNextStatement();
}

void RunTracing::CheckNextStatement()
{
    // Each statement of the stretch would have stepped the timing count.
    if (grantedTimed)
        untimedStatements += granted - UncheckedStatements;
    granted = 0;
    UncheckedStatements = 0;
}

void RunTracing::GrantUnchecked(bool timed)
{
    CheckNextStatement();
    // The next count that lets the events run is one of 1, 10001, 20001, ...
    // (a count wraps at 2^32, where it is looked at too).
    const auto count = static_cast<unsigned>(CurrCount.NStatement);
    const unsigned rest = count % 10000u;
    unsigned next = rest == 0 ? 1u : 10001u - rest;
    if (next > 0u - count && count != 0)
        next = 0u - count;
    // The next timed statement: every one while traces print, else the one
    // whose step makes the count a multiple of 16.
    if (timed)
        next = std::min(next, TimeEveryStatement ? 1u : 16u - (untimedStatements & 15u));
    granted = next - 1;
    grantedTimed = timed && !TimeEveryStatement;
    UncheckedStatements = granted;
}

void RunTracing::AddError(const QString& text)
{
    std::lock_guard<std::mutex> lock(ErrorLock());
    auto& list = ErrorList();
    while (list.size() >= MaxErrors)
        list.removeFirst();
    list.append(text);
}

QStringList RunTracing::Errors()
{
    std::lock_guard<std::mutex> lock(ErrorLock());
    return ErrorList();
}

void RunTracing::ClearErrors()
{
    std::lock_guard<std::mutex> lock(ErrorLock());
    ErrorList().clear();
}

} // namespace DuDuzod
