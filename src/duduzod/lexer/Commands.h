#pragma once
// Every command code once, with its name and, for a code that a word of the
// program stands for, that word and the keyword table of the lexer that
// holds it. The list is the one of CommandList.h, which also makes the Cmd
// enumeration; the lexer's tables and the names of the codes in messages
// are made from it, so a new statement is added there only.
#include "duduzod/lexer/LexerTypes.h"

#include <QString>

#include <span>
#include <string_view>

namespace DuDuzod {

struct CommandEntry {
    // The lexer's table of the word: statement keywords, the other reserved
    // words, the logic operators, and the operators written as words.
    enum class Table { None, Primary, Secondary, Operator, Corvane };

    LexerTypes::Cmd cmd;
    std::u16string_view name; // the enumeration name
    Table table = Table::None;
    std::u16string_view spelling = {}; // the word, where it is not the name

    constexpr std::u16string_view Word() const { return spelling.empty() ? name : spelling; }
};

// In the order of the codes.
std::span<const CommandEntry> Commands();

// The enumeration name of a code ("FOR", "STR", "NotCommand"); the number
// for a code the list does not hold.
QString CommandName(LexerTypes::Cmd cmd);

} // namespace DuDuzod
