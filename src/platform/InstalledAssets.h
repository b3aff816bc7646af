#pragma once
#include <QString>

namespace Ruvududor {

// The folder the layouts, fonts list and data files are read from.
QString InstalledAssetsFolder();

} // namespace Ruvududor
