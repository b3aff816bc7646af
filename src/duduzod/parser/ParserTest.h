#pragma once
#include "duduzod/parser/StatementParser.h"

#include <QList>
#include <QString>

namespace DuDuzod {

// One program read from package markdown.
class UnparsedProgram {
public:
    QString Name;
    QString Text;
};

// The small reader of package markdown the parser self-test uses.
class MdPackageFile {
public:
    // "### name" sections, each with a ```BASIC fenced block of code.
    static QList<UnparsedProgram> ParseMdFile(const QString& text);
};

// Self-test of the statement parser: single statements and the canonical
// text they must give. Nothing in the application runs it; the pairs are
// the reference for the canonical text.
class ParserTest {
public:
    struct StatementPair {
        const char* Group;
        QString Statement;
        QString Expected; // beginning "ERROR": the statement must fail
    };

    // Every pair, in the order Test() runs them.
    static const QList<StatementPair>& StatementPairs();

    // The number of failed pairs, plus the result of the sample package run.
    static int Test();
    static int TestOneStatement(const StatementParser& p, const QString& statement, const QString& expected);
    static int TestGroup(const StatementParser& p, const char* group);

    static int TestAdditional(const StatementParser& p) { return TestGroup(p, "Additional"); }
    static int TestNumberedLines(const StatementParser& p) { return TestGroup(p, "NumberedLines"); }
    static int TestASSERT(const StatementParser& p) { return TestGroup(p, "ASSERT"); }
    static int TestBEEP(const StatementParser& p) { return TestGroup(p, "BEEP"); }
    static int TestCALL(const StatementParser& p) { return TestGroup(p, "CALL"); }
    static int TestCLS(const StatementParser& p) { return TestGroup(p, "CLS"); }
    static int TestCONSOLE(const StatementParser& p) { return TestGroup(p, "CONSOLE"); }
    static int TestDATA(const StatementParser& p) { return TestGroup(p, "DATA"); }
    static int TestDIM(const StatementParser& p) { return TestGroup(p, "DIM"); }
    static int TestDUMP(const StatementParser& p) { return TestGroup(p, "DUMP"); }
    static int TestELSE(const StatementParser& p) { return TestGroup(p, "ELSE"); }
    static int TestFOR(const StatementParser& p) { return TestGroup(p, "FOR"); }
    static int TestFOREVER(const StatementParser& p) { return TestGroup(p, "FOREVER"); }
    static int TestFUNCTION(const StatementParser& p) { return TestGroup(p, "FUNCTION"); }
    static int TestGLOBAL(const StatementParser& p) { return TestGroup(p, "GLOBAL"); }
    static int TestGOTO_GOSUB(const StatementParser& p) { return TestGroup(p, "GOTO_GOSUB"); }
    static int TestIF(const StatementParser& p) { return TestGroup(p, "IF"); }
    static int TestIMPORT(const StatementParser& p) { return TestGroup(p, "IMPORT"); }
    static int TestINPUT(const StatementParser& p) { return TestGroup(p, "INPUT"); }
    static int TestLET(const StatementParser& p) { return TestGroup(p, "LET"); }
    static int TestNEXT(const StatementParser& p) { return TestGroup(p, "NEXT"); }
    static int TestPAPER(const StatementParser& p) { return TestGroup(p, "PAPER"); }
    static int TestPAUSE(const StatementParser& p) { return TestGroup(p, "PAUSE"); }
    static int TestPLAY(const StatementParser& p) { return TestGroup(p, "PLAY"); }
    static int TestPRINT(const StatementParser& p) { return TestGroup(p, "PRINT"); }
    static int TestRAND(const StatementParser& p) { return TestGroup(p, "RAND"); }
    static int TestREAD(const StatementParser& p) { return TestGroup(p, "READ"); }
    static int TestREM(const StatementParser& p) { return TestGroup(p, "REM"); }
    static int TestRETURN(const StatementParser& p) { return TestGroup(p, "RETURN"); }
    static int TestSPEAK(const StatementParser& p) { return TestGroup(p, "SPEAK"); }
    static int TestSTOP(const StatementParser& p) { return TestGroup(p, "STOP"); }

    // 1 when a line failed, plus 1 when fewer than 500 lines were parsed per millisecond.
    static int TestCompileSpeed(const StatementParser& p, int nlines);
    // The measurement behind it: lines parsed per millisecond, and the lines that failed.
    static double MeasureCompileSpeed(const StatementParser& p, int nlines, int& errors);
    // Parses every program of the installed sample packages.
    static int TestAllMdFiles(const StatementParser& p);
    // 0, or 1 when the folder or one of its package files cannot be read.
    static int TestAllMdFilesIn(const StatementParser& p, const QString& directory);
};

} // namespace DuDuzod
