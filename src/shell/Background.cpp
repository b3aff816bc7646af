/*
 * Draws a repeated text pattern into a widget as a grid of labels and holds the values that shape
 * it. Setters store a value and announce it through PropertyChanged without drawing, so a new
 * text, size or margin shows after the next Redraw. Redraw rebuilds the labels, while RedrawColor
 * just recolours those already there. Both remember the last widget passed in, so later calls can
 * omit it.
 */
#include "shell/Background.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace Ruvududor {

const QString Background::VolumeText = QString::fromUtf8("Cone Volume=⅓𝛑Rh|Sphere Volume=⁴∕₃𝛑R³|Cylinder Volume=𝛑R²h");

Background::Background(QObject* parent) : QObject(parent) {}

void Background::NotifyPropertyChanged(const QString& info)
{
    emit PropertyChanged(info);
}

void Background::SetTextColor(const QColor& value)
{
    if (textColor.rgba() == value.rgba())
        return;
    textColor = value;
    NotifyPropertyChanged("TextColor");
}

void Background::SetBackgroundText(const QString& value)
{
    if (backgroundText == value)
        return;
    backgroundText = value;
    NotifyPropertyChanged("BackgroundText");
}

void Background::SetNumberOfRows(double value)
{
    if (numberOfRows == value)
        return;
    numberOfRows = value;
    NotifyPropertyChanged("NumberOfRows");
}

void Background::SetNumberOfCols(double value)
{
    if (numberOfCols == value)
        return;
    numberOfCols = value;
    NotifyPropertyChanged("NumberOfCols");
}

void Background::SetNumberMargin(double value)
{
    if (numberMargin == value)
        return;
    numberMargin = value;
    NotifyPropertyChanged("NumberMargin");
}

void Background::SetNumberOpacity(int value)
{
    if (numberOpacity == value)
        return;
    numberOpacity = value;
    NotifyPropertyChanged("NumberOpacity");
}

namespace {

QGridLayout* GridOf(QWidget* w)
{
    if (auto* grid = qobject_cast<QGridLayout*>(w->layout()))
        return grid;
    // A widget holds one layout, so another kind must go first; the widgets it arranged survive as
    // children.
    delete w->layout();
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return grid;
}

void SetForeground(QLabel* label, const QColor& color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

} // namespace

void Background::Redraw(QWidget* uiBackground)
{
    if (uiBackground)
        savedBackgroundGrid = uiBackground;
    // The saved pointer turns null when its widget is destroyed, so a late call does nothing.
    QWidget* target = savedBackgroundGrid;
    if (!target)
        return;

    const QStringList parts = backgroundText.split('|');
    // Keeps the low byte: 32 stays 32, 256 becomes 0. The stored colour changes here without a
    // PropertyChanged signal.
    textColor.setAlpha(numberOpacity & 0xFF);
    const QColor brush = textColor;

    QGridLayout* grid = GridOf(target);
    // Deleting a layout item leaves its widget alive, so the widget is deleted through the item
    // first.
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Catches labels that are children of the target but were not in the grid, such as those of a
    // replaced layout.
    for (QLabel* stray : target->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        delete stray;

    QFont font = target->font();
    font.setPixelSize(40);
    // NaN and infinity become 0 before the conversion to int, which is undefined for them.
    const int margin = std::isfinite(numberMargin) ? int(std::clamp(numberMargin, 0.0, 1000.0)) : 0;
    const QString text = parts.join('\n');
    // The counts are doubles, so 2.5 draws rows 0, 1 and 2.
    for (int row = 0; row < numberOfRows; ++row) {
        for (int col = 0; col < numberOfCols; ++col) {
            auto* block = new QLabel(target);
            block->setTextFormat(Qt::PlainText);
            block->setText(text);
            block->setFont(font);
            block->setContentsMargins(margin, margin, margin, margin);
            block->setAttribute(Qt::WA_TransparentForMouseEvents);
            SetForeground(block, brush);
            grid->addWidget(block, row, col);
        }
    }
}

void Background::RedrawColor(QWidget* uiBackground)
{
    if (uiBackground)
        savedBackgroundGrid = uiBackground;
    if (!savedBackgroundGrid)
        return;
    for (QLabel* block : savedBackgroundGrid->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        SetForeground(block, textColor);
}

} // namespace Ruvududor
