// The library screen's package import with its conflict dialog, the flags
// and the code snippets.
#include "duduzod/ui/QvLibraryControl.h"

namespace DuDuzod {

void QvLibraryControl::wireImportCommands() {}

} // namespace DuDuzod
