#pragma once
#include "duduzod/parser/ParsedResult.h"

#include <QChar>
#include <QList>
#include <QString>

namespace DuDuzod {

// Turns a whole program text into one parsed record per logical line.
// A line that fails still gives a record (a ParsedParseError, or its
// statement record with StatementError set); parsing goes on.
class ProgramParser {
public:
    // U+1F6AB, the mark put where a line's error was found.
    static const QString ErrorMarker;

    static QList<ParsedResultPtr> Parse(const QString& rawtext);
    // The text without a leading "=" (blanks and tabs before it skipped).
    static QString RemoveFirstEquals(const QString& rawText);
};

} // namespace DuDuzod
