#pragma once

namespace DuDuzod {

// How PRINT spaces an item (PrintExpression::PrintSpaceType).
enum class PrintSpaceType { Default = 0, At = 1, Newline = 2, NoSpace = 3, Tab = 4 };

} // namespace DuDuzod
