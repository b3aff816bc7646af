// Compiling: the error report of each kind of bad line, the summary line,
// and the structure linking builds (IF blocks, FUNCTION bodies, FOR/NEXT
// pairs, labels, DATA).
#include "duduzod/interpreter_fixtures.h"

#include "duduzod/compiler/DuDuzodCompiler.h"
#include "duduzod/compiler/DuDuzodStatementAdapter.h"
#include "duduzod/interpreter/ErrorLogger.h"
#include "duduzod/interpreter/QvProgramRunContext.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/parser/ParsedStatements.h"
#include "duduzod/statements/DataStatements.h"
#include "duduzod/statements/FlowStatements.h"
#include "duduzod/statements/TextConsole.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

using namespace DuDuzod;

namespace {

// What compiling returns plus the console lines it printed, so that a test can compare the error
// list with the report. CompileText fills both.
struct Compiled {
    CompileResult result;
    QStringList console;
};

// Passes a console but no connections. The lines are copied out because the console is local and
// ends with this function.
Compiled CompileText(const QString& code)
{
    TextConsole console;
    Compiled c{DuDuzodCompiler::CompileAsync(nullptr, &console, nullptr, code), {}};
    c.console = console.Lines();
    return c;
}

using CompilerTest = DuDuzod::Testing::EnUSTest;

} // namespace

TEST_F(CompilerTest, ErrorsAreReportedAtTheirLineInColumnOne)
{
    struct Case {
        const char* code;
        int line;
        const char* messageStart;
    };
    const Case cases[] = {
        {"PRINT 1\n10 PRINT 2\n10 PRINT 3\n", 3, "Line number 10 was already used by PRINT"},
        {"PRINT 1\n\nLET = 5\n", 3, "Expected"},
        // An element without an index cannot be converted; only that line is lost.
        {"x = 1\na[] = 5\ny = 2\n", 2, "ERROR: the element a needs an index in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const Compiled compiled = CompileText(QString::fromUtf8(c.code));
        // ASSERT stops here when the number differs, because the first error is read next.
        ASSERT_EQ(compiled.result.Errors.size(), 1);
        const CompileError& error = compiled.result.Errors.first();
        EXPECT_EQ(error.line, c.line);
        // Column 1 and index 0 are fixed values: they do not say where in the line the problem
        // lies.
        EXPECT_EQ(error.column, 1);
        EXPECT_EQ(error.charindex, 0);
        EXPECT_TRUE(error.message.startsWith(QString::fromUtf8(c.messageStart))) << error.message.toStdString();
        // At least one report line and the summary are needed before the first and last lines are
        // compared.
        ASSERT_GE(compiled.console.size(), 2);
        EXPECT_TRUE(compiled.console.first().startsWith(QStringLiteral("ERROR: line %1 error ").arg(c.line)));
        EXPECT_EQ(compiled.console.last(), QStringLiteral("PARSE: 1 errors"));
    }
}

TEST_F(CompilerTest, EveryFailingLineIsCountedAndTheOthersStillRun)
{
    const Compiled compiled = CompileText(QStringLiteral("a[] = 1\nb() = 2\nc = 3\nLET = 4\n"));
    ASSERT_EQ(compiled.result.Errors.size(), 3);
    EXPECT_EQ(compiled.result.Errors.at(0).line, 1);
    EXPECT_EQ(compiled.result.Errors.at(1).line, 2);
    EXPECT_EQ(compiled.result.Errors.at(2).line, 4);
    EXPECT_EQ(compiled.console.last(), QStringLiteral("PARSE: 3 errors"));
    // Lines that fail keep their place in the program, so there are four statements, not one.
    ASSERT_EQ(compiled.result.Program->Statements.size(), 4);
    compiled.result.Program->RunAsync({}, false);
    EXPECT_EQ(compiled.result.Program->QvContext().GetValue(QStringLiteral("c"), 0)->AsDouble(), 3);
}

TEST_F(CompilerTest, SummaryLine)
{
    // Empty text compiles to no statements. In the next check the line break after b = 2 does not
    // add a third one.
    EXPECT_EQ(CompileText(QString()).console, QStringList{QStringLiteral("PARSE: 0 errors 0 statements")});
    EXPECT_EQ(CompileText(QStringLiteral("a = 1\nb = 2\n")).console,
              QStringList{QStringLiteral("PARSE: 0 errors 2 statements")});
    // A create error counts in the summary but is no CompileError.
    const Compiled bad = CompileText(QStringLiteral("x = a[1, 2, 3]\n"));
    // The two error counts differ on purpose here: three indexes are read without complaint and
    // refused only when the expression is created. A caller that looks at Errors alone would miss
    // it.
    EXPECT_TRUE(bad.result.Errors.isEmpty());
    EXPECT_EQ(bad.console.last(), QStringLiteral("PARSE: 1 errors"));
    EXPECT_TRUE(bad.console.first().contains(QStringLiteral("Create Error: "))) << bad.console.first().toStdString();
}

// Messages name a code by its enumeration name, not by the word written.
TEST_F(CompilerTest, CommandNames)
{
    using C = LexerTypes::Cmd;
    // A code without a name in the enumeration falls back to its number, as the last row shows.
    const std::pair<C, const char*> cases[] = {
        {C::FOR, "FOR"},
        {C::STR, "STR"},
        {C::CHR, "CHR"},
        {C::ENDIF, "ENDIF"},
        {C::ParseError, "ParseError"},
        {C::NotCommand, "NotCommand"},
        {C::IMPORTFUNCTIONSFROM, "IMPORTFUNCTIONSFROM"},
        {C::BLANKLINE, "BLANKLINE"},
        {C::WAIT, "WAIT"},
        {C::OR, "OR"},
        {static_cast<C>(999), "999"},
    };
    for (const auto& [cmd, name] : cases)
        EXPECT_EQ(DuDuzodStatementAdapter::CmdName(cmd), QString::fromLatin1(name)) << name;
}

TEST_F(CompilerTest, ConversionErrorTextsOfRecordsTheParserNeverMakes)
{
    DuDuzodStatementAdapter adapter;
    // Built by hand as the plain base record, a combination the adapter has no conversion for. The
    // result still has a statement, a Rem, so the error comes with something that can stand in the
    // program.
    auto import = std::make_shared<ParsedResult>();
    import->Cmd = LexerTypes::Cmd::IMPORT;
    const FullStatementPtr unhandled = adapter.Convert(import);
    ASSERT_TRUE(unhandled->Statement);
    EXPECT_TRUE(dynamic_cast<Rem*>(unhandled->Statement.get()));
    EXPECT_EQ(unhandled->StatementError, QStringLiteral("ERROR: unhandled IMPORT in "));

    auto let = std::make_shared<ParsedResult>();
    let->Cmd = LexerTypes::Cmd::LET;
    const FullStatementPtr unknown = adapter.Convert(let);
    // Unlike the unhandled command above, a LET record of an unknown type gives no statement at
    // all, so code using the result must check for null.
    EXPECT_FALSE(unknown->Statement);
    // The texts are compared exactly, including the two blanks before "in" and the one after it.
    EXPECT_EQ(unknown->StatementError, QStringLiteral("ERROR: unknown type of LET  in "));

    auto foreverRecord =
        std::make_shared<ParsedFOREVER>(Word(QStringLiteral("GO"), LexerTypes::SymbolType::Identifier));
    foreverRecord->Cmd = LexerTypes::Cmd::FOREVER;
    const FullStatementPtr wait = adapter.Convert(foreverRecord);
    // GO is an identifier and no command word, which is why the message says NotCommand. The
    // adapter falls back to a waiting FOREVER and reports the error beside it.
    EXPECT_EQ(wait->Statement->ToString(), QStringLiteral("FOREVER Wait"));
    EXPECT_EQ(wait->StatementError, QStringLiteral("ERROR: unknown FOREVER type NotCommand"));

    auto play = std::make_shared<ParsedPLAY>(Word(QStringLiteral("GO"), LexerTypes::SymbolType::Identifier), nullptr);
    play->Cmd = LexerTypes::Cmd::PLAY;
    EXPECT_EQ(adapter.Convert(play)->StatementError, QStringLiteral("ERROR: PLAY NotCommand is unknown"));
}

TEST_F(CompilerTest, ConvertsEachKindOfLine)
{
    DuDuzodStatementAdapter adapter;
    const QList<FullStatementPtr> lines = adapter.Parse(QStringLiteral(
        "REM note\n\nEND 5\nRETURN 5\na(1, 2) = 7\na[1, 2] = 7\nx = y²\nIMPORT FUNCTIONS FROM \"lib\"\n"));
    // One result per line: the blank second line becomes a statement too, so indexes below match
    // line numbers minus one.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.at(0)->Statement->ToString(), QStringLiteral("REM  note"));
    EXPECT_EQ(lines.at(1)->Statement->ToString(), QStringLiteral("REM BLANK LINE"));
    // END and RETURN give the same statement type, so END 5 delivers its value in the same way as
    // RETURN 5.
    auto end = std::dynamic_pointer_cast<Return>(lines.at(2)->Statement);
    auto ret = std::dynamic_pointer_cast<Return>(lines.at(3)->Statement);
    ASSERT_TRUE(end && ret);
    EXPECT_EQ(end->ReturnValue->ToString(), ret->ReturnValue->ToString());
    // Round and square brackets after an assigned name mean the same and are written back with
    // round ones.
    EXPECT_EQ(lines.at(4)->Statement->ToString(), QStringLiteral("LET a(1,2)=7"));
    EXPECT_EQ(lines.at(5)->Statement->ToString(), QStringLiteral("LET a(1,2)=7"));
    auto square = std::dynamic_pointer_cast<Let>(lines.at(6)->Statement);
    ASSERT_TRUE(square);
    auto power = std::dynamic_pointer_cast<InfixExpression>(square->Expression);
    ASSERT_TRUE(power);
    // The superscript two is turned into the power operator, so y² is treated as y ** 2.
    EXPECT_EQ(power->Op, QStringLiteral("**"));
    EXPECT_EQ(lines.at(7)->Statement->ToString(), QStringLiteral("IMPORT FUNCTIONS FROM lib"));
    for (const auto& line : lines)
        EXPECT_TRUE(line->StatementError.isEmpty()) << line->StatementError.toStdString();
}

TEST_F(CompilerTest, NestedIfBlocksCollectTheirLines)
{
    const Compiled c = CompileText(QStringLiteral(
        "IF a THEN\nIF b THEN\nx = 1\nELSE\nx = 2\ny = 3\nEND IF\nz = 4\nELSE\nw = 5\nEND IF\nlast = 6\n"));
    const auto& statements = c.result.Program->Statements;
    // The twelve lines leave two statements at the top: the outer IF and the LET after it.
    ASSERT_EQ(statements.size(), 2);
    auto outer = std::dynamic_pointer_cast<If>(statements.at(0)->Statement);
    ASSERT_TRUE(outer);
    // Complete means that END IF was found.
    EXPECT_EQ(outer->CurrParseState, If::ParseState::Complete);
    // The inner IF counts as one statement, followed by z = 4. The ELSE between them belongs to
    // the inner block, which is still open at that point, so only w = 5 goes to the outer ELSE.
    ASSERT_EQ(outer->Statements.size(), 2);
    ASSERT_EQ(outer->ElseStatements.size(), 1);
    auto inner = std::dynamic_pointer_cast<If>(outer->Statements.at(0));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->Statements.size(), 1);
    EXPECT_EQ(inner->ElseStatements.size(), 2);
    EXPECT_EQ(statements.at(1)->Statement->ToString(), QStringLiteral("LET last=6"));
}

TEST_F(CompilerTest, FunctionBodyEndsAtItsLastTopLevelReturn)
{
    const Compiled c = CompileText(
        QStringLiteral("FUNCTION f(a, b)\nIF a > b THEN\nRETURN a\nEND IF\nRETURN b\nx = f(1, 2)\ny = f(1)\n"));
    auto program = c.result.Program;
    // Only the two assignments remain at the top; the function is held in the context's table
    // under its name.
    ASSERT_EQ(program->Statements.size(), 2);
    auto f = std::dynamic_pointer_cast<Function>(program->QvContext().Functions.value(QStringLiteral("f")));
    ASSERT_TRUE(f);
    // The body is the IF block and RETURN b. The RETURN inside the IF does not close the function,
    // as it is not at the body's own level.
    EXPECT_EQ(f->Statements.size(), 2);
    EXPECT_EQ(f->Args.ArgNames, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    program->RunAsync({}, false);
    // 1 > 2 is false, so the second RETURN delivers b, which is 2.
    EXPECT_EQ(program->QvContext().GetValue(QStringLiteral("x"), 0)->AsDouble(), 2);
    // One argument is missing in f(1). The run goes on and the result is NaN.
    EXPECT_TRUE(std::isnan(program->QvContext().GetValue(QStringLiteral("y"), 0)->AsDouble()));
}

TEST_F(CompilerTest, ForNextPairing)
{
    const Compiled c = CompileText(QStringLiteral("FOR i = 1 TO 3\nIF i = 2 THEN NEXT i\nNEXT i\nNEXT j\nNEXT i\n"));
    EXPECT_TRUE(c.result.Errors.isEmpty());
    const auto& s = c.result.Program->Statements;
    ASSERT_EQ(s.size(), 5);
    auto loop = std::dynamic_pointer_cast<For>(s.at(0)->Statement);
    auto conditional =
        std::dynamic_pointer_cast<Next>(std::dynamic_pointer_cast<If>(s.at(1)->Statement)->Statements.at(0));
    auto closing = std::dynamic_pointer_cast<Next>(s.at(2)->Statement);
    ASSERT_TRUE(loop && conditional && closing);
    ASSERT_TRUE(closing->ForData);
    // The link holds the FOR statement and its position in the program, 0 here, which is where
    // NEXT finds the start of its loop.
    EXPECT_EQ(closing->ForData->ForStatement, loop);
    EXPECT_EQ(closing->ForData->ForPC, 0);
    // A NEXT inside an IF shares the loop's data but does not close the loop. Otherwise the NEXT
    // on the third line would find no open FOR.
    EXPECT_EQ(conditional->ForData, closing->ForData);
    // No open FOR: neither NEXT is paired, and neither is an error.
    EXPECT_FALSE(std::dynamic_pointer_cast<Next>(s.at(3)->Statement)->ForData);
    EXPECT_FALSE(std::dynamic_pointer_cast<Next>(s.at(4)->Statement)->ForData);
}

TEST_F(CompilerTest, LabelsAndDataOnlyAtTheTopLevel)
{
    const Compiled c = CompileText(QStringLiteral(
        "10 DATA 1, 2\nIF 1 THEN\n20 DATA 3\nEND IF\nFUNCTION f()\n30 DATA 4\nRETURN 0\n40 DATA 5\nGOTO 20\n"));
    auto program = c.result.Program;
    const auto& labels = program->QvContext().LineNumbers;
    // A label maps to a position in the statement list. The default of -1 keeps a missing label
    // apart from position 0.
    EXPECT_EQ(labels.value(QStringLiteral("10"), -1), 0);
    EXPECT_FALSE(labels.contains(QStringLiteral("20")));
    EXPECT_FALSE(labels.contains(QStringLiteral("30")));
    // Label 40 is at position 2, after DATA and IF, because the function's lines take no place in
    // the main program.
    EXPECT_EQ(labels.value(QStringLiteral("40"), -1), 2);
    auto f = std::dynamic_pointer_cast<Function>(program->QvContext().Functions.value(QStringLiteral("f")));
    ASSERT_TRUE(f);
    // A function keeps its own labels, with positions counted from the start of its body.
    EXPECT_EQ(f->LineNumbers.value(QStringLiteral("30"), -1), 0);
    program->SetupDataStatements();
    const auto& data = program->QvContext().ProgramRunContext->AllDataStatements;
    // Of the four DATA lines only 10 and 40 are collected, in program order; those inside the IF
    // and the function are left out. The lists then hold two items and one.
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(data.at(0)->DataItems().size(), 2);
    EXPECT_EQ(data.at(1)->DataItems().size(), 1);
}

TEST_F(CompilerTest, LaterFunctionReplacesTheEarlierOneEverywhere)
{
    // The call stands before both definitions, so the function cannot be fixed at the moment the
    // call is read.
    const Compiled c =
        CompileText(QStringLiteral("x = f(1)\nFUNCTION f(a)\nRETURN a + 1\nFUNCTION f(a)\nRETURN a + 100\n"));
    c.result.Program->RunAsync({}, false);
    // The second body gives 1 + 100 = 101; the first would have given 2.
    EXPECT_EQ(c.result.Program->QvContext().GetValue(QStringLiteral("x"), 0)->AsDouble(), 101);
    // The table is keyed by name, so the later definition takes over the entry and no second one
    // is added.
    EXPECT_EQ(c.result.Program->QvContext().Functions.size(), 1);
}
