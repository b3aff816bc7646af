#pragma once
// One token for a wait inside a method: cancelled when the run is stopped
// or when the run has ended, whichever comes first.
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "platform/Cancellation.h"

namespace DuDuzod {

class RunCancellation {
public:
    explicit RunCancellation(const QvRunContext& context) : stop(context.ct(), [this] { source.Cancel(); })
    {
        if (context.ProgramRunContext)
            ended.emplace(context.ProgramRunContext->RunEndToken());
        if (ended)
            endRegistration =
                std::make_unique<Ruvududor::platform::CancellationRegistration>(*ended, [this] { source.Cancel(); });
    }
    Ruvududor::platform::CancellationToken Token() const { return source.Token(); }

private:
    Ruvududor::platform::CancellationTokenSource source;
    Ruvududor::platform::CancellationRegistration stop;
    std::optional<Ruvududor::platform::CancellationToken> ended;
    std::unique_ptr<Ruvududor::platform::CancellationRegistration> endRegistration;
};

} // namespace DuDuzod
