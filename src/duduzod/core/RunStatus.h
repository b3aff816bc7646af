#pragma once

namespace DuDuzod {

// Outcome of a run or of an object's method call (RunResult::RunStatus).
enum class RunStatus { OK = 0, ErrorContinue = 1, ErrorStop = 2 };

} // namespace DuDuzod
