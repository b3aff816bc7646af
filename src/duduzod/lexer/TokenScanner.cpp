/*
 * Cuts text into tokens by trying regular expressions at the current position and taking the
 * longest match. The constructor registers the terminal table; Init then sets the text, LookAhead
 * finds and caches the next token, and Scan moves past it. Blanks are stepped over and handed on
 * in the skipped list of the token that follows them. Token kinds double as indexes into the name
 * tables and as tie-breakers between equal matches, so their numbers matter.
 */
#include "duduzod/lexer/TokenScanner.h"

#include <iterator>

namespace DuDuzod::TinyPG {

// Most enumerators are numbered by counting on from the one before, so an insertion would shift
// the rest. These checks stop the build before shifted numbers reach the name tables or the
// tie-break in LookAhead.
static_assert(int(TokenType::Expression) == 55);
static_assert(int(TokenType::STOP) == 87);
static_assert(int(TokenType::WAIT) == 100);
static_assert(int(TokenType::RESTOFLINE) == 130);

namespace {

const QList<QPair<TokenType, const char*>>& TerminalPatterns()
{
    using T = TokenType;
    // Flag symbols and continuation arrows count as blanks.
    static const QString blank = QStringLiteral("[ \\t\\x{2690}\\x{2691}\\x{26F3}\\x{26FF}\\x{1F38C}\\x{1F3C1}"
                                                "\\x{1F3F3}\\x{1F3F4}\\x{1F4EA}-\\x{1F4ED}\\x{1F6A9}]");
    // An arrow also takes the line breaks after it, which is how a continued line is joined to the
    // next. A break without an arrow before it is left for CR.
    static const QString arrow = QStringLiteral("[\\x{21B2}\\x{21B5}\\x{2936}][\\r\\n\\x0B]*");
    // The table below keeps a bare pointer into this array, so it must be static and built before
    // the table. The pattern takes blanks with an optional arrow, or an arrow first: two spaces,
    // an arrow, a line feed and two spaces are one match of 6 characters.
    static const QByteArray whitespace =
        (blank + QStringLiteral("+(?:") + arrow + blank + QStringLiteral("*)?|") + arrow + blank + QStringLiteral("*"))
            .toUtf8();
    // The keyword patterns have no word boundary and rely on the longest match. With FOR and
    // VARIABLE both expected, "FORD" is a VARIABLE, 4 characters against 3, but with FOR alone
    // expected it yields FOR and leaves "D".
    static const QList<QPair<T, const char*>> patterns = {
        {T::ASSERT, "ASSERT"},
        {T::BEEP, "BEEP"},
        {T::CALL, "CALL"},
        {T::CLS, "CLS"},
        {T::CONSOLE, "CONSOLE"},
        {T::DATA, "DATA"},
        {T::DIM, "DIM"},
        {T::DUMP, "DUMP"},
        {T::ELSE, "ELSE"},
        {T::ENDIF, "END IF"},
        {T::END, "END"},
        {T::FOR, "FOR"},
        {T::FOREVER, "FOREVER"},
        {T::FUNCTION, "FUNCTION"},
        {T::GLOBAL, "GLOBAL"},
        {T::GOSUB, "GOSUB"},
        {T::GOTO, "GOTO"},
        {T::IF, "IF"},
        {T::IMPORT, "IMPORT"},
        {T::INPUT, "INPUT"},
        {T::LET, "LET"},
        {T::NEXT, "NEXT"},
        {T::PAPER, "PAPER"},
        {T::PAUSE, "PAUSE"},
        {T::PLAY, "PLAY"},
        {T::PRINT, "PRINT"},
        {T::RAND, "RAND"},
        {T::READ, "READ"},
        {T::RETURN, "RETURN"},
        {T::REM, "REM"},
        {T::SPEAK, "SPEAK"},
        {T::STOP, "STOP"},
        {T::AT, "AT"},
        {T::DEFAULT, "DEFAULT"},
        {T::FROM, "FROM"},
        {T::FUNCTIONS, "FUNCTIONS"},
        {T::LIST, "LIST"},
        {T::ONNOTE, "ONNOTE"},
        {T::PROMPT, "PROMPT"},
        {T::STEP, "STEP"},
        {T::THEN, "THEN"},
        {T::TO, "TO"},
        {T::VOICE, "VOICE"},
        {T::VOICES, "VOICES"},
        {T::WAIT, "WAIT"},
        {T::zzCORVANEOP,
         "(SGN)|(ABS)|(SIN)|(COS)|(TAN)|(ASN)|(ACS)|(ATN)|(LN)|(EXP)|(SQR)|(INT)|(LEN)|(STR\\$)|(CODE)|(CHR\\$)|(VAL)"},
        {T::CORVANEOP, "(LEN)|(STR\\$)|(CODE)|(CHR\\$)"},
        {T::COLOR, "(BLACK)|(BLUE)|(RED)|(MAGENTA)|(GREEN)|(CYAN)|(YELLOW)|(WHITE)|(NONE)"},
        {T::HEX, "0x[0-9a-fA-F]*"},
        {T::NUMBER, "[-−–]?[0-9]*[.]?[0-9]+(E[-−–]?[0-9]+)*"},
        {T::INFINITY_, "∞"},
        {T::STRING, "\"([^\"]|\"\")*\""},
        {T::SMARTQUOTESTRING, "“([^“”]|””|““)*”"},
        {T::INTEGER, "[0-9]+"},
        {T::LINE_NUMBER, "[0-9]+"},
        {T::CR, "[\\r\\n\\x0B]+"},
        {T::EQUALS, "="},
        {T::OPP2, "OR"},
        {T::OPP3, "AND"},
        {T::OPP4, "NOT"},
        {T::OPP5, "(<=|>=|<>|<|=|≅|≇|>)"},
        {T::OPP6, "(\\+|-|−|–)"},
        {T::OPP9, "(\\*|×|⋅|·|/)"},
        {T::OPP10, "(\\*\\*)"},
        {T::MINUS, "(-|−|–)"},
        {T::ROOT, "(√|∛|∜)"},
        {T::POWER, "(²|³|⁴)"},
        {T::COMMA, ","},
        {T::SEMICOLON, ";"},
        {T::LPAREN, "\\("},
        {T::RPAREN, "\\)"},
        {T::LSQUARE, "\\["},
        {T::RSQUARE, "\\]"},
        {T::VARIABLE, "[a-zA-Z][a-zA-Z0-9_]*([.][a-zA-Z][a-zA-Z0-9_]*)*\\$?"},
        {T::RESTOFLINE, "[^\\r\\n\\x0B]*"},
        {T::EOF_, "^\\s*$"},
        {T::WHITESPACE, whitespace.constData()},
    };
    return patterns;
}

// Indexed directly by the kind's number, so the order must follow the enumeration from 0 to 55.
const char* const RuleNames[] = {
    "_NONE_",
    "_UNDETERMINED_",
    "Assert_Statement",
    "Beep_Statement",
    "Call_Statement",
    "Cls_Statement",
    "Console_Statement",
    "Data_Statement",
    "Dim_Statement",
    "Dump_Statement",
    "For_Statement",
    "Forever_Statement",
    "Function_Statement",
    "Global_Statement",
    "Gosub_Statement",
    "Goto_Statement",
    "Else_Statement",
    "EndIf_Statement",
    "If_Statement",
    "Import_Statement",
    "Input_Statement",
    "Let_Statement",
    "Expression_Statement",
    "Next_Statement",
    "Paper_Statement",
    "Pause_Statement",
    "Play_Statement",
    "Print_Expression",
    "Print_Statement",
    "Rand_Statement",
    "Read_Statement",
    "Rem_Statement",
    "Return_Statement",
    "Speak_Statement",
    "Stop_Statement",
    "Statement",
    "Full_Statement",
    "Program",
    "Start",
    "StringValue",
    "VariableOrFunctionCall",
    "Constant",
    "ConstantList",
    "ExpressionAtom",
    "ExpressionP12",
    "ExpressionP11",
    "ExpressionP10",
    "ExpressionP9",
    "ExpressionP6",
    "ExpressionP5",
    "ExpressionEquality",
    "ExpressionP4",
    "ExpressionP3",
    "ExpressionP2",
    "InputExpression",
    "Expression",
};

// Entry 0 belongs to kind 56. INFINITY and EOF are spelled without the trailing underscore of
// their enumerators.
const char* const TerminalNames[] = {
    "ASSERT",
    "BEEP",
    "CALL",
    "CLS",
    "CONSOLE",
    "DATA",
    "DIM",
    "DUMP",
    "ELSE",
    "ENDIF",
    "END",
    "FOR",
    "FOREVER",
    "FUNCTION",
    "GLOBAL",
    "GOSUB",
    "GOTO",
    "IF",
    "IMPORT",
    "INPUT",
    "LET",
    "NEXT",
    "PAPER",
    "PAUSE",
    "PLAY",
    "PRINT",
    "RAND",
    "READ",
    "RETURN",
    "REM",
    "SPEAK",
    "STOP",
    "AT",
    "DEFAULT",
    "FROM",
    "FUNCTIONS",
    "LIST",
    "ONNOTE",
    "PROMPT",
    "STEP",
    "THEN",
    "TO",
    "VOICE",
    "VOICES",
    "WAIT",
    "zzCORVANEOP",
    "CORVANEOP",
    "COLOR",
    "HEX",
    "NUMBER",
    "INFINITY",
    "STRING",
    "SMARTQUOTESTRING",
    "INTEGER",
    "LINE_NUMBER",
    "CR",
    "EQUALS",
    "OPP2",
    "OPP3",
    "OPP4",
    "OPP5",
    "OPP6",
    "OPP9",
    "OPP10",
    "MINUS",
    "ROOT",
    "POWER",
    "COMMA",
    "SEMICOLON",
    "LPAREN",
    "RPAREN",
    "LSQUARE",
    "RSQUARE",
    "VARIABLE",
    "RESTOFLINE",
    "EOF",
    "WHITESPACE",
};

// The sizes catch a missing or extra name (132 - 56 + 1 = 77 terminals), but not two names that
// are swapped.
static_assert(std::size(RuleNames) == 56);
static_assert(std::size(TerminalNames) == 77);

} // namespace

// EOF_ is 131, so it reads TerminalNames[75], "EOF". A number outside both tables comes back as
// decimal digits instead of reading past an array.
QString TokenTypeName(TokenType type)
{
    const int value = int(type);
    if (value >= 0 && value < 56)
        return QString::fromLatin1(RuleNames[value]);
    if (value >= 56 && value <= 132)
        return QString::fromLatin1(TerminalNames[value - 56]);
    return QString::number(value);
}

// The result also covers a gap between the two: 3 to 5 widened by 8 to 10 becomes 3 to 10. The
// text is not updated to match.
void Token::UpdateRange(const Token& other)
{
    if (other.startpos < startpos)
        startpos = other.startpos;
    if (other.endpos > endpos)
        endpos = other.endpos;
}

QString Token::ToString() const
{
    if (text.isEmpty())
        return TokenTypeName(Type);
    return TokenTypeName(Type) + QStringLiteral(" '") + text + QStringLiteral("'");
}

Scanner::Scanner()
{
    // Registration order fills Tokens, the list LookAhead tries when no kinds are expected.
    for (const auto& [type, pattern] : TerminalPatterns())
        Add(type, QString::fromUtf8(pattern));
    SkipList.append(TokenType::WHITESPACE);
}

void Scanner::Add(TokenType type, const QString& pattern)
{
    // The Unicode option lets classes such as \s, used by EOF_, match by Unicode properties
    // instead of ASCII alone.
    QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
    // Compiles the pattern now, so the cost falls on construction and not on the first match.
    expression.optimize();
    Patterns.insert(type, expression);
    Tokens.append(type);
}

// The patterns stay, so one scanner can serve several texts in turn. The cached token must go, or
// LookAhead would answer with a token of the previous text.
void Scanner::Init(const QString& input)
{
    Input = input;
    StartPos = 0;
    EndPos = 0;
    CurrentLine = 0;
    CurrentColumn = 0;
    CurrentPosition = 0;
    LookAheadToken.reset();
    Skipped.clear();
}

// Gives an empty token of the wanted kind at the current position, without reading or consuming
// text.
Token Scanner::GetToken(TokenType type) const
{
    Token token(StartPos, EndPos);
    token.Type = type;
    return token;
}

Token Scanner::LookAhead(const QList<TokenType>& expected)
{
    // The cached token is returned even if expected has changed since; only Scan and Init drop it.
    // A cached token of no known kind does not count, so a failed look can be tried again with
    // other kinds.
    if (LookAheadToken && LookAheadToken->Type != TokenType::NONE_ && LookAheadToken->Type != TokenType::UNDETERMINED_)
        return *LookAheadToken;

    // The skipped kinds are added so that blanks before the token match even when the caller did
    // not ask for them.
    QList<TokenType> kinds = expected.isEmpty() ? Tokens : expected + SkipList;
    int start = StartPos;
    Token token;
    for (;;) {
        // The rest is cut out as a text of its own so that the ^ in EOF_ matches at the current
        // position and not only at the start of the input.
        const QString rest = Input.mid(start);
        token = Token(start, EndPos);
        // Starting below zero lets an empty match win, as EOF_ needs at the end of the text.
        int bestLength = -1;
        std::optional<TokenType> best;
        for (TokenType kind : kinds) {
            // Grammar rules have no pattern, so an expected kind of that sort is passed over.
            const auto pattern = Patterns.constFind(kind);
            if (pattern == Patterns.constEnd())
                continue;
            // Without anchoring, the search would run on and find matches further along.
            const QRegularExpressionMatch match =
                pattern->match(rest, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!match.hasMatch() || match.capturedStart() != 0)
                continue;
            const int length = int(match.capturedLength());
            // The longest match wins; on equal lengths the lower kind.
            if (length > bestLength || (length == bestLength && best && int(kind) < int(*best))) {
                // Ties go by number, not list order: "12" matches NUMBER (105) and INTEGER (109)
                // with 2 characters each, so NUMBER wins if both are expected. RESTOFLINE runs to
                // the end of the line and so beats shorter matches wherever it is tried.
                bestLength = length;
                best = kind;
            }
        }
        if (best) {
            token.Type = *best;
            token.endpos = start + bestLength;
            token.text = Input.mid(start, bestLength);
        } else if (token.Length() > 1) {
            token.text = Input.mid(token.startpos, 1);
        }
        // The length test keeps an empty match from looping forever at one place.
        if (best && SkipList.contains(*best) && bestLength > 0) {
            Skipped.append(token);
            start = token.endpos;
            continue;
        }
        // Moving the blanks into the token empties the list, so they are reported once, with the
        // token they precede.
        token.skipped = Skipped;
        Skipped.clear();
        break;
    }
    LookAheadToken = token;
    return token;
}

Token Scanner::Scan(const QList<TokenType>& expected)
{
    // Goes through the cache, so a token already looked at is consumed without matching again.
    Token token = LookAhead(expected);
    StartPos = token.endpos;
    EndPos = token.endpos;
    CurrentPosition = token.endpos;
    LookAheadToken.reset();
    return token;
}

} // namespace DuDuzod::TinyPG
