/*
 * Ties keys to library programs by package and program name, and keeps the ties as JSON in the
 * data folder. A binding follows its package and program, so a rename there changes the binding,
 * whose signal leads the list to save. Init reads the JSON and passes each element to Set, which
 * adds or updates the binding found by key. The reading and setting counters hold back saves and
 * list signals during a batch, so that they happen once at its end.
 */
#include "duduzod/library/ButtonToProgramList.h"

#include "duduzod/lexer/Lexer.h"
#include "duduzod/library/QvLibrary.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <utility>

namespace DuDuzod {

// ---- one binding

ButtonToProgram::ButtonToProgram(const QString& buttonName, const QString& packageName, const QString& programName,
                                 const QString& label, QObject* parent)
    : QObject(parent), button(buttonName), package(packageName), program(programName), keyName(label)
{}

// Equal values are dropped, so a repeated set causes no signal and no save. The field is written
// before the signal because listeners read the new value back. They compare the name as text, so
// it must match the strings they test for.
void ButtonToProgram::Change(QString& field, const QString& value, const char* name)
{
    if (field == value)
        return;
    field = value;
    emit PropertyChanged(QString::fromLatin1(name));
}

void ButtonToProgram::SetButton(const QString& value)
{
    Change(button, value, "Button");
}
void ButtonToProgram::SetPackage(const QString& value)
{
    Change(package, value, "Package");
}
void ButtonToProgram::SetProgram(const QString& value)
{
    Change(program, value, "Program");
}
void ButtonToProgram::SetKeyName(const QString& value)
{
    Change(keyName, value, "KeyName");
}

// Ends only the connections Follow made; the list's own connections to this binding stay.
void ButtonToProgram::Detach()
{
    for (const auto& c : following)
        disconnect(c);
    following.clear();
}

void ButtonToProgram::Attach(QvLibrary* library)
{
    // Returns before Detach, so a null library leaves the present connections alone.
    if (!library)
        return;
    Detach();
    // Copies keep the search terms fixed while Follow sets the fields. If nothing matches, the
    // binding keeps its names and follows nothing.
    const QString packageName = package;
    const QString programName = program;
    for (const auto& candidate : library->Packages()) {
        if (candidate->Name() != packageName)
            continue;
        for (const auto& p : candidate->Programs())
            if (p->Name() == programName)
                Follow(candidate.get(), p.get());
    }
}

// Points the binding at another program and takes over both names. If either pointer is null, it
// ends up detached with its names unchanged.
void ButtonToProgram::Attach(QvPackage* toPackage, QvProgram* toProgram)
{
    Detach();
    Follow(toPackage, toProgram);
}

// Adds to the connections without dropping earlier ones, so callers detach first.
void ButtonToProgram::Follow(QvPackage* toPackage, QvProgram* toProgram)
{
    if (!toPackage || !toProgram)
        return;
    SetPackage(toPackage->Name());
    SetProgram(toProgram->Name());
    // Qt ends the connection when the package or this binding is destroyed, so the captured
    // pointers are not used after that.
    following.append(connect(toPackage, &QvPackage::PropertyChanged, this, [this, toPackage](const QString& name) {
        if (name == QLatin1String("Name"))
            SetPackage(toPackage->Name());
    }));
    following.append(connect(toProgram, &QvProgram::PropertyChanged, this, [this, toProgram](const QString& name) {
        if (name == QLatin1String("Name"))
            SetProgram(toProgram->Name());
    }));
}

// ---- the list

ButtonToProgramList::ButtonToProgramList(QObject* parent) : QObject(parent)
{
    // These calls find no binding and add one each, and adding does not save. Contents read later
    // with keys P1 to P5 update these defaults instead of adding to them.
    const QString samples = QStringLiteral("DU DUZOD Quick Samples");
    Set(QStringLiteral("P1"), samples, QStringLiteral("Welcome to DU DUZOD"), QStringLiteral("Welcome"));
    Set(QStringLiteral("P2"), samples, QStringLiteral("Grams of Fat to Calories"), QStringLiteral("Cal."));
    Set(QStringLiteral("P3"), samples, QStringLiteral("Miles per Gallon"), QStringLiteral("MPG"));
    Set(QStringLiteral("P4"), samples, QStringLiteral("Tip Calculator"), QStringLiteral("Tip"));
    Set(QStringLiteral("P5"), samples, QStringLiteral("Colorful Countdown"), QStringLiteral("Timer"));
}

ButtonToProgram* ButtonToProgramList::Get(const QString& button) const
{
    // A binding's key may be renamed through its setter: the index is then
    // made again, first binding of each key.
    if (indexStale) {
        // Renaming P1 to P2 beside an existing P2 leaves two bindings with one key: the earlier in
        // buttonList answers for P2, and P1 is no longer found.
        byButton.clear();
        for (ButtonToProgram* binding : buttonList)
            if (!byButton.contains(binding->Button()))
                byButton.insert(binding->Button(), binding);
        indexStale = false;
    }
    return byButton.value(button, nullptr);
}

void ButtonToProgramList::Set(const QString& button, const QString& package, const QString& program,
                              const QString& keyName)
{
    ButtonToProgram* binding = Get(button);
    if (!binding) {
        auto* added = new ButtonToProgram(button, package, program, keyName, this);
        buttonList.append(added);
        if (!byButton.contains(button))
            byButton.insert(button, added);
        // A rename only marks the index; the next Get rebuilds it.
        connect(added, &ButtonToProgram::PropertyChanged, this, [this](const QString& name) {
            if (name == QLatin1String("Button"))
                indexStale = true;
        });
        if (reading > 0)
            changedWhileReading = true;
        else
            emit ButtonListChanged();
    } else {
        // One write for the whole update, not one per changed property.
        ++setting;
        // While setting is above zero, OnBindingChanged only raises this flag, so it must be
        // cleared before the first setter runs.
        changedWhileSetting = false;
        binding->SetButton(button);
        binding->SetPackage(package);
        binding->SetProgram(program);
        binding->SetKeyName(keyName.isEmpty() ? button : keyName);
        // Needed although Attach detaches too: with no current library, Attach returns early and
        // the old program would still be followed.
        binding->Detach();
        binding->Attach(CurrentLibrary.data());
        --setting;
        // The first update of a binding starts the watch and does not save, so a first read over
        // the defaults is not written straight back. Later updates save if a property changed.
        if (!watched.contains(binding)) {
            watched.insert(binding);
            connect(binding, &ButtonToProgram::PropertyChanged, this, &ButtonToProgramList::OnBindingChanged);
        } else if (changedWhileSetting) {
            SaveOrDefer();
        }
    }
    if (reading > 0)
        updatedWhileReading = true;
    else
        emit OnUpdate(this);
}

// Outside Set, as when a followed program is renamed, each changed property goes on to a save of
// its own.
void ButtonToProgramList::OnBindingChanged()
{
    if (setting > 0) {
        changedWhileSetting = true;
        return;
    }
    SaveOrDefer();
}

void ButtonToProgramList::SaveOrDefer()
{
    // A file read applies many bindings: it writes once, at its end.
    if (reading > 0)
        saveWhileReading = true;
    else
        SaveAsync(nullptr);
}

void ButtonToProgramList::Attach(QvLibrary* library)
{
    // Stored so that later calls of Set attach to it and SaveAsync has a library to go by.
    CurrentLibrary = library;
    for (ButtonToProgram* binding : buttonList)
        binding->Attach(library);
}

bool ButtonToProgramList::Init(const QString& contents, QString* error)
{
    // A count, not a flag, so that if Init is entered again during a read only the outermost call
    // saves and signals.
    ++reading;
    const bool ok = Read(contents, error);
    if (--reading == 0) {
        // The flags are cleared before anything is emitted, so a listener that calls Init again
        // starts afresh. This runs even when Read failed, because the elements before the bad one
        // stay applied.
        const bool changed = std::exchange(changedWhileReading, false);
        const bool updated = std::exchange(updatedWhileReading, false);
        if (std::exchange(saveWhileReading, false))
            SaveAsync(nullptr);
        if (changed)
            emit ButtonListChanged();
        if (updated)
            emit OnUpdate(this);
    }
    return ok;
}

// Stops at the first malformed part with a reason in error, if given. Contents without "Buttons"
// succeed and change nothing.
bool ButtonToProgramList::Read(const QString& contents, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QString text = contents;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(parseError.errorString());
    if (!document.isObject())
        return fail(QStringLiteral("the text is not a JSON object"));
    const QJsonValue buttons = document.object().value(QStringLiteral("Buttons"));
    if (buttons.isUndefined())
        return true;
    if (!buttons.isArray())
        return fail(QStringLiteral("\"Buttons\" is not an array"));
    static const QStringList oldNames = {"A", "B", "C", "D", "E"};
    for (const QJsonValue element : buttons.toArray()) {
        if (!element.isObject())
            return fail(QStringLiteral("an element of \"Buttons\" is not an object"));
        const QJsonObject b = element.toObject();
        QString values[4];
        // Tells an absent key from an empty string, which matters for KeyName below.
        bool present[4] = {};
        static const char* const keys[4] = {"Button", "Package", "Program", "KeyName"};
        for (int i = 0; i < 4; ++i) {
            const QJsonValue v = b.value(QLatin1String(keys[i]));
            if (v.isUndefined())
                continue;
            if (!v.isString())
                return fail(QStringLiteral("\"%1\" is not a string").arg(QLatin1String(keys[i])));
            values[i] = v.toString();
            present[i] = true;
        }
        QString button = values[0];
        // The old letters map by position: "C" is at index 2 and becomes "P3".
        const int old = static_cast<int>(oldNames.indexOf(button));
        if (old >= 0)
            button = QStringLiteral("P%1").arg(old + 1);
        // An absent label falls back to the program name. {"Button": "C", "Program": "Tip"}
        // becomes Set("P3", "", "Tip", "Tip").
        Set(button, values[1], values[2], present[3] ? values[3] : values[2]);
    }
    return true;
}

QJsonObject ButtonToProgramList::ToJson() const
{
    // The round trip through ConvertToUtfRobust replaces unpaired surrogates, which UTF-8 cannot
    // hold.
    const auto writable = [](const QString& s) { return QString::fromUtf8(Lexer::ConvertToUtfRobust(s)); };
    QJsonArray buttons;
    for (const ButtonToProgram* binding : buttonList) {
        QJsonObject b;
        b.insert(QStringLiteral("Button"), writable(binding->Button()));
        b.insert(QStringLiteral("Package"), writable(binding->Package()));
        b.insert(QStringLiteral("Program"), writable(binding->Program()));
        b.insert(QStringLiteral("KeyName"), writable(binding->KeyName()));
        buttons.append(b);
    }
    QJsonObject top;
    top.insert(QStringLiteral("Buttons"), buttons);
    return top;
}

// Runs to completion before returning, despite its name. The argument only shows that a library
// exists; with neither it nor a current one, nothing is written and no failure is counted.
bool ButtonToProgramList::SaveAsync(QvLibrary* library)
{
    if (!library && !CurrentLibrary)
        return false;
    const QString folder = QvLibrary::PreferredDataStorageDirectory();
    if (folder.isEmpty()) {
        ++nfail;
        return false;
    }
    const QByteArray json = QJsonDocument(ToJson()).toJson(QJsonDocument::Compact);
    QSaveFile file(QDir(folder).filePath(Filename));
    // QSaveFile replaces the old file only on commit, so a failed open or a short write leaves the
    // earlier contents in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit()) {
        ++nfail;
        return false;
    }
    ++nok;
    return true;
}

} // namespace DuDuzod
