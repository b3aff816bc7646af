/*
 * Sorts converted lines, in source order, into the structure a run needs. A line goes to the
 * innermost open IF block, else to the open FUNCTION body, else to the main statement list, where
 * its label is recorded. On the way FOR and NEXT are paired by variable name through currForData.
 * A FUNCTION body has a ProgramLinker of its own that writes into the function's tables, so its
 * labels, blocks and loops stay apart from the main program's.
 */
#include "duduzod/compiler/ProgramLinker.h"

#include "duduzod/parser/ParserLimits.h"
#include "duduzod/statements/FlowStatements.h"

namespace DuDuzod {

// A FUNCTION body: its lines, its own error list (not reported) and its linker.
struct ProgramLinker::Body {
    explicit Body(const std::shared_ptr<FunctionStatement>& function)
        : Function(function), Linker(function->FunctionValue->Statements, Errors, function->FunctionValue->LineNumbers,
                                     function->FunctionValue->Functions)
    {}
    // Keeps the function alive as long as its entry in bodies, which is keyed by the function's
    // address.
    std::shared_ptr<FunctionStatement> Function;
    // Declared before Linker, which holds a reference to it, so it is destroyed after the linker.
    QList<FullStatementPtr> Errors;
    ProgramLinker Linker;
};

ProgramLinker::ProgramLinker(QList<FullStatementPtr>& statements, QList<FullStatementPtr>& errorStatements,
                             QHash<QString, int>& lineNumbers, QvFunctionTable& functions)
    : statements(statements), errorStatements(errorStatements), lineNumbers(lineNumbers), functions(functions)
{}

// Defined here because destroying the bodies map needs the complete Body type, which the header
// only declares.
ProgramLinker::~ProgramLinker() = default;

void ProgramLinker::AddStatement(const FullStatementPtr& statement)
{
    if (!statement)
        return;
    if (!statement->StatementError.isEmpty())
        errorStatements.append(statement);

    // An open IF block comes first: its lines go into the If and not into statements, so they get
    // no index there and no entry in lineNumbers.
    if (!currIfNesting.isEmpty()) {
        const std::shared_ptr<If> open = currIfNesting.last();
        const int index = open->AddStatement(statement->Statement);
        if (open->CurrParseState == If::ParseState::Complete) {
            currIfNesting.removeLast();
            LinkIfNexts(*open);
            return;
        }
        // The address of the branch list only serves as an identity, to tell whether a FOR and a
        // NEXT stand in the same list.
        const void* owner = open->CurrParseState == If::ParseState::AddingElse
                                ? static_cast<const void*>(&open->ElseStatements)
                                : static_cast<const void*>(&open->Statements);
        HandleForNext(statement, index, owner);
        if (auto nested = std::dynamic_pointer_cast<If>(statement->Statement))
            if (nested->CurrParseState != If::ParseState::Complete)
                OpenIfBlock(statement, nested);
        return;
    }

    if (auto function = std::dynamic_pointer_cast<FunctionStatement>(statement->Statement)) {
        currFunction = function;
        functions.insert(function->Name(), function->FunctionValue);
        auto& body = bodies[function.get()];
        if (!body)
            body = std::make_unique<Body>(function);
        ++functionDepth;
        return;
    }

    if (functionDepth > 0) {
        if (AddToFunction(statement))
            --functionDepth;
        return;
    }

    // Taken before the append, so it is the position the line is about to get, and the one its
    // label maps to.
    const int index = static_cast<int>(statements.size());
    statements.append(statement);
    if (!statement->LineNumber.isEmpty()) {
        const auto it = lineNumbers.constFind(statement->LineNumber);
        // The first holder keeps the label. With labels 10, 20, 10 the table maps 10 to index 0
        // and 20 to 1; the third line stays in the program at index 2 but is reported.
        if (it != lineNumbers.constEnd()) {
            const FullStatementPtr& holder = statements.at(it.value());
            const QString holderText = holder && holder->Statement ? holder->Statement->ToString() : QString();
            statement->StatementError =
                QStringLiteral("Line number %1 was already used by %2").arg(statement->LineNumber, holderText);
            errorStatements.append(statement);
        } else {
            lineNumbers.insert(statement->LineNumber, index);
        }
    }
    HandleForNext(statement, index, &statements);
    if (auto ifStatement = std::dynamic_pointer_cast<If>(statement->Statement)) {
        // An IF that is already complete has its branches with it and gets no further lines, so
        // its NEXTs are linked at once.
        if (ifStatement->CurrParseState == If::ParseState::Complete)
            LinkIfNexts(*ifStatement);
        else
            OpenIfBlock(statement, ifStatement);
    }
}

void ProgramLinker::OpenIfBlock(const FullStatementPtr& line, const std::shared_ptr<If>& statement)
{
    if (currIfNesting.size() < ParserLimits::MaxBlockNesting) {
        currIfNesting.append(statement);
        return;
    }
    // Refused, so that no statement tree grows deeper than the limit; the
    // block stays empty and an END IF after it closes the enclosing one.
    statement->CurrParseState = If::ParseState::Complete;
    // The first refused block is reported; the ones inside it add nothing.
    if (refusedIfBlock)
        return;
    refusedIfBlock = true;
    if (line->StatementError.isEmpty())
        errorStatements.append(line); // else listed already
    line->StatementError =
        QStringLiteral("IF blocks nested too deeply (more than %1 open at once)").arg(ParserLimits::MaxBlockNesting);
}

bool ProgramLinker::AddToFunction(const FullStatementPtr& line)
{
    auto& body = bodies[currFunction.get()];
    if (!body)
        body = std::make_unique<Body>(currFunction);
    if (auto loop = std::dynamic_pointer_cast<For>(line->Statement))
        currFunction->AllForStatements.append(loop);
    // A RETURN inside an open IF block is an early exit and does not end the body. Nor does one in
    // a one-line IF, because the line's statement is then the If. The closing RETURN itself is
    // still added to the body.
    const bool ended = std::dynamic_pointer_cast<Return>(line->Statement) && !body->Linker.IsInIfStatement();
    body->Linker.AddStatement(line);
    return ended;
}

void ProgramLinker::HandleForNext(const FullStatementPtr& statement, int index, const void* owner)
{
    if (!statement || !statement->Statement)
        return;
    if (auto loop = std::dynamic_pointer_cast<For>(statement->Statement)) {
        auto data = std::make_shared<ForData>();
        data->ForStatement = loop;
        data->ForPC = index;
        data->Owner = owner;
        // A later FOR over the same variable replaces the entry, so a NEXT pairs with the latest
        // loop of that name.
        currForData.insert(loop->Variable, data);
        return;
    }
    if (auto next = std::dynamic_pointer_cast<Next>(statement->Statement)) {
        next->Owner = owner;
        const auto it = currForData.find(next->Variable);
        if (it == currForData.end())
            return;
        next->ForData = it.value();
        // A NEXT in an IF block continues a loop that stands outside the
        // block; the loop's own NEXT after the block still closes it.
        if (it.value()->Owner == owner)
            currForData.erase(it);
    }
}

void ProgramLinker::LinkIfNexts(If& statement)
{
    const auto link = [this](const QList<IStatementPtr>& list, const void* owner) {
        for (const auto& item : list) {
            auto next = std::dynamic_pointer_cast<Next>(item);
            // Takes only the NEXTs that have no loop yet, such as those in a one-line IF, which do
            // not pass through HandleForNext by themselves.
            if (!next || next->ForData)
                continue;
            const auto it = currForData.constFind(next->Variable);
            if (it == currForData.constEnd())
                continue;
            // The entry stays in currForData, so the loop's own NEXT further down can still find
            // and close it.
            next->ForData = it.value();
            next->Owner = owner;
        }
    };
    link(statement.Statements, &statement.Statements);
    link(statement.ElseStatements, &statement.ElseStatements);
}

} // namespace DuDuzod
