#pragma once

namespace Ruvududor {

// Told by the engine to save the memory cells after every change of a cell
// or of a cell's name.
class DoSaveMemory {
public:
    virtual ~DoSaveMemory() = default;
    virtual void SaveMemory() = 0;
};

} // namespace Ruvududor
