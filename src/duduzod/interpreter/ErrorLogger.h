#pragma once

#include <QString>

namespace DuDuzod {

class IConsole;
class QvGlobalConnections;

// The state of one compile: where its create errors go and how many there
// were. It lives on the compiling code's stack and holds nothing of a run.
struct CompileLog {
    IConsole* Console = nullptr;
    // Create errors also reach the run's console (not owned).
    QvGlobalConnections* Connections = nullptr;
    int NError = 0;
    int Line = 0;
};

// Reports compile-time errors from code that has no run context, into the
// compile in progress on this thread.
class ErrorLogger {
public:
    // The innermost compile of this thread; outside any compile a log that
    // writes nowhere.
    static CompileLog& Current();
    // Makes `log` the current one for its lifetime: a compile inside a run
    // (VAL, IMPORT) keeps to its own log and gives the outer one back.
    class Scope {
    public:
        explicit Scope(CompileLog& log);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CompileLog* previous;
    };
    // "Create Error: " + text (after "Line N: " when a line is set) on the
    // compile console and the run console; counts the error.
    static void WriteCreateError(const QString& text);
};

} // namespace DuDuzod
