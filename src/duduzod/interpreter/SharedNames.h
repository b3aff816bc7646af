#pragma once

#include <QString>

namespace DuDuzod {

// While a program compiles, the many nodes that name the same variable or
// function share one copy of the name's text.
class SharedNames {
public:
    // The shared copy of name (name itself the first time).
    static QString Share(const QString& name);
    // Lets go of the copies; the nodes keep theirs. Called after a compile.
    static void Release();
};

} // namespace DuDuzod
