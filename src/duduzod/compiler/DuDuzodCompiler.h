#pragma once
// Compiling a program text into a runnable, linked program.

#include "duduzod/interpreter/CompileError.h"
#include "duduzod/interpreter/DuDuzodProgram.h"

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
    // Connects VAL, IMPORT and the end-of-run clean-up to the statements.
    static void InstallHooks();
};

} // namespace DuDuzod
