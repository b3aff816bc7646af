#pragma once
// The memory cells and their names in the roaming settings: "Memory" and
// "MemoryNames", each the JSON array of the whole list.
#include <QString>

namespace Ruvududor {

namespace platform {
class ApplicationDataContainer;
}
class SimpleCalculator;
class ILog;

class MemoryPersistence {
public:
    // Writes both keys whole.
    static void SaveMemory(const SimpleCalculator& calculator, platform::ApplicationDataContainer& settings);
    // Reads both keys back into the cells, item by item (a longer stored
    // list is cut, a shorter one leaves the remaining cells). A missing,
    // non-text or empty value changes nothing; one that is not a JSON array
    // of strings is ignored with a log line. False when a value was ignored.
    static bool RestoreMemory(SimpleCalculator& calculator, const platform::ApplicationDataContainer& settings,
                              ILog* log);
};

} // namespace Ruvududor
