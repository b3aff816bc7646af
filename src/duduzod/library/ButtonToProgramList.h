#pragma once
// The bindings of the programmable keys P1 to P5 to a package, a program
// and the caption the key shows. The keyboards only read this; the program
// library fills it.
#include <QList>
#include <QObject>
#include <QString>

namespace DuDuzod {

class ButtonToProgram {
public:
    QString Button;      // "P1" to "P5"
    QString Package;
    QString Program;
    QString KeyName;     // caption shown on the key; never null
};

// Observable list of bindings: ButtonListChanged fires when a binding is
// added or removed, OnUpdate at the end of every Set.
class ButtonToProgramList : public QObject {
    Q_OBJECT
public:
    explicit ButtonToProgramList(QObject* parent = nullptr);

    const QList<ButtonToProgram>& ButtonList() const { return buttonList; }

    // Binds a key, replacing an earlier binding of the same key; a null
    // caption is stored as the empty text.
    void Set(const QString& button, const QString& package, const QString& program,
             const QString& keyName);
    // Removes the binding of a key; true when there was one.
    bool Remove(const QString& button);
    void Clear();

    const ButtonToProgram* Find(const QString& button) const;

signals:
    void ButtonListChanged();
    void OnUpdate(QObject* sender);

private:
    QList<ButtonToProgram> buttonList;
};

} // namespace DuDuzod
