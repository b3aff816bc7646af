#pragma once

#include <QString>
#include <memory>

namespace DuDuzod {

class IConsole;
class QvGlobalConnections;

// Reports compile-time errors from code that has no run context.
class ErrorLogger {
public:
    static IConsole* DoConsole;
    static std::shared_ptr<QvGlobalConnections> ExternalConnections;
    static int NError;
    static int Line;

    static void SetConsole(IConsole* console) { DoConsole = console; }
    static void SetExternals(std::shared_ptr<QvGlobalConnections> connections)
    {
        ExternalConnections = std::move(connections);
    }
    // "Create Error: " + text (after "Line N: " when a line is set) on the
    // compile console and the run console; counts the error.
    static void WriteCreateError(const QString& text);
};

} // namespace DuDuzod
