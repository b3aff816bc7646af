#include "duduzod/interpreter/RunTracing.h"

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
