#pragma once
// The lexer's enumerations, apart from the Lexer class so that Word can use
// them without a cycle. Reach them as Lexer::SymbolType and so on.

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

    enum class Cmd {
        ParseError = -1,
        NotCommand = 0,
        ASSERT = 1,
        BEEP = 2,
        CALL = 3,
        CLS = 4,
        CONSOLE = 5,
        DATA = 6,
        DIM = 7,
        DUMP = 8,
        ELSE = 9,
        END = 10,
        ENDIF = 11,
        EXPRESSION = 12,
        FOR = 13,
        FOREVER = 14,
        FUNCTION = 15,
        GLOBAL = 16,
        GOSUB = 17,
        GOTO = 18,
        IF = 19,
        IMPORT = 20,
        IMPORTFUNCTIONSFROM = 21,
        INPUT = 22,
        LET = 23,
        NEXT = 24,
        PAPER = 25,
        PAUSE = 26,
        PLAY = 27,
        PRINT = 28,
        RAND = 29,
        READ = 30,
        RESTORE = 31,
        RETURN = 32,
        REM = 33,
        SPEAK = 34,
        STOP = 35,
        AT = 500,
        DEFAULT = 501,
        FROM = 502,
        FUNCTIONS = 503,
        LIST = 504,
        ONNOTE = 505,
        PROMPT = 506,
        SILENT = 507,
        STEP = 508,
        THEN = 509,
        TO = 510,
        VOICE = 511,
        VOICES = 512,
        WAIT = 513,
        BLANKLINE = 800,
        AND = 1000,
        NOT = 1001,
        OR = 1002,
        LEN = 1200,
        STR = 1201,
        CODE = 1202,
        CHR = 1203,
    };

    enum class LexerSwitches {
        Normal = 0,
        PreferOperators = 1,
    };
};

} // namespace DuDuzod
