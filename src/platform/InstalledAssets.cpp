/*
 * Answers the assets folder by forwarding to ApplicationData, keeping no copy.
 */
#include "platform/InstalledAssets.h"

#include "platform/ApplicationData.h"

namespace Ruvududor {

QString InstalledAssetsFolder()
{
    return platform::ApplicationData::InstalledFolder();
}

} // namespace Ruvududor
