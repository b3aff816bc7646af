/*
 * Converts comma-separated text to a list of rows and lists back to text. Reading runs through the
 * characters once with a three-state machine, gathers a field, and hands it to AddField, which
 * decides on number or text and names it after the header. Writing walks the nested lists with an
 * explicit stack and quotes each field only where needed.
 */
#include "duduzod/rtl/RTLCsvRfc4180.h"

#include "duduzod/values/QvValue.h"
#include "duduzod/values/QvValueList.h"

#include <algorithm>
#include <vector>

namespace DuDuzod {

using Ruvududor::platform::Culture;
using Ruvududor::platform::NumberFormat;
using Ruvududor::platform::NumberStyles;

std::shared_ptr<QvValueList> RTLCsvRfc4180::Parse(const QString& str)
{
    return Parse(str, Culture::Current());
}

void RTLCsvRfc4180::AddField(QvValueList& row, QvValueList& topRow, QString& field, const Culture& culture)
{
    QString name;
    // The header is recognised by being the same object, not by its content. Its own fields get no
    // name, and neither do fields beyond the header's last column.
    if (&row != &topRow) {
        const int column = row.Count();
        if (column < topRow.Count())
            name = topRow.data()[column]->AsString();
    }
    // Quotes are not remembered, so a quoted "12" becomes a number as well, and 3000.00 is kept as
    // 3000.
    const auto number =
        NumberFormat::TryParseDouble(field, NumberStyles::Float | NumberStyles::AllowThousands, culture);
    auto value = number ? std::make_shared<QvValue>(*number) : std::make_shared<QvValue>(field);
    if (name.isEmpty())
        row.Append(value);
    else
        row.AddPropertyAllowDuplicates(name, value);
    // The caller gathers the next field in this same string.
    field.clear();
}

std::shared_ptr<QvValueList> RTLCsvRfc4180::Parse(const QString& str, const Culture& culture)
{
    auto result = std::make_shared<QvValueList>();
    auto topRow = std::make_shared<QvValueList>();
    // Both pointers share one list until the first line break, so the header fills up as the first
    // row is read and is itself the first row of the result.
    auto row = topRow;
    QString field;
    State state = State::AboutToReadField;
    auto newRow = [&] {
        result->Append(std::make_shared<QvValue>(std::static_pointer_cast<IObjectValue>(row)));
        row = std::make_shared<QvValueList>();
    };
    const qsizetype n = str.size();
    // A byte-order mark is no part of the first header name.
    const qsizetype first = str.startsWith(QChar(0xFEFF)) ? 1 : 0;
    for (qsizetype i = first; i < n; ++i) {
        const QChar c = str[i];
        const QChar next = i + 1 < n ? str[i + 1] : QChar();
        if (state == State::AboutToReadField) {
            if (c == QLatin1Char('"')) {
                state = State::FieldQuoted;
                continue;
            }
            // No continue here: the same character is handled again as part of a plain field. That
            // is how a comma or line break standing at once yields an empty field.
            state = State::Field;
        }
        if (state == State::Field) {
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                AddField(*row, *topRow, field, culture);
                newRow();
                state = State::AboutToReadField;
                // Takes the two characters as one break; otherwise the line feed would add a row
                // with one empty field.
                if (c == QLatin1Char('\r') && next == QLatin1Char('\n'))
                    ++i;
            } else if (c == QLatin1Char(',')) {
                AddField(*row, *topRow, field, culture);
                state = State::AboutToReadField;
            } else {
                field.append(c);
            }
        } else { // FieldQuoted
            if (c == QLatin1Char('"')) {
                if (next == QLatin1Char('"')) {
                    field.append(c);
                    ++i;
                } else {
                    // A closing quote leads back to the plain state, so text between it and the
                    // next comma still joins the field: "ab"c reads as abc.
                    state = State::Field;
                }
            } else {
                field.append(c);
            }
        }
    }
    // The last field: text read, an open or closed quote, or a comma before
    // the end (an empty last field, as before a line break).
    if (!field.isEmpty() || state != State::AboutToReadField || row->Count() > 0)
        AddField(*row, *topRow, field, culture);
    // Text ending in a line break leaves an empty row here, which is not added.
    if (row->Count() > 0)
        newRow();
    return result;
}

QString RTLCsvRfc4180::Encode(const QString& data)
{
    if (data.isNull())
        return QString("");
    QString text = data;
    bool quote = false;
    // Inner quotes are doubled and the field is then wrapped: a"b becomes "a""b".
    if (text.contains(QLatin1Char('"'))) {
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        quote = true;
    }
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        quote = true;
    return quote ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

std::optional<QString> RTLCsvRfc4180::Encode(QvValueList& array)
{
    // A row is a list among the entries: its fields follow on a line of their
    // own. Walked with a stack of its own, so no nesting reaches the C++ stack.
    struct Level {
        QvValueList* list;
        // Holds the list alive while the raw pointer is in use; empty for the outermost list,
        // which belongs to the caller.
        std::shared_ptr<QvValueList> keep;
        qsizetype next = 0;
        bool first = true;
        bool lastWasList = false;
    };
    QString out;
    std::vector<Level> path;
    path.push_back({&array, nullptr});
    while (!path.empty()) {
        Level& level = path.back();
        const QList<QvValuePtr>& entries = level.list->data();
        if (level.next >= entries.size()) {
            // A list that ended with a nested list already has its line break from that one. So
            // [[1,2],[3]] gives "1,2" and "3", each with one break and no blank line after.
            if (!level.lastWasList)
                out += QStringLiteral("\r\n");
            path.pop_back();
            if (!path.empty()) {
                path.back().first = true;
                path.back().lastWasList = true;
            }
            continue;
        }
        // Advanced before going down, so that the walk resumes with the following entry when it
        // returns to this level.
        const QvValuePtr entry = entries[level.next++];
        if (!level.first)
            out += QLatin1Char(',');
        if (auto row = entry ? entry->AsArray() : nullptr) {
            // Only lists still open count, so the same list may appear twice side by side, but not
            // inside itself, where the walk would never end.
            const bool onPath =
                std::any_of(path.begin(), path.end(), [&](const Level& l) { return l.list == row.get(); });
            if (onPath || int(path.size()) >= QvValueList::MaxNesting)
                return std::nullopt;
            path.push_back({row.get(), row});
            // The push may move the vector's storage, so the level reference must not be used
            // after it.
            continue;
        }
        out += Encode(entry ? entry->AsString() : QString(""));
        level.lastWasList = false;
        level.first = false;
    }
    return out;
}

int RTLCsvRfc4180::TestParseCsv()
{
    // Five columns and four records: quoted commas and spaces, doubled
    // quotes, an empty quoted and an empty plain field, a line break inside
    // quotes, prices with two decimals, and a stray quote at the very end.
    static const QString sample =
        QStringLiteral("Year,Make,Model,Description,Price\r\n"
                       "1997,Ford,E350,\"ac, abs, moon\",3000.00\r\n"
                       "1999,Chevy,\"Venture \"\"Extended Edition\"\"\",\"\",4900.00\r\n"
                       "1999,Chevy,\"Venture \"\"Extended Edition, Very Large\"\"\",,5000.00\r\n"
                       "1996,Jeep,Grand Cherokee,\"MUST SELL!\r\nair, moon roof, loaded\",4799.00\"");
    // The sample's numbers are written with a point, whatever the user's culture.
    const auto table = Parse(sample, Culture::Invariant());
    int nerror = 0;
    // The checks below index rows up to the fourth, so a wrong row count ends the test at once.
    if (table->Count() != 5)
        return 1;
    for (const QvValuePtr& row : table->data())
        if (!row || !row->IsArray() || row->AsArray()->Count() != 5)
            ++nerror;
    auto entry = [&](int row, int column) -> QString {
        const auto list = table->data()[row]->AsArray();
        return list && column < list->Count() ? list->data()[column]->AsString() : QString();
    };
    if (entry(0, 1) != QLatin1String("Make"))
        ++nerror;
    if (entry(2, 2) != QLatin1String("Venture \"Extended Edition\""))
        ++nerror;
    const auto fourth = table->data()[3]->AsArray();
    // The price is found by its column name behind an empty field, which shows that empty fields
    // keep their place.
    if (!fourth || fourth->GetValue(QStringLiteral("Price"))->AsString() != QLatin1String("5000"))
        ++nerror;
    return nerror;
}

} // namespace DuDuzod
