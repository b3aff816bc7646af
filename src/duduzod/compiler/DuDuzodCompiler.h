#pragma once
// Compiling a program text into a runnable, linked program.

#include "duduzod/interpreter/CompileError.h"
#include "duduzod/interpreter/DuDuzodProgram.h"
#include "duduzod/interpreter/ProgramContext.h"

#include <QList>
#include <QString>
#include <memory>

namespace DuDuzod {

class IConsole;
class QvGlobalConnections;
class QvProgram;

class CompileResult {
public:
    std::shared_ptr<DuDuzodProgram> Program;
    QList<CompileError> Errors;
    double ParseTime = 0;
    double EvalTime = 0;
    double PrintTime = 0;
};

class DuDuzodCompiler {
public:
    // Parses, converts and links the code. Lines in error are written to the
    // console (when given) as "ERROR: line N error ..." and returned as
    // CompileError records; a summary "PARSE: ..." line follows.
    static CompileResult CompileAsync(std::shared_ptr<QvGlobalConnections> connections, IConsole* console,
                                      std::shared_ptr<QvProgram> program, const QString& code);
    // The same under a context of the caller's: the program's runs, and
    // every VAL and IMPORT they compile, use it (the one above uses the
    // default context).
    static CompileResult CompileAsync(const ProgramContextPtr& context,
                                      std::shared_ptr<QvGlobalConnections> connections, IConsole* console,
                                      std::shared_ptr<QvProgram> program, const QString& code);
    // Makes VAL and IMPORT compile through this compiler in the default context.
    static void InstallHooks();
};

} // namespace DuDuzod
