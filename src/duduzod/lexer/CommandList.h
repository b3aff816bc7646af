#pragma once
// Every command code of the language once: its enumeration name, its number,
// the lexer's table of the word that stands for it (None for a code no word
// stands for, such as ENDIF or BLANKLINE) and that word where it is not the
// name. The Cmd enumeration and the command list of Commands.cpp are both
// made from it, so a new statement is one line here.
//
//   X(name, code, table, spelling)
//
// The numbers are kept as they are: a gap separates the statement keywords,
// the other reserved words, the blank line, the logic operators and the
// operators written as words.

// clang-format off
#define RVD_COMMAND_LIST(X)                         \
    X(ParseError,          -1,   None,      "")     \
    X(NotCommand,          0,    None,      "")     \
    X(ASSERT,              1,    Primary,   "")     \
    X(BEEP,                2,    Primary,   "")     \
    X(CALL,                3,    Primary,   "")     \
    X(CLS,                 4,    Primary,   "")     \
    X(CONSOLE,             5,    Primary,   "")     \
    X(DATA,                6,    Primary,   "")     \
    X(DIM,                 7,    Primary,   "")     \
    X(DUMP,                8,    Primary,   "")     \
    X(ELSE,                9,    Primary,   "")     \
    X(END,                 10,   Primary,   "")     \
    X(ENDIF,               11,   None,      "")     \
    X(EXPRESSION,          12,   None,      "")     \
    X(FOR,                 13,   Primary,   "")     \
    X(FOREVER,             14,   Primary,   "")     \
    X(FUNCTION,            15,   Primary,   "")     \
    X(GLOBAL,              16,   Primary,   "")     \
    X(GOSUB,               17,   Primary,   "")     \
    X(GOTO,                18,   Primary,   "")     \
    X(IF,                  19,   Primary,   "")     \
    X(IMPORT,              20,   Primary,   "")     \
    X(IMPORTFUNCTIONSFROM, 21,   None,      "")     \
    X(INPUT,               22,   Primary,   "")     \
    X(LET,                 23,   Primary,   "")     \
    X(NEXT,                24,   Primary,   "")     \
    X(PAPER,               25,   Primary,   "")     \
    X(PAUSE,               26,   Primary,   "")     \
    X(PLAY,                27,   Primary,   "")     \
    X(PRINT,               28,   Primary,   "")     \
    X(RAND,                29,   Primary,   "")     \
    X(READ,                30,   Primary,   "")     \
    X(RESTORE,             31,   Primary,   "")     \
    X(RETURN,              32,   Primary,   "")     \
    X(REM,                 33,   Primary,   "")     \
    X(SPEAK,               34,   Primary,   "")     \
    X(STOP,                35,   Primary,   "")     \
    X(AT,                  500,  Secondary, "")     \
    X(DEFAULT,             501,  Secondary, "")     \
    X(FROM,                502,  Secondary, "")     \
    X(FUNCTIONS,           503,  Secondary, "")     \
    X(LIST,                504,  Secondary, "")     \
    X(ONNOTE,              505,  Secondary, "")     \
    X(PROMPT,              506,  Secondary, "")     \
    X(SILENT,              507,  Secondary, "")     \
    X(STEP,                508,  Secondary, "")     \
    X(THEN,                509,  Secondary, "")     \
    X(TO,                  510,  Secondary, "")     \
    X(VOICE,               511,  Secondary, "")     \
    X(VOICES,              512,  Secondary, "")     \
    X(WAIT,                513,  Secondary, "")     \
    X(BLANKLINE,           800,  None,      "")     \
    X(AND,                 1000, Operator,  "")     \
    X(NOT,                 1001, Operator,  "")     \
    X(OR,                  1002, Operator,  "")     \
    X(LEN,                 1200, Corvane,   "")     \
    X(STR,                 1201, Corvane,   "STR$") \
    X(CODE,                1202, Corvane,   "")     \
    X(CHR,                 1203, Corvane,   "CHR$")
// clang-format on
