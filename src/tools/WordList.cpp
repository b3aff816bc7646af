/*
 * Turns JSON text into a list of word entries and back. Create reads the file and hands its bytes
 * to FromJson, which builds the words one by one and gives up the whole list at the first value it
 * cannot accept. ToJson then writes that list into one last entry. Missing and null members both
 * load as null texts, and null texts are written as JSON null, so an absent text comes back as an
 * explicit null.
 */
#include "tools/WordList.h"

#include "platform/ApplicationData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Ruvududor {

namespace {

// Keeps null and empty apart: a null string becomes JSON null, an empty one stays "".
QJsonValue Text(const QString& s)
{
    return s.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
}

// A member that is missing or null reads as a null text; another type fails.
bool ReadText(const QJsonObject& o, const char* key, QString& into, QString* error)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // Leaves into untouched, so the caller's default-constructed null string stands.
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString()) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key));
        return false;
    }
    into = v.toString();
    return true;
}

} // namespace

QString WordList::ToJson() const
{
    QJsonArray words;
    for (const WordDefinition& w : *this) {
        QJsonArray formulas;
        for (const Formula& f : w.Formulas)
            formulas.append(QJsonObject{
                {"Conversion", Text(f.Conversion)}, {"Description", Text(f.Description)}, {"Value", Text(f.Value)}});
        // The link has no null string to test, so an empty URL is what becomes null here.
        words.append(
            QJsonObject{{"Definition", Text(w.Definition)},
                        {"Example", Text(w.Example)},
                        {"Formulas", formulas},
                        {"Link", w.Link.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(w.Link.toString())},
                        {"Symbol", Text(w.Symbol)},
                        {"Tags", Text(w.Tags)},
                        {"Word", Text(w.Word)}});
    }
    return QString::fromUtf8(QJsonDocument(words).toJson(QJsonDocument::Compact));
}

std::optional<WordList> WordList::FromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Text that fails to parse gives a null document; valid JSON of another shape, such as {},
    // goes on to the array check.
    if (doc.isNull()) {
        if (error)
            *error = QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return std::nullopt;
    }
    if (!doc.isArray()) {
        if (error)
            *error = QStringLiteral("The word list is not a JSON array");
        return std::nullopt;
    }
    WordList list;
    for (const QJsonValue& item : doc.array()) {
        if (!item.isObject()) {
            if (error)
                *error = QStringLiteral("A word is not a JSON object");
            return std::nullopt;
        }
        const QJsonObject o = item.toObject();
        WordDefinition w;
        QString link;
        // The first bad member ends the chain, so error names that one, and the words already read
        // are dropped with it.
        if (!ReadText(o, "Word", w.Word, error) || !ReadText(o, "Symbol", w.Symbol, error) ||
            !ReadText(o, "Definition", w.Definition, error) || !ReadText(o, "Example", w.Example, error) ||
            !ReadText(o, "Tags", w.Tags, error) || !ReadText(o, "Link", link, error))
            return std::nullopt;
        if (!link.isNull())
            w.Link = QUrl(link);
        const QJsonValue formulas = o.value(QLatin1String("Formulas"));
        // A missing or null member leaves the word without formulas; any other type but an array
        // rejects the list.
        if (formulas.isArray()) {
            for (const QJsonValue& fv : formulas.toArray()) {
                // An item that is not an object turns into an empty one here and adds a formula of
                // three null texts.
                const QJsonObject fo = fv.toObject();
                Formula f;
                if (!ReadText(fo, "Description", f.Description, error) || !ReadText(fo, "Value", f.Value, error) ||
                    !ReadText(fo, "Conversion", f.Conversion, error))
                    return std::nullopt;
                w.Formulas.append(f);
            }
        } else if (!formulas.isUndefined() && !formulas.isNull()) {
            if (error)
                *error = QStringLiteral("\"Formulas\" is not a JSON array");
            return std::nullopt;
        }
        list.append(w);
    }
    return list;
}

std::optional<WordList> WordList::Create(const QString& path, QString* error)
{
    QFile file(path.isEmpty() ? platform::ApplicationData::InstalledFolder() + "/data/simpleDictionary.json" : path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray json = file.readAll();

    WordList list;
    // A parse failure is kept out of error: it becomes an entry, and Create still returns a list.
    QString readError;
    if (auto words = FromJson(json, &readError)) {
        list.append(*words);
    } else {
        WordDefinition failed;
        failed.Word = QStringLiteral("Exception");
        failed.Definition = readError;
        list.append(failed);
    }
    WordDefinition sample;
    sample.Word = QStringLiteral("JSON Sample");
    // Written before sample is appended, so the text does not hold itself: a file of [] gives one
    // entry whose definition is "[]".
    sample.Definition = list.ToJson();
    list.append(sample);
    return list;
}

} // namespace Ruvududor
