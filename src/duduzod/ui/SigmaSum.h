#pragma once
// The Sigma sum without its screen: reading the two bounds and adding up
// one run of the formula for every whole n from the start to the end.
#include "duduzod/interpreter/RunResult.h"
#include "platform/Cancellation.h"

#include <QString>
#include <functional>
#include <optional>

namespace DuDuzod {

class SigmaSum {
public:
    // The bounds as whole 32-bit numbers in the user's culture. When one is
    // not a number: false, and error holds the message for the start (which
    // is looked at first) or else for the end.
    static bool ReadBounds(const QString& startText, const QString& endText, int& start, int& end, QString& error);

    // The program a Sigma text compiles to: a formula (a text whose first
    // non-blank character is "=") is an expression, assigned to a result
    // variable so that any expression works ("=2*n", "=1/3"); any other text
    // is a program as it stands.
    static QString FormulaProgram(const QString& text);

    // Runs runOnce(n) for n = start .. end, looking at the token before each
    // n, and returns status OK with the total of the results read as numbers
    // and the latest non-empty message. The counter is 64-bit, so an end of
    // the largest 32-bit number ends too. A runOnce that answers nothing
    // adds nothing.
    static RunResult Sum(int start, int end, const Ruvududor::platform::CancellationToken& token,
                         const std::function<std::optional<RunResult>(int n)>& runOnce);
};

} // namespace DuDuzod
