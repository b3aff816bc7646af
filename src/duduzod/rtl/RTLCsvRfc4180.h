#pragma once
// Comma-separated text in the manner of RFC 4180 to the language's lists
// and back. The first row is the header; later rows' entries are named
// after the header's columns.
#include "platform/NumberFormat.h"

#include <QString>
#include <memory>
#include <optional>

namespace DuDuzod {

class QvValueList;

class RTLCsvRfc4180 {
public:
    enum class State { AboutToReadField = 0, Field = 1, FieldQuoted = 2 };

    // Fields read as numbers in the user's culture.
    static std::shared_ptr<QvValueList> Parse(const QString& str);
    static std::shared_ptr<QvValueList> Parse(const QString& str, const Ruvududor::platform::Culture& culture);
    static QString Encode(const QString& data);
    // Nothing when the lists nest too deeply or hold themselves.
    static std::optional<QString> Encode(QvValueList& array);
    static void AddField(QvValueList& row, QvValueList& topRow, QString& field,
                         const Ruvududor::platform::Culture& culture);
    static int TestParseCsv();
};

} // namespace DuDuzod
