/*
 * Moves spans by clamping positions to the text, so going past its end gives an empty span instead
 * of an index out of range.
 */
#include "duduzod/lexer/ROS.h"

#include <algorithm>

namespace DuDuzod {

ROS::ROS(const QString& text) : Text(text) {}

ROS::ROS(const ROS& rosToCopy, int startingIndex)
    : Text(rosToCopy.Text), CurrIndex(std::clamp(rosToCopy.CurrIndex + startingIndex, 0, int(rosToCopy.Text.size())))
{}

ROS ROS::Slice(int start, int length) const
{
    // On "ABCDE" at index 1, Slice(2, 9) gives from 3 and count 2: a new span over "DE", at index
    // 0.
    const int from = std::clamp(CurrIndex + start, 0, int(Text.size()));
    const int count = std::clamp(length, 0, int(Text.size()) - from);
    return ROS(Text.mid(from, count));
}

} // namespace DuDuzod
