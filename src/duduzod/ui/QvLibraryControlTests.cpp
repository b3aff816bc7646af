// The library screen's test commands, F7, the test results and the help
// and web icons.
#include "duduzod/ui/QvLibraryControl.h"

namespace DuDuzod {

void QvLibraryControl::wireTestCommands() {}

void QvLibraryControl::OnTestEditProgramT() {}

} // namespace DuDuzod
