#pragma once
// The dialog that shows the outcome of a run started on the library screen,
// with a button that hands the value on: "→▣" to the calculator when one is
// connected, else "Copy" to the clipboard.
#include "duduzod/interpreter/RunResult.h"

namespace DuDuzod {

class ICalculator;

class RunResultDialog {
public:
    // The second button of a result with status OK.
    static QString SecondButton(const ICalculator* calculator);
    // Shows retval (nothing for a STOP SILENT result) and carries out the
    // chosen button.
    static void Show(const RunResult& retval, ICalculator* calculator);
    // "→▣": a number the run gave goes on as it is; text that reads as a
    // number in the user's culture becomes the calculator's value,
    // any other text goes to its message line.
    static void SendToCalculator(const QString& text, ICalculator& calculator);
};

} // namespace DuDuzod
