/*
 * Keeps the calculator's memory cells and their names in a settings container as two JSON arrays
 * of strings. Saving writes both lists whole; restoring copies them back entry by entry into the
 * existing lists.
 */
#include "shell/MemoryPersistence.h"

#include "calculator/SimpleCalculator.h"
#include "platform/ApplicationData.h"
#include "tools/JSon.h"
#include "utilities/ILog.h"

#include <algorithm>

namespace Ruvududor {

void MemoryPersistence::SaveMemory(const SimpleCalculator& calculator, platform::ApplicationDataContainer& settings)
{
    settings.SetText("Memory", Vavidez::JSon::Serialize(calculator.Memory().Items()));
    settings.SetText("MemoryNames", Vavidez::JSon::Serialize(calculator.MemoryNames().Items()));
}

namespace {
bool RestoreList(ObservableStringList& list, const QString& key, const platform::ApplicationDataContainer& settings,
                 ILog* log)
{
    const std::optional<QString> stored = settings.Text(key);
    // Nothing stored, as on a first start, counts as success and leaves the list as it is.
    if (!stored || stored->isEmpty())
        return true;
    const std::optional<QStringList> items = Vavidez::JSon::Deserialize<QStringList>(*stored);
    if (!items) {
        if (log)
            log->WriteWithTime(
                "ERROR: Memory: stored {0} is not a JSON array of strings; the cells stay as they are\r\n", {key});
        return false;
    }
    // The list keeps its length: with 20 cells, 25 stored entries fill 20, and 5 stored entries
    // leave cells 5 to 19 unchanged.
    const int n = std::min<int>(items->size(), list.Count());
    for (int i = 0; i < n; ++i)
        list.Replace(i, items->at(i));
    return true;
}
} // namespace

bool MemoryPersistence::RestoreMemory(SimpleCalculator& calculator, const platform::ApplicationDataContainer& settings,
                                      ILog* log)
{
    const bool memory = RestoreList(calculator.Memory(), "Memory", settings, log);
    // Runs before the results are combined, so names are restored even when the cells failed.
    const bool names = RestoreList(calculator.MemoryNames(), "MemoryNames", settings, log);
    return memory && names;
}

} // namespace Ruvududor
