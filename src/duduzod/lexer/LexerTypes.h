#pragma once
// The lexer's enumerations, apart from the Lexer class so that Word can use
// them without a cycle. Reach them as Lexer::SymbolType and so on.
#include "duduzod/lexer/CommandList.h"

namespace DuDuzod {

struct LexerTypes {
    enum class SymbolType {
        CommentBegin = 0,
        CommentText = 1,
        External = 2,
        Flag = 3,
        Identifier = 4,
        MalformedString = 5,
        NewLine = 6,
        Number = 7,
        Operator = 8,
        Punctuation = 9,
        Reserved = 10,
        String = 11,
        WS = 12,
        Unknown = 13,
    };

    enum class OperatorType {
        NotOperator = 0,
        Other = 1,
        Compare = 2,
        Addition = 3,
        Subtraction = 4,
        Multiplication = 5,
        Root = 6,
        Power = 7,
        RaiseToThePower = 8,
        Corvane = 9,
        Logic = 10,
    };

    // The codes of the command list (CommandList.h), with their numbers.
    enum class Cmd {
#define RVD_COMMAND_CODE(name, code, table, spelling) name = code,
        RVD_COMMAND_LIST(RVD_COMMAND_CODE)
#undef RVD_COMMAND_CODE
    };

    enum class LexerSwitches {
        Normal = 0,
        PreferOperators = 1,
    };
};

} // namespace DuDuzod
