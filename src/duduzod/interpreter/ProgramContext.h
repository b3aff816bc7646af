#pragma once
// What a compile hands on to the runs of its program, beyond the program's
// own statements: how to compile another text (VAL, IMPORT), how to find a
// package's program, how to make a note player, and how ASSERT reaches the
// test runner. The layers above install these into the default context, which
// serves every caller that has no context of its own; a compile inside a run
// uses its run's context, so it never reads or changes another program's.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace Ruvududor::platform {
class CancellationToken;
}

namespace DuDuzod {

class DuDuzodProgram;
class IConsole;
class IMmlNotePlayer;
class QvGlobalConnections;
class QvPackage;
class TestRunner;

class ProgramContext;
using ProgramContextPtr = std::shared_ptr<const ProgramContext>;

class ProgramContext {
public:
    // Compiles program text under this context, writing its errors to the
    // console when one is given; installed by the compiler.
    using ProgramCompiler = std::function<std::shared_ptr<DuDuzodProgram>(
        const ProgramContextPtr& context, std::shared_ptr<QvGlobalConnections> connections, IConsole* console,
        const QString& code)>;
    // The code of the package's program of that exact name, or nothing;
    // installed by the program library.
    using ProgramFinder = std::function<std::optional<QString>(QvPackage& package, const QString& name)>;
    // A note player for a token; the music player installs its own.
    using NotePlayerFactory =
        std::function<std::shared_ptr<IMmlNotePlayer>(const Ruvududor::platform::CancellationToken&)>;

    ProgramCompiler Compile;
    ProgramFinder FindProgram;
    NotePlayerFactory MakeNotePlayer;
    // How ASSERT reaches the test runner of a test run.
    std::function<QString(TestRunner&)> RunnerName;
    std::function<void(TestRunner&, const QString&)> AddTestPass;
    std::function<void(TestRunner&, const QString&)> AddTestError;

    // The context of callers that have none of their own; installers write here.
    static ProgramContext& Default();
    // The default context as a program keeps it.
    static ProgramContextPtr DefaultPtr();
};

} // namespace DuDuzod
