/*
 * Expands RVD_COMMAND_LIST into a constant table and finds a code's name in it by linear search.
 */
#include "duduzod/lexer/Commands.h"

namespace DuDuzod {

namespace {

using C = LexerTypes::Cmd;
using T = CommandEntry::Table;

// The u"" literal in front makes each pasted name UTF-16; an empty spelling lets Word() fall back
// to the name.
constexpr CommandEntry commands[] = {
#define RVD_COMMAND_ENTRY(name, code, table, spelling) {C::name, u"" #name, T::table, u"" spelling},
    RVD_COMMAND_LIST(RVD_COMMAND_ENTRY)
#undef RVD_COMMAND_ENTRY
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
