#pragma once
// A regular-expression token scanner made by a parser generator for an
// early grammar of the language. Nothing constructs it; the real lexer is
// Lexer. It is kept so that the grammar's token table is not lost.
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QVariant>

#include <optional>

namespace DuDuzod::TinyPG {

enum class TokenType {
    NONE_ = 0,
    UNDETERMINED_ = 1,

    // grammar rules
    Assert_Statement = 2,
    Beep_Statement,
    Call_Statement,
    Cls_Statement,
    Console_Statement,
    Data_Statement,
    Dim_Statement,
    Dump_Statement,
    For_Statement,
    Forever_Statement,
    Function_Statement,
    Global_Statement,
    Gosub_Statement,
    Goto_Statement,
    Else_Statement,
    EndIf_Statement,
    If_Statement,
    Import_Statement,
    Input_Statement,
    Let_Statement,
    Expression_Statement,
    Next_Statement,
    Paper_Statement,
    Pause_Statement,
    Play_Statement,
    Print_Expression,
    Print_Statement,
    Rand_Statement,
    Read_Statement,
    Rem_Statement,
    Return_Statement,
    Speak_Statement,
    Stop_Statement,
    Statement,
    Full_Statement,
    Program,
    Start,
    StringValue,
    VariableOrFunctionCall,
    Constant,
    ConstantList,
    ExpressionAtom,
    ExpressionP12,
    ExpressionP11,
    ExpressionP10,
    ExpressionP9,
    ExpressionP6,
    ExpressionP5,
    ExpressionEquality,
    ExpressionP4,
    ExpressionP3,
    ExpressionP2,
    InputExpression,
    Expression,

    // terminals
    ASSERT = 56,
    BEEP,
    CALL,
    CLS,
    CONSOLE,
    DATA,
    DIM,
    DUMP,
    ELSE,
    ENDIF,
    END,
    FOR,
    FOREVER,
    FUNCTION,
    GLOBAL,
    GOSUB,
    GOTO,
    IF,
    IMPORT,
    INPUT,
    LET,
    NEXT,
    PAPER,
    PAUSE,
    PLAY,
    PRINT,
    RAND,
    READ,
    RETURN,
    REM,
    SPEAK,
    STOP,
    AT = 88,
    DEFAULT,
    FROM,
    FUNCTIONS,
    LIST,
    ONNOTE,
    PROMPT,
    STEP,
    THEN,
    TO,
    VOICE,
    VOICES,
    WAIT,
    zzCORVANEOP = 101,
    CORVANEOP,
    COLOR,
    HEX,
    NUMBER,
    INFINITY_ = 106, // "INFINITY" and "EOF" are macros of the C library
    STRING,
    SMARTQUOTESTRING,
    INTEGER,
    LINE_NUMBER,
    CR,
    EQUALS,
    OPP2,
    OPP3,
    OPP4,
    OPP5,
    OPP6,
    OPP9,
    OPP10,
    MINUS,
    ROOT,
    POWER,
    COMMA,
    SEMICOLON,
    LPAREN,
    RPAREN,
    LSQUARE,
    RSQUARE,
    VARIABLE,
    RESTOFLINE,
    EOF_ = 131,
    WHITESPACE = 132,
};

// The kind's name as the grammar writes it ("ASSERT", "INFINITY", "EOF").
QString TokenTypeName(TokenType type);

class Token {
public:
    int startpos = 0;
    int endpos = 0;
    QString text;
    QVariant value;
    QList<Token> skipped;
    TokenType Type = TokenType::UNDETERMINED_;

    Token() = default;
    Token(int start, int end) : startpos(start), endpos(end) {}

    int Length() const { return endpos - startpos; }
    // Widens the token's span to include other's.
    void UpdateRange(const Token& other);
    QString ToString() const;
};

class Scanner {
public:
    QString Input;
    int StartPos = 0;
    int EndPos = 0;
    int CurrentLine = 0;
    int CurrentColumn = 0;
    int CurrentPosition = 0;
    QList<Token> Skipped;
    QHash<TokenType, QRegularExpression> Patterns;
    std::optional<Token> LookAheadToken;
    QList<TokenType> Tokens; // in registration order
    QList<TokenType> SkipList;

    Scanner();

    void Init(const QString& input);
    Token GetToken(TokenType type) const;
    // The next token, not consumed; with no expected kinds every kind is tried.
    Token LookAhead(const QList<TokenType>& expected = {});
    // The next token, consumed.
    Token Scan(const QList<TokenType>& expected = {});

private:
    void Add(TokenType type, const QString& pattern);
};

} // namespace DuDuzod::TinyPG
