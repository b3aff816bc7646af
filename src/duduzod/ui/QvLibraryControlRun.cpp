// The library screen's runs: the edited program, the Sigma sum, the result
// dialog, the background compiler and stopping a run.
#include "duduzod/ui/QvLibraryControl.h"

namespace DuDuzod {

void QvLibraryControl::wireRunCommands() {}

void QvLibraryControl::loadedRunSteps() {}

void QvLibraryControl::OnRunEditProgram() {}

void QvLibraryControl::OnRunEditSigma() {}

void QvLibraryControl::StopProgram() {}

} // namespace DuDuzod
