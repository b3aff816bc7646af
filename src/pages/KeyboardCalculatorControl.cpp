/*
 * Keeps the captions of the programmable keys in step with their bindings. Initialize takes the
 * binding list from the connection, and the list's signals lead through OnBindingsChanged to
 * UpdateButtons, which relabels the matching keys. Without a list the captions stay as the layout
 * gave them.
 */
#include "pages/KeyboardCalculatorControl.h"

#include "calculator/ICalculatorConnection.h"
#include "duduzod/library/ButtonToProgramList.h"

#include <QPushButton>
#include <QThread>
#include <QVariant>

namespace Ruvududor {

KeyboardCalculatorControl::KeyboardCalculatorControl(QWidget* parent)
    : KeyboardControlBase("KeyboardCalculatorControl", parent)
{}

QPushButton* KeyboardCalculatorControl::uiEqual1() const
{
    return KeyGrid() ? KeyGrid()->findChild<QPushButton*>("uiEqual1") : nullptr;
}

void KeyboardCalculatorControl::Initialize(CalculatorLog* log, SimpleCalculator* calculator,
                                           IUpdateKeyboardDisplays* update, DuDuzod::ICalculatorConnection* cc)
{
    KeyboardControlBase::Initialize(log, calculator, update);
    QvButtonList = cc ? cc->GetButtonToProgramList() : nullptr;
    // UniqueConnection keeps a second Initialize, or the same connect in showEvent, from running
    // the update twice per signal.
    if (QvButtonList)
        connect(QvButtonList.data(), &DuDuzod::ButtonToProgramList::OnUpdate, this,
                &KeyboardCalculatorControl::OnBindingsChanged, Qt::UniqueConnection);
    UpdateButtons();
}

void KeyboardCalculatorControl::OnBindingsChanged()
{
    UpdateButtonsAsync();
}

// A caller on another thread waits until the captions are set. A blocking call from the widget's
// own thread would deadlock, so there the update runs directly.
void KeyboardCalculatorControl::UpdateButtonsAsync()
{
    if (!QvButtonList)
        return;
    // Bindings may change on another thread; the keys are touched here only.
    if (QThread::currentThread() == thread())
        UpdateButtons();
    else
        QMetaObject::invokeMethod(
            this, [this] { UpdateButtons(); }, Qt::BlockingQueuedConnection);
}

void KeyboardCalculatorControl::UpdateButtons()
{
    if (!QvButtonList || !KeyGrid())
        return;
    for (QPushButton* key : Keys()) {
        const QVariant v = key->property("tag");
        if (v.typeId() != QMetaType::QString)
            continue;
        const QString tag = v.toString();
        if (!tag.startsWith("#KEYprog|bP"))
            continue;
        // Cutting at 10 keeps the P: "#KEYprog|bP1" gives "P1", which is compared with the
        // binding's button.
        const QString keyName = tag.mid(10);
        // The loop goes on after a match, so the last binding for a key decides its caption.
        for (const auto* binding : QvButtonList->ButtonList()) {
            if (binding->Button() != keyName)
                continue;
            const QString label = binding->KeyName();
            key->setText(label);
            if (key->property("captionViewbox").toBool()) {
                // Up to five characters keep the measured size; from six on, FitCaption may shrink
                // the text.
                key->setProperty("captionStretch", label.size() < 6 ? "None" : "Uniform");
                FitCaption(key);
            }
        }
    }
}

void KeyboardCalculatorControl::showEvent(QShowEvent* event)
{
    KeyboardControlBase::showEvent(event);
    // The refresh and the connections below belong to the first show only.
    if (loaded)
        return;
    loaded = true;
    if (QvButtonList) {
        UpdateButtons();
        connect(QvButtonList.data(), &DuDuzod::ButtonToProgramList::OnUpdate, this,
                &KeyboardCalculatorControl::OnBindingsChanged, Qt::UniqueConnection);
        connect(QvButtonList.data(), &DuDuzod::ButtonToProgramList::ButtonListChanged, this,
                &KeyboardCalculatorControl::OnBindingsChanged, Qt::UniqueConnection);
    }
}

} // namespace Ruvududor
