#pragma once
// Wiring the run-time library into the language: the per-run tracing object,
// and the objects the host registers by name. The note player of PLAY and
// BEEP needs the sound engine: the host installs it (MmlNotePlayer::Install).
#include <memory>

namespace DuDuzod {

class IScreenHost;
class QvGlobalConnections;

// Installs the library's hooks into the interpreter; safe to call again.
void InstallRunTimeLibrary();
// Registers "DateTime", "Math", "String" and "System" (and the objects of
// later steps: "Data", "Screen") in the order programs find them listed.
void RegisterRunTimeObjects(QvGlobalConnections& connections, IScreenHost* host);

} // namespace DuDuzod
