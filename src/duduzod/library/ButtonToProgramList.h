#pragma once
// The bindings of the programmable keys P1 to P5 to a program of a package
// (both named by text) and the label the key shows, kept in the user's
// key-binding file "buttonlist.duduzod_buttondefinitions".
#include <QJsonObject>
#include <QList>
#include <QMetaObject>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

namespace DuDuzod {

class QvLibrary;
class QvPackage;
class QvProgram;

class ButtonToProgram : public QObject {
    Q_OBJECT
public:
    ButtonToProgram(const QString& button, const QString& package, const QString& program, const QString& keyName,
                    QObject* parent = nullptr);

    QString Button() const { return button; } // "P1" to "P5" for the calculator's keys
    void SetButton(const QString& value);
    QString Package() const { return package; }
    void SetPackage(const QString& value);
    QString Program() const { return program; }
    void SetProgram(const QString& value);
    QString KeyName() const { return keyName; } // the key's label
    void SetKeyName(const QString& value);

    // Follows every package and program of the library the binding names;
    // ends the following of earlier ones. No library: nothing.
    void Attach(QvLibrary* library);
    // Follows the renames of that package and program only.
    void Attach(QvPackage* package, QvProgram* program);
    // Stops following any package or program.
    void Detach();

signals:
    void PropertyChanged(const QString& name);

private:
    void Change(QString& field, const QString& value, const char* name);
    void Follow(QvPackage* package, QvProgram* program);

    QString button, package, program, keyName;
    QList<QMetaObject::Connection> following;
};

class ButtonToProgramList : public QObject {
    Q_OBJECT
public:
    // Starts with the five default bindings of the sample package.
    explicit ButtonToProgramList(QObject* parent = nullptr);

    static inline const QString Filename = QStringLiteral("buttonlist.duduzod_buttondefinitions");

    const QList<ButtonToProgram*>& ButtonList() const { return buttonList; }
    // The first binding of that key (case counts), or none.
    ButtonToProgram* Get(const QString& button) const;
    // Adds a binding (as given) or updates the key's binding (an empty label
    // becomes the key's name), attaches it and from then on saves the file
    // whenever it changes. Raises OnUpdate.
    void Set(const QString& button, const QString& package, const QString& program, const QString& keyName);
    void Attach(QvLibrary* library);
    // Applies a key-binding file's text. False (with the reason) when the text
    // is not a binding file; the elements before the fault stay applied.
    bool Init(const QString& contents, QString* error = nullptr);
    QJsonObject ToJson() const;
    // Writes the file to the user folder when there is a library (given or
    // attached); true when written.
    bool SaveAsync(QvLibrary* library = nullptr);

    QPointer<QvLibrary> CurrentLibrary;
    int nok = 0;
    int nfail = 0;

signals:
    void ButtonListChanged();
    void OnUpdate(QObject* sender);

private:
    void OnBindingChanged();
    void SaveOrDefer();
    bool Read(const QString& contents, QString* error);

    QList<ButtonToProgram*> buttonList;
    QSet<ButtonToProgram*> watched;
    int setting = 0;
    bool changedWhileSetting = false;
    // While a file is read: what to raise (and whether to write) at its end.
    int reading = 0;
    bool changedWhileReading = false;
    bool updatedWhileReading = false;
    bool saveWhileReading = false;
    mutable QHash<QString, ButtonToProgram*> byButton;
    mutable bool indexStale = false;
};

} // namespace DuDuzod
