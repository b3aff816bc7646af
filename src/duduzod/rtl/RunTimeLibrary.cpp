/*
 * Connects the library to the interpreter in two independent steps: a factory that makes a new
 * tracing object on each call, and a set of objects added to one connections object.
 */
#include "duduzod/rtl/RunTimeLibrary.h"

#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/rtl/MathValues.h"
#include "duduzod/rtl/RTLData.h"
#include "duduzod/rtl/RTLDateTime.h"
#include "duduzod/rtl/RTLSystemX.h"
#include "duduzod/rtl/ScreenValues.h"

namespace DuDuzod {

void InstallRunTimeLibrary()
{
    QvProgramRunContext::TracingFactory = [] { return std::make_shared<RTLSystemX>(); };
}

void RegisterRunTimeObjects(QvGlobalConnections& connections, IScreenHost* host)
{
    connections.AddExternal(std::make_shared<RTLData>());
    connections.AddExternal(std::make_shared<RTLDateTime>());
    connections.AddExternal(std::make_shared<MathValues>());
    // ScreenValues keeps this plain pointer: it may be null, but a host that is given must outlive
    // the object.
    connections.AddExternal(std::make_shared<ScreenValues>(host));
    connections.AddExternal(std::make_shared<RTLString>());
    connections.AddExternal(std::make_shared<RTLSystemX>());
}

} // namespace DuDuzod
