#pragma once
// One DU DUZOD program of a package: its name, description, key label, code
// and the Markdown text that follows its code block.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

namespace DuDuzod {

class QvPackage;

class QvProgram : public QObject {
    Q_OBJECT
public:
    explicit QvProgram(QObject* parent = nullptr);
    QvProgram(const QString& name, const QString& description, const QString& keyName, const QString& code);

    QString Name() const { return name; }
    void SetName(const QString& value);
    QString Description() const { return description; }
    void SetDescription(const QString& value);
    QString KeyName() const { return keyName; }
    void SetKeyName(const QString& value);
    QString Code() const { return code; }
    void SetCode(const QString& value);
    QString ProgramPostComment() const { return postComment; }
    void SetProgramPostComment(const QString& value);

    // The package that holds the program; set by the package on adding.
    QvPackage* Package() const { return package; }
    void SetPackage(QvPackage* value);
    QvProgram* This() { return this; }

    QString ToString() const { return name; }

    // The code split at CR LF, LF CR, LF, CR and vertical tab; empty lines stay.
    QStringList CodeAsLines() const;
    static QStringList CodeAsLines(const QString& code);
    // True when the text holds one of the flag characters.
    static bool ContainsFlag(const QString& text);
    // A copy without the key label, pointing at newPackage (not added to it).
    std::shared_ptr<QvProgram> Duplicate(QvPackage* newPackage) const;

signals:
    void PropertyChanged(const QString& name);

private:
    void Change(QString& field, const QString& value, const char* name);

    QString name, description, keyName, code, postComment;
    QPointer<QvPackage> package;
};

using QvProgramPtr = std::shared_ptr<QvProgram>;

} // namespace DuDuzod
