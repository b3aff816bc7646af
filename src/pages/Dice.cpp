/*
 * Turns a click on a roll button into new contents for the labels around it. The button's tag
 * gives count, sides and type; the panel's child widgets are then walked in order, with a running
 * roll count and sum passed by reference from label to label. Coins leave that path early and show
 * one of several ready-made faces instead. Since labels are found by tag among the children, the
 * widget tree and the child order matter too.
 */
#include "pages/Dice.h"

#include <QBoxLayout>
#include <QLabel>
#include <QVariant>
#include <QWidget>
#include <limits>

#include "utilities/ILog.h"

namespace Ruvududor {

namespace {

QList<QWidget*> ChildWidgets(QWidget* panel)
{
    return panel ? panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly) : QList<QWidget*>();
}

// A container of other widgets (a label or button is none).
bool IsPanel(QWidget* w)
{
    return w->layout() != nullptr && !qobject_cast<QLabel*>(w);
}

} // namespace

Dice::Dice(ILog* log, std::unique_ptr<IRandomNext> generator, QObject* parent)
    : QObject(parent), R(generator ? std::move(generator) : std::make_unique<RandomNext>()), log(log)
{}

QString Dice::TagOf(const QObject* o)
{
    const QVariant tag = o ? o->property("tag") : QVariant();
    return tag.typeId() == QMetaType::QString ? tag.toString() : QString();
}

// A button in a row or column of buttons rolls over the row's own parent.
QWidget* Dice::PanelOf(QWidget* button)
{
    QWidget* panel = button ? button->parentWidget() : nullptr;
    // A box layout counts as a mere row or column, and the climb is one level; a button directly
    // in a grid keeps its own parent. A null result ends the roll in the caller.
    if (panel && qobject_cast<QBoxLayout*>(panel->layout()))
        panel = panel->parentWidget();
    return panel;
}

void Dice::onGamesDiceRoll(QObject* sender)
{
    auto* button = qobject_cast<QWidget*>(sender);
    QWidget* panel = PanelOf(button);
    if (!panel)
        return;
    const QString tag = TagOf(button);
    const QStringList parts = tag.split('|');
    bool countOk = false, sidesOk = false;
    // Without exactly three parts both flags stay false, so the check below rejects the tag before
    // parts[2] is read.
    const int ndice = parts.size() == 3 ? parts[0].toInt(&countOk) : 0;
    const int nnum = parts.size() == 3 ? parts[1].toInt(&sidesOk) : 0;
    // The generator draws from 32 * sides values: sides must leave room for that.
    if (!countOk || !sidesOk || nnum < 1 || nnum > std::numeric_limits<int>::max() / 32) {
        if (log)
            log->WriteWithTime("Dice: ERROR: the roll tag is not count|sides|type: {0}\r\n", {tag});
        return;
    }
    Roll(ChildWidgets(panel), ndice, nnum, parts[2]);
}

void Dice::Roll(const QList<QWidget*>& siblings, int ndice, int nnum, const QString& type)
{
    QLabel* nameBlock = nullptr;
    for (QWidget* w : siblings) {
        auto* label = qobject_cast<QLabel*>(w);
        if (label && TagOf(label) == "name") {
            nameBlock = label;
            break;
        }
    }
    if (type == "coin") {
        Flip(siblings, nameBlock, nnum, type);
        return;
    }
    int nRolls = 0;
    int total = 0;
    for (QWidget* w : siblings) {
        if (qobject_cast<QLabel*>(w)) {
            SetItem(w, nameBlock, nRolls, ndice, nnum, type, total);
        } else if (IsPanel(w)) {
            // One level down only.
            for (QWidget* inner : ChildWidgets(w))
                if (qobject_cast<QLabel*>(inner))
                    SetItem(inner, nameBlock, nRolls, ndice, nnum, type, total);
        }
    }
}

int Dice::SetItem(QWidget* sibling, QLabel* nameBlock, int& nRolls, int ndice, int nnum, const QString& type,
                  int& total)
{
    auto* label = qobject_cast<QLabel*>(sibling);
    if (!label)
        return total;
    const QString tag = TagOf(label);
    if (tag == "dice") {
        // Labels beyond the count are hidden but still counted: with ndice 2 and three dice
        // labels, the first two roll and the third disappears.
        if (nRolls < ndice) {
            label->setVisible(true);
            total += Roll(label, nameBlock, nnum, type);
        } else {
            label->setVisible(false);
        }
        ++nRolls;
    } else if (tag == "total") {
        label->setVisible(ndice > 1);
        // The sum holds the dice met so far, so a total label has to come after its dice in the
        // child order.
        label->setText(QString::number(total));
    } else if (tag == "totalTitle") {
        label->setVisible(ndice > 1);
    }
    return total;
}

int Dice::Roll(QLabel* ui, QLabel* nameBlock, int nnum, const QString& type)
{
    // Each value gets 32 of the possible draws: with 6 sides Next(192) gives 0 to 191, so 0
    // becomes 1 and 191 becomes 5 + 1 = 6.
    const int value = R->Next(32 * nnum) / 32 + 1;
    if (type == "dice" && nnum == diceChars.size()) {
        ui->setText(diceChars.mid(value - 1, 1));
        if (nameBlock)
            nameBlock->setText(QString::number(value));
    } else if (type == "candy" && nnum <= clBrushes.size()) {
        const int n = R->Next(2) + 1;
        ui->setText(n == 1 ? clChars : clChars + "   " + clChars);
        QPalette p = ui->palette();
        p.setColor(QPalette::WindowText, clBrushes[value - 1]);
        ui->setPalette(p);
        if (nameBlock)
            nameBlock->setText(QString("%1 %2").arg(n).arg(clColorNames[value - 1]));
    } else {
        ui->setText(QString::number(value));
    }
    return value;
}

void Dice::Flip(const QList<QWidget*>& siblings, QLabel* nameBlock, int nnum, const QString& type)
{
    // With 2 sides Next(64) / 32 is 0 or 1; the value is the position of the face to show among
    // the siblings tagged "dice".
    const int value = R->Next(32 * nnum) / 32;
    int index = 0;
    for (QWidget* w : siblings) {
        if (TagOf(w) != "dice")
            continue;
        w->setVisible(index == value);
        ++index;
    }
    if (type == "coin" && nameBlock)
        nameBlock->setText(value == 0 ? "Heads" : "Tails");
}

} // namespace Ruvududor
