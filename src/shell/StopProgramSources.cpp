/*
 * Keeps a list of cancellation sources in which the newest is cancelled first. A hide request
 * drops the newest, and the stop control is hidden only when none is left.
 */
#include "shell/StopProgramSources.h"

#include "platform/Cancellation.h"

namespace Ruvududor {

void StopProgramSources::SetStopProgramCancellationTokenSource(platform::CancellationTokenSource* source)
{
    sources.append(source);
}

void StopProgramSources::SetStopProgramVisibility(DuDuzod::Visibility visibility)
{
    if (visibility == DuDuzod::Visibility::Visible) {
        if (show)
            show(true);
        return;
    }
    // A hide request with an empty list still reports hidden.
    if (!sources.isEmpty())
        sources.removeLast();
    if (sources.isEmpty() && show)
        show(false);
}

void StopProgramSources::OnStopProgram()
{
    if (platform::CancellationTokenSource* newest = Newest())
        newest->Cancel();
}

} // namespace Ruvududor
