#pragma once
// Who runs the library screen's compiled programs (the connection control).
#include "duduzod/interpreter/RunResult.h"

#include <memory>

namespace Ruvududor::platform {
class CancellationTokenSource;
}

namespace DuDuzod {

class DuDuzodProgram;

class IDoRunProgam {
public:
    virtual ~IDoRunProgam() = default;
    // Runs the program through the package its source belongs to.
    virtual RunResult DoRunProgramAsync(const std::shared_ptr<DuDuzodProgram>& program,
                                        Ruvududor::platform::CancellationTokenSource* cts, bool keepVariables) = 0;
    // True when the package of the program's source runs a program now.
    virtual bool ProgramCurrentlyRunning(const DuDuzodProgram* program) = 0;
    // Hides the character screen.
    virtual void CloseScreen() = 0;
};

} // namespace DuDuzod
