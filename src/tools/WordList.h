#pragma once
// A small dictionary of words with definitions, symbols, examples, tags, a
// link and conversion formulas, read from "simpleDictionary.json". Nothing
// in the application loads it.
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace Ruvududor {

class Formula {
public:
    QString Description;
    QString Value;
    QString Conversion;
};

class WordDefinition {
public:
    QString Word;
    QString Symbol;
    QString Definition;
    QString Example;
    QString Tags;
    QUrl Link;
    QList<Formula> Formulas;
};

class WordList : public QList<WordDefinition> {
public:
    // Reads the word list (by default the installed data/simpleDictionary.json),
    // then appends "JSON Sample" holding the list written back as JSON. JSON
    // that cannot be read becomes an "Exception" entry. None when the file
    // cannot be read; error then says why.
    static std::optional<WordList> Create(const QString& path = {}, QString* error = nullptr);

    // The list as a JSON array of word objects.
    QString ToJson() const;
    // The words of a JSON array; none (and error set) when the text is not one.
    static std::optional<WordList> FromJson(const QByteArray& json, QString* error);
};

} // namespace Ruvududor
