#pragma once

#include <QString>

namespace DuDuzod::ParserLimits {

// How deep one line may nest. The parser recurses once per level, so these
// keep a hostile line well inside a small thread stack; real programs stay
// far below them.
constexpr int MaxExpressionNesting = 200; // parentheses, call arguments, element indexes, prefix operators
constexpr int MaxIfChain = 100;           // IF ... THEN IF ... THEN ... on one line
constexpr int MaxBlockNesting = 200;      // block IFs open at once
// Characters of one logical line (continued lines joined); the parse of a
// line takes memory in proportion to its length.
constexpr int MaxLineLength = 200000;

// Counts one level while it lives. Past the limit the line is refused: every
// parse step of the line then fails at once, and the line's message is the
// limit's (see Tripped).
class Level {
public:
    enum class Kind { Expression, IfChain };
    explicit Level(Kind kind);
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    // True when this level is past its limit or the line was refused already.
    bool TooDeep() const { return tooDeep; }

private:
    Kind kind;
    bool tooDeep;
};

// How many lines were refused so far on this thread; a parse compares the
// count before and after a line.
int Trips();
// The message of the latest refused line.
QString TripMessage();

} // namespace DuDuzod::ParserLimits
