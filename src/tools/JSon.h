#pragma once
// Turning values into JSON text and back (the memory cells and their names
// are kept in the settings this way). Text that is not JSON, or JSON of
// another shape, gives nullopt: never a crash.
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

namespace Vavidez {

class JSon {
public:
    JSon() = default;

    // A list of strings: a JSON array of JSON strings, in order.
    static QString Serialize(const QStringList& instance);
    static QString Serialize(const QJsonValue& instance);

    // T: QStringList (an array whose items are all strings) or QJsonValue
    // (any JSON text).
    template <typename T>
    static std::optional<T> Deserialize(const QString& json);

    // Why the last Deserialize on this thread failed ("" after a success).
    static QString LastError();
};

template <>
std::optional<QStringList> JSon::Deserialize<QStringList>(const QString& json);
template <>
std::optional<QJsonValue> JSon::Deserialize<QJsonValue>(const QString& json);

} // namespace Vavidez
