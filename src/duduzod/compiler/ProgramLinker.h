#pragma once
// Links converted lines into a statement list: labels, IF blocks, FUNCTION
// bodies (each linked by a linker of its own) and FOR/NEXT pairs.

#include "duduzod/interpreter/FullStatement.h"
#include "duduzod/interpreter/QvFunctionTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <map>
#include <memory>

namespace DuDuzod {

class For;
class FunctionStatement;
class If;
struct ForData;

class ProgramLinker {
public:
    ProgramLinker(QList<FullStatementPtr>& statements, QList<FullStatementPtr>& errorStatements,
                  QHash<QString, int>& lineNumbers, QvFunctionTable& functions);
    ~ProgramLinker();
    ProgramLinker(const ProgramLinker&) = delete;
    ProgramLinker& operator=(const ProgramLinker&) = delete;

    void AddStatement(const FullStatementPtr& statement);
    bool IsInIfStatement() const { return !currIfNesting.isEmpty(); }
    int OpenIfBlocks() const { return static_cast<int>(currIfNesting.size()); }

private:
    struct Body;

    void HandleForNext(const FullStatementPtr& statement, int index, const void* owner);
    void LinkIfNexts(If& statement);
    // Opens a block IF unless too many are open already (then an error).
    void OpenIfBlock(const FullStatementPtr& line, const std::shared_ptr<If>& statement);
    // Hands a line to the open FUNCTION body; true when the body ended with it.
    bool AddToFunction(const FullStatementPtr& line);

    QList<FullStatementPtr>& statements;
    QList<FullStatementPtr>& errorStatements;
    QHash<QString, int>& lineNumbers;
    QvFunctionTable& functions;

    int functionDepth = 0;
    std::shared_ptr<FunctionStatement> currFunction;
    QHash<QString, std::shared_ptr<ForData>> currForData;
    QList<std::shared_ptr<If>> currIfNesting;
    bool refusedIfBlock = false;
    std::map<const FunctionStatement*, std::unique_ptr<Body>> bodies;
};

} // namespace DuDuzod
