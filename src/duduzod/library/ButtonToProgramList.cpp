#include "duduzod/library/ButtonToProgramList.h"

namespace DuDuzod {

ButtonToProgramList::ButtonToProgramList(QObject* parent) : QObject(parent) {}

void ButtonToProgramList::Set(const QString& button, const QString& package,
                              const QString& program, const QString& keyName)
{
    ButtonToProgram binding{button, package, program, keyName.isNull() ? QString("") : keyName};
    bool added = true;
    for (auto& existing : buttonList) {
        if (existing.Button == button) {
            existing = binding;
            added = false;
            break;
        }
    }
    if (added) {
        buttonList.append(binding);
        emit ButtonListChanged();
    }
    emit OnUpdate(this);
}

bool ButtonToProgramList::Remove(const QString& button)
{
    for (int i = 0; i < buttonList.size(); ++i) {
        if (buttonList[i].Button == button) {
            buttonList.removeAt(i);
            emit ButtonListChanged();
            return true;
        }
    }
    return false;
}

void ButtonToProgramList::Clear()
{
    if (buttonList.isEmpty())
        return;
    buttonList.clear();
    emit ButtonListChanged();
}

const ButtonToProgram* ButtonToProgramList::Find(const QString& button) const
{
    for (const auto& b : buttonList)
        if (b.Button == button)
            return &b;
    return nullptr;
}

} // namespace DuDuzod
