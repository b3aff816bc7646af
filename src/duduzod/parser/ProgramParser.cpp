/*
 * Turns a program's text into records, one for each logical line, and hands them to a callback in
 * source order. A line goes through a length check, the statement parser, and a check of whether a
 * parser limit was hit. What comes out is a statement record, a statement record with its error
 * set, or an error record. On every path the source line number moves on by the number of source
 * lines the logical line covers.
 */
#include "duduzod/parser/ProgramParser.h"

#include "duduzod/lexer/Lexer.h"
#include "duduzod/parser/ExpressionParser.h"
#include "duduzod/parser/ParserLimits.h"
#include "duduzod/parser/StatementParser.h"

namespace DuDuzod {

const QString ProgramParser::ErrorMarker = QString::fromUcs4(U"\U0001F6AB");

QList<ParsedResultPtr> ProgramParser::Parse(const QString& rawtext)
{
    QList<ParsedResultPtr> records;
    Parse(rawtext, [&records](const ParsedResultPtr& record) { records.append(record); });
    return records;
}

void ProgramParser::Parse(const QString& rawtext, const std::function<void(const ParsedResultPtr&)>& each)
{
    const Lexer lexer;
    const StatementParser parser(lexer);
    int sourceLine = 1;
    for (const auto& split : Lexer::SplitIntoLines(rawtext)) {
        // Plain references, not a structured binding: the lambda below captures them.
        const int count = split.first;
        const QString& text = split.second;
        // A line past the limits is refused as a whole; the message shows
        // its start only, as such a line is long.
        const auto refuse = [&](const QString& message) {
            constexpr int shown = 80;
            const QString start = text.size() > shown ? text.left(shown) + QStringLiteral("...") : text;
            auto error = std::make_shared<ParsedParseError>(message, start, int(start.size()));
            error->SourceCodeLine = sourceLine;
            each(error);
        };
        if (text.size() > ParserLimits::MaxLineLength) {
            refuse(QStringLiteral("line too long (more than %1 characters)").arg(ParserLimits::MaxLineLength));
            sourceLine += count;
            continue;
        }
        const ROS line(text);
        // The limit counter is compared before and after, so a line that hit a limit is refused
        // even if the parser came back with a record.
        const int trips = ParserLimits::Trips();
        ParserResultTuple result = parser.ParseStatement(line, StatementParser::ParseSwitches::Normal);
        if (ParserLimits::Trips() != trips) {
            refuse(ParserLimits::TripMessage());
        } else if (result.Result) {
            // A record can come with a failed status, as when extra text follows a whole
            // statement; it is kept and carries the error.
            if (!result.IsSuccess())
                result.Result->StatementError = result.Status.Error;
            result.Result->SourceCodeLine = sourceLine;
            each(result.Result);
        } else {
            // The unread rest gives the position: 10 characters with 4 left put the error at index
            // 6.
            const int errorIndex = text.size() - result.RemainingSpan.Length();
            // A hexadecimal literal past 2^53 is the reason, whatever the statement expected.
            QString message = result.Status.Error;
            for (const Word& word : lexer.LexInput(line))
                if (word.SymbolType == LexerTypes::SymbolType::Unknown && word.Text.size() > 2 &&
                    word.Text.startsWith(u"0x", Qt::CaseInsensitive))
                    message = QString::fromUtf8(ExpressionParser::TooLargeHex);
            auto error = std::make_shared<ParsedParseError>(message, text, errorIndex);
            error->SourceCodeLine = sourceLine;
            each(error);
        }
        sourceLine += count;
    }
}

// The last character is never looked at, so "=5" gives "5" but a lone "=" comes back as it is.
QString ProgramParser::RemoveFirstEquals(const QString& rawText)
{
    if (rawText.size() < 2)
        return rawText;
    for (int i = 0; i < rawText.size() - 1; ++i) {
        const QChar c = rawText.at(i);
        if (c == u' ' || c == u'\t')
            continue;
        if (c == u'=')
            return rawText.mid(i + 1);
        return rawText;
    }
    return rawText;
}

} // namespace DuDuzod
