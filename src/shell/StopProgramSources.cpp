#include "shell/StopProgramSources.h"

#include "platform/Cancellation.h"

namespace Ruvududor {

void StopProgramSources::SetStopProgramCancellationTokenSource(platform::CancellationTokenSource* source)
{
    sources_.append(source);
}

void StopProgramSources::SetStopProgramVisibility(DuDuzod::Visibility visibility)
{
    if (visibility == DuDuzod::Visibility::Visible) {
        if (show_)
            show_(true);
        return;
    }
    if (!sources_.isEmpty())
        sources_.removeLast();
    if (sources_.isEmpty() && show_)
        show_(false);
}

void StopProgramSources::OnStopProgram()
{
    if (platform::CancellationTokenSource* newest = Newest())
        newest->Cancel();
}

} // namespace Ruvududor
