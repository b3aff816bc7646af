/*
 * Sends compile errors to the log that is current on this thread; each Scope remembers the log
 * before it, so scopes must end in the reverse order of their making.
 */
#include "duduzod/interpreter/ErrorLogger.h"

#include "duduzod/interpreter/IConsole.h"
#include "duduzod/interpreter/QvGlobalConnections.h"

namespace DuDuzod {

namespace {
thread_local CompileLog* current = nullptr;
thread_local CompileLog nowhere;
} // namespace

CompileLog& ErrorLogger::Current()
{
    return current ? *current : nowhere;
}

ErrorLogger::Scope::Scope(CompileLog& log) : previous(current)
{
    current = &log;
}

ErrorLogger::Scope::~Scope()
{
    current = previous;
}

void ErrorLogger::WriteCreateError(const QString& text)
{
    CompileLog& log = Current();
    QString line = QStringLiteral("Create Error: ") + text;
    if (log.Line > 0)
        line = QStringLiteral("Line %1: ").arg(log.Line) + line;
    if (log.Console)
        log.Console->Console(line);
    // Skipped when the run's console is the compile console, which already has the line.
    if (log.Connections && log.Connections->DoConsole != log.Console)
        log.Connections->WriteLine(line);
    ++log.NError;
}

} // namespace DuDuzod
