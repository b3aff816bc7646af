#pragma once

#include <QString>

namespace DuDuzod {

// One compile error as the library screen lists it.
class CompileError {
public:
    int charindex = 0;
    int line = 0;
    int column = 0;
    QString message;

    // charindex takes no part in identity.
    bool Equals(const CompileError& other) const
    {
        return line == other.line && column == other.column && message == other.message;
    }
    bool operator==(const CompileError& other) const { return Equals(other); }
    int GetHashCode() const;
};

} // namespace DuDuzod
