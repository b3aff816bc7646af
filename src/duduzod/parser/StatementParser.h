#pragma once
#include "duduzod/lexer/Lexer.h"
#include "duduzod/parser/ParserResultTuple.h"

namespace DuDuzod {

// Reads one logical line: an optional label, then the statement named by
// its first word, an assignment or call, or else an expression statement.
class StatementParser {
public:
    enum class ParseSwitches {
        Normal = 0,
        AllowExtra = 1, // words left after the statement are no error
    };

    explicit StatementParser(const Lexer& lexer) : lexer(lexer) {}

    ParserResultTuple ParseStatement(const ROS& line, ParseSwitches switches = ParseSwitches::Normal) const;

    // One reader per statement: the keyword word and the span after it (for
    // the implicit LET and CALL: the name word and the span from the name).
    ParserResultTuple ParseASSERT(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseBEEP(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseCALL(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseCLS(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseCONSOLE(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseDATA(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseDIM(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseDUMP(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseELSE(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseFOR(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseFOREVER(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseFUNCTION(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseGLOBAL(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseGOSUB(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseGOTO(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseIF(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseIMPORT(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseINPUT(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseLET(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseNEXT(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParsePAPER(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParsePAUSE(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParsePLAY(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParsePRINT(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseRAND(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseREAD(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseREM(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseRESTORE(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseRETURN(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseSPEAK(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseSTOP(const Word& firstWord, const ROS& line) const;
    ParserResultTuple ParseEXPRESSION(const Word& firstWord, const ROS& line) const;

private:
    const Lexer& lexer;
};

} // namespace DuDuzod
