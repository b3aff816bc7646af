/*
 * Hashes the fields that equality compares, leaving charindex out as Equals does.
 */
#include "duduzod/interpreter/CompileError.h"

#include <QHash>

namespace DuDuzod {

int CompileError::GetHashCode() const
{
    const int h = message.isNull() ? 0 : static_cast<int>(qHash(message));
    return h ^ column ^ line;
}

} // namespace DuDuzod
