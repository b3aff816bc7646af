#pragma once
// The decorative pattern behind the main page: one short text repeated in
// a grid of cells, drawn in a colour of low alpha.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace Ruvududor {

class Background : public QObject {
    Q_OBJECT
public:
    explicit Background(QObject* parent = nullptr);

    static const QString VolumeText;
    // The longest pattern text restored or typed: every cell draws the
    // whole text, so a long one makes each redraw slow.
    static constexpr int MaxBackgroundText = 1000;

    QColor TextColor() const { return textColor; }
    void SetTextColor(const QColor& value);
    QString BackgroundText() const { return backgroundText; }
    void SetBackgroundText(const QString& value);
    double NumberOfRows() const { return numberOfRows; }
    void SetNumberOfRows(double value);
    double NumberOfCols() const { return numberOfCols; }
    void SetNumberOfCols(double value);
    double NumberMargin() const { return numberMargin; }
    void SetNumberMargin(double value);
    int NumberOpacity() const { return numberOpacity; }
    void SetNumberOpacity(int value);

    // Draws the whole pattern into the grid (a widget whose layout is, or
    // becomes, a grid); nullptr means the grid of the last call.
    void Redraw(QWidget* uiBackground = nullptr);
    // Recolours the pattern already drawn, keeping the colour's own alpha.
    void RedrawColor(QWidget* uiBackground = nullptr);

    void NotifyPropertyChanged(const QString& info);

signals:
    void PropertyChanged(const QString& name);

private:
    QColor textColor = QColor(0xA9, 0xA9, 0xA9, 0xFF);
    QString backgroundText = VolumeText;
    double numberOfRows = 10;
    double numberOfCols = 20;
    double numberMargin = 10;
    int numberOpacity = 32;
    QPointer<QWidget> savedBackgroundGrid;
};

} // namespace Ruvududor
