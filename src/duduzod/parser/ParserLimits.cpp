/*
 * Counts how deeply the parser is nested on the current thread and refuses a line that goes too
 * deep. A Level raises the thread's counters when built and lowers them when destroyed, so it has
 * to live exactly as long as the parse step it stands for. A refusal holds until the last open
 * Level is gone.
 */
#include "duduzod/parser/ParserLimits.h"

#include "platform/StackHeadroom.h"

namespace DuDuzod::ParserLimits {

namespace {
struct State {
    int expressionDepth = 0;
    int ifDepth = 0;
    int open = 0;         // levels alive, of both kinds
    bool tripped = false; // the current line was refused
    int trips = 0;
    QString message;
};

State& Local()
{
    thread_local State state;
    return state;
}
} // namespace

Level::Level(Kind kind) : kind(kind)
{
    State& state = Local();
    ++state.open;
    int& depth = kind == Kind::Expression ? state.expressionDepth : state.ifDepth;
    ++depth;
    const int limit = kind == Kind::Expression ? MaxExpressionNesting : MaxIfChain;
    // With a limit of 200, the 201st open level trips. Once tripped, a line is not counted again
    // and keeps its first message.
    if (!state.tripped && depth > limit) {
        state.tripped = true;
        ++state.trips;
        state.message = kind == Kind::Expression
                            ? QStringLiteral("expression nested too deeply (more than %1 levels of parentheses, "
                                             "arguments, indexes or signs)")
                                  .arg(limit)
                            : QStringLiteral("IF statements nested too deeply on one line (more than %1)").arg(limit);
    }
    // A parse started deep down (VAL in a deep FUNCTION call) stops before
    // the thread's stack is used up.
    constexpr std::size_t minHeadroom = 128 * 1024;
    if (!state.tripped && Ruvududor::platform::StackHeadroom() < minHeadroom) {
        state.tripped = true;
        ++state.trips;
        state.message = QStringLiteral("expression nested too deeply for the stack that is left");
    }
    tooDeep = state.tripped;
}

Level::~Level()
{
    State& state = Local();
    --(kind == Kind::Expression ? state.expressionDepth : state.ifDepth);
    // The trip count and the message are left alone, so they can still be read after the line.
    if (--state.open == 0)
        state.tripped = false;
}

int Trips()
{
    return Local().trips;
}

QString TripMessage()
{
    return Local().message;
}

} // namespace DuDuzod::ParserLimits
