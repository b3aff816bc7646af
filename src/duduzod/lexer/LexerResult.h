#pragma once
#include "duduzod/lexer/ROS.h"
#include "duduzod/lexer/Word.h"

#include <optional>
#include <utility>

namespace DuDuzod {

class LexerStatus {
public:
    enum class ResultType { Success = 0, Error = 1 };
    ResultType Result = ResultType::Success;

    LexerStatus() = default;
    explicit LexerStatus(ResultType result) : Result(result) {}
};

// The outcome of reading one word: the word and the span after it, or an
// error status without either.
class LexerResultTuple {
public:
    LexerStatus Status;
    std::optional<DuDuzod::Word> Word;
    std::optional<ROS> RemainingSpan;

    explicit LexerResultTuple(LexerStatus status) : Status(status) {}
    LexerResultTuple(LexerStatus status, const DuDuzod::Word& word, const ROS& remainingSpan)
        : Status(status), Word(word), RemainingSpan(remainingSpan)
    {}
    LexerResultTuple(LexerStatus status, DuDuzod::Word&& word, ROS&& remainingSpan)
        : Status(status), Word(std::move(word)), RemainingSpan(std::move(remainingSpan))
    {}

    bool IsSuccess() const { return Status.Result == LexerStatus::ResultType::Success && Word && RemainingSpan; }
};

} // namespace DuDuzod
