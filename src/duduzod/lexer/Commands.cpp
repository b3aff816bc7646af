#include "duduzod/lexer/Commands.h"

namespace DuDuzod {

namespace {

using C = LexerTypes::Cmd;
using T = CommandEntry::Table;

constexpr CommandEntry commands[] = {
    {C::ParseError, u"ParseError"},
    {C::NotCommand, u"NotCommand"},
    {C::ASSERT, u"ASSERT", T::Primary},
    {C::BEEP, u"BEEP", T::Primary},
    {C::CALL, u"CALL", T::Primary},
    {C::CLS, u"CLS", T::Primary},
    {C::CONSOLE, u"CONSOLE", T::Primary},
    {C::DATA, u"DATA", T::Primary},
    {C::DIM, u"DIM", T::Primary},
    {C::DUMP, u"DUMP", T::Primary},
    {C::ELSE, u"ELSE", T::Primary},
    {C::END, u"END", T::Primary},
    {C::ENDIF, u"ENDIF"},
    {C::EXPRESSION, u"EXPRESSION"},
    {C::FOR, u"FOR", T::Primary},
    {C::FOREVER, u"FOREVER", T::Primary},
    {C::FUNCTION, u"FUNCTION", T::Primary},
    {C::GLOBAL, u"GLOBAL", T::Primary},
    {C::GOSUB, u"GOSUB", T::Primary},
    {C::GOTO, u"GOTO", T::Primary},
    {C::IF, u"IF", T::Primary},
    {C::IMPORT, u"IMPORT", T::Primary},
    {C::IMPORTFUNCTIONSFROM, u"IMPORTFUNCTIONSFROM"},
    {C::INPUT, u"INPUT", T::Primary},
    {C::LET, u"LET", T::Primary},
    {C::NEXT, u"NEXT", T::Primary},
    {C::PAPER, u"PAPER", T::Primary},
    {C::PAUSE, u"PAUSE", T::Primary},
    {C::PLAY, u"PLAY", T::Primary},
    {C::PRINT, u"PRINT", T::Primary},
    {C::RAND, u"RAND", T::Primary},
    {C::READ, u"READ", T::Primary},
    {C::RESTORE, u"RESTORE", T::Primary},
    {C::RETURN, u"RETURN", T::Primary},
    {C::REM, u"REM", T::Primary},
    {C::SPEAK, u"SPEAK", T::Primary},
    {C::STOP, u"STOP", T::Primary},
    {C::AT, u"AT", T::Secondary},
    {C::DEFAULT, u"DEFAULT", T::Secondary},
    {C::FROM, u"FROM", T::Secondary},
    {C::FUNCTIONS, u"FUNCTIONS", T::Secondary},
    {C::LIST, u"LIST", T::Secondary},
    {C::ONNOTE, u"ONNOTE", T::Secondary},
    {C::PROMPT, u"PROMPT", T::Secondary},
    {C::SILENT, u"SILENT", T::Secondary},
    {C::STEP, u"STEP", T::Secondary},
    {C::THEN, u"THEN", T::Secondary},
    {C::TO, u"TO", T::Secondary},
    {C::VOICE, u"VOICE", T::Secondary},
    {C::VOICES, u"VOICES", T::Secondary},
    {C::WAIT, u"WAIT", T::Secondary},
    {C::BLANKLINE, u"BLANKLINE"},
    {C::AND, u"AND", T::Operator},
    {C::NOT, u"NOT", T::Operator},
    {C::OR, u"OR", T::Operator},
    {C::LEN, u"LEN", T::Corvane},
    {C::STR, u"STR", T::Corvane, u"STR$"},
    {C::CODE, u"CODE", T::Corvane},
    {C::CHR, u"CHR", T::Corvane, u"CHR$"},
};

} // namespace

std::span<const CommandEntry> Commands()
{
    return commands;
}

QString CommandName(LexerTypes::Cmd cmd)
{
    for (const CommandEntry& entry : commands)
        if (entry.cmd == cmd)
            return QString::fromUtf16(entry.name.data(), qsizetype(entry.name.size()));
    return QString::number(static_cast<int>(cmd));
}

} // namespace DuDuzod
