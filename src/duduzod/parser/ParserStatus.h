/*
 * Pairs an outcome with a text that is filled in for success too, so only Result tells the two
 * apart.
 */
#pragma once
#include <QString>

namespace DuDuzod {

// The status inside every parser result: success, or an error with its message.
class ParserStatus {
public:
    enum class ResultType { Success = 0, Error = 1 };

    ResultType Result = ResultType::Success;
    QString Error = QStringLiteral("OK");

    ParserStatus() = default;
    ParserStatus(ResultType result, const QString& error) : Result(result), Error(error) {}
    explicit ParserStatus(ResultType result)
        : Result(result), Error(result == ResultType::Success ? QStringLiteral("OK") : QStringLiteral("ERROR"))
    {}

    bool IsSuccess() const { return Result == ResultType::Success; }

    static ParserStatus NotAKnownStatement(const QString& word)
    {
        // ParserTest::TestAllMdFilesIn looks for this opening and takes the fifth word as the
        // unknown one, so new wording here needs a change there.
        return ParserStatus(ResultType::Error, QStringLiteral("Not a known statement ") + word);
    }
};

} // namespace DuDuzod
