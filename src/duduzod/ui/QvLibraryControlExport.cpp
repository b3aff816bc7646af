// The library screen's HTML, RTF and Markdown exports.
#include "duduzod/ui/QvLibraryControl.h"

namespace DuDuzod {

void QvLibraryControl::wireExportCommands() {}

} // namespace DuDuzod
