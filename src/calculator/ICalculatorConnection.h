#pragma once
#include <QString>

namespace DuDuzod {

class ButtonToProgramList;
class IDoStopProgram;

// The language host as the calculator sees it.
class ICalculatorConnection {
public:
    virtual ~ICalculatorConnection() = default;
    // Shows the program library.
    virtual void DoProgramButton() = 0;
    // Runs the program bound to a programmable key ("P1" to "P5"); the
    // result goes back to the calculator through the host, not through here.
    virtual void DoRunButtonProgramAsync(const QString& tag) = 0;
    // The one list of key bindings; the same object on every call.
    virtual ButtonToProgramList* GetButtonToProgramList() = 0;
    virtual void SetDoStopProgram(IDoStopProgram* doStopProgram) = 0;
};

} // namespace DuDuzod
