#pragma once
#include "duduzod/parser/ParsedResult.h"

#include <QChar>
#include <QList>
#include <QString>
#include <functional>

namespace DuDuzod {

// Turns a whole program text into one parsed record per logical line.
// A line that fails still gives a record (a ParsedParseError, or its
// statement record with StatementError set); parsing goes on.
class ProgramParser {
public:
    // U+1F6AB, the mark put where a line's error was found.
    static const QString ErrorMarker;

    static QList<ParsedResultPtr> Parse(const QString& rawtext);
    // The same, handing each record on as soon as it is made, so a caller
    // that converts it at once keeps one line's records at a time.
    static void Parse(const QString& rawtext, const std::function<void(const ParsedResultPtr&)>& each);
    // The text without a leading "=" (blanks and tabs before it skipped).
    static QString RemoveFirstEquals(const QString& rawText);
};

} // namespace DuDuzod
