#pragma once
#include <QString>

namespace DuDuzod {

// A read-only span: the unread rest of a text. Moving a span on never
// changes or copies the text (QString shares its data).
class ROS {
public:
    QString Text;
    int CurrIndex = 0;

    ROS() = default;
    explicit ROS(const QString& text);
    ROS(const ROS& rosToCopy, int startingIndex);

    int Length() const { return Text.size() - CurrIndex; }
    bool IsEmpty() const { return Length() <= 0; }
    QChar operator[](int i) const { return Text.at(CurrIndex + i); }
    QString ToString() const { return Text.mid(CurrIndex); }

    // Same text, moved on by startingIndex.
    ROS Slice(int startingIndex) const { return ROS(*this, startingIndex); }
    // A new span over a copy of length characters, starting start characters in.
    ROS Slice(int start, int length) const;
};

} // namespace DuDuzod
