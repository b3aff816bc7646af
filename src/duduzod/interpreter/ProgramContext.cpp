#include "duduzod/interpreter/ProgramContext.h"

namespace DuDuzod {

namespace {
// Made at the first use, so an installer that runs from a static
// initializer of another file finds it there.
const std::shared_ptr<ProgramContext>& DefaultContext()
{
    static const std::shared_ptr<ProgramContext> context = std::make_shared<ProgramContext>();
    return context;
}
} // namespace

ProgramContext& ProgramContext::Default()
{
    return *DefaultContext();
}

ProgramContextPtr ProgramContext::DefaultPtr()
{
    return DefaultContext();
}

} // namespace DuDuzod
