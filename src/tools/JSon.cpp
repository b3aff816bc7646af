/*
 * Converts string lists and JSON values to compact text and back. Qt documents hold an array or
 * object at the top, so scalars travel inside a one-item array in both directions. The string-list
 * reader builds on the QJsonValue reader and then checks the shape; both leave their reason for
 * failure in a per-thread string.
 */
#include "tools/JSon.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Vavidez {

namespace {
thread_local QString lastError;
}

QString JSon::Serialize(const QStringList& instance)
{
    return Serialize(QJsonValue(QJsonArray::fromStringList(instance)));
}

QString JSon::Serialize(const QJsonValue& instance)
{
    if (instance.isArray())
        return QString::fromUtf8(QJsonDocument(instance.toArray()).toJson(QJsonDocument::Compact));
    if (instance.isObject())
        return QString::fromUtf8(QJsonDocument(instance.toObject()).toJson(QJsonDocument::Compact));
    // A lone scalar: wrap it in an array and take the item's text back out.
    QByteArray text = QJsonDocument(QJsonArray{instance}).toJson(QJsonDocument::Compact);
    // Cuts off the two brackets: "[12]" has 4 bytes, so mid(1, 2) leaves "12".
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

template <>
std::optional<QJsonValue> JSon::Deserialize<QJsonValue>(const QString& json)
{
    // Wrapped in an array, so that a lone scalar ("\"x\"", "12") reads too.
    QByteArray wrapped = "[" + json.toUtf8() + "]";
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    // The wrapping would also let through text with no value or several: an empty input becomes
    // "[]" with size 0, and "1,2" becomes an array of size 2. Both are refused here.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1) {
        lastError =
            error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not one JSON value");
        return std::nullopt;
    }
    lastError.clear();
    return doc.array().at(0);
}

template <>
std::optional<QStringList> JSon::Deserialize<QStringList>(const QString& json)
{
    // On failure the inner call has already set lastError; on success it has cleared it, so the
    // shape checks below set their own message.
    std::optional<QJsonValue> value = Deserialize<QJsonValue>(json);
    if (!value)
        return std::nullopt;
    if (!value->isArray()) {
        lastError = QStringLiteral("not a JSON array");
        return std::nullopt;
    }
    QStringList result;
    for (const QJsonValue& item : value->toArray()) {
        // One item of another type rejects the whole list; no partial result is returned.
        if (!item.isString()) {
            lastError = QStringLiteral("an array item is not a string");
            return std::nullopt;
        }
        result.append(item.toString());
    }
    return result;
}

QString JSon::LastError()
{
    return lastError;
}

} // namespace Vavidez
