#pragma once

#include "duduzod/interpreter/FullStatement.h"
#include "duduzod/interpreter/RunResult.h"
#include "platform/Cancellation.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

namespace DuDuzod {

class QvGlobalConnections;
class QvRunContext;
class QvProgram;

// A compiled program: its linked statements, the lines that failed to
// compile, and the run context it runs in (kept from one run to the next).
class DuDuzodProgram {
public:
    explicit DuDuzodProgram(std::shared_ptr<QvGlobalConnections> externals = nullptr);
    ~DuDuzodProgram();

    QvRunContext& QvContext() { return *qvContext; }
    std::shared_ptr<QvProgram> QvProgramRecord;

    QList<FullStatementPtr> Statements;
    QList<FullStatementPtr> ErrorStatements;
    int IfNesting = 0; // open IF blocks while compiling

    static int NContinueAsync;

    // Runs from the first statement; never throws.
    void RunAsync(const Ruvududor::platform::CancellationToken& ct, bool keepVariables);
    // The outcome of the last run as a host shows it: an error when a
    // statement failed, else the STOP/END value, the last assignment or "".
    RunResult GetRunResult() const;

    // The run loop from the current PC.
    void ContinueAsync();
    // The run loop over any statement list in a context (also a FUNCTION body).
    static void RunLoop(QvRunContext& context, const QList<FullStatementPtr>& statements);
    // Runs each statement once, in order, with jumps disabled; failures pass on.
    static void EvalInteractiveAsync(QvRunContext& context, const QList<FullStatementPtr>& list);

    bool IsInIfStatement() const { return IfNesting > 0; }
    // Gathers the DATA statements into the run's DATA list and resets the pointer.
    void SetupDataStatements();

    // (line, column), both from 0; only carriage returns end lines.
    static std::pair<int, int> PosToLineRow(const QString& text, int position);

private:
    std::shared_ptr<QvRunContext> qvContext;
};

} // namespace DuDuzod
