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

    QColor TextColor() const { return _TextColor; }
    void SetTextColor(const QColor& value);
    QString BackgroundText() const { return _BackgroundText; }
    void SetBackgroundText(const QString& value);
    double NumberOfRows() const { return _NumberOfRows; }
    void SetNumberOfRows(double value);
    double NumberOfCols() const { return _NumberOfCols; }
    void SetNumberOfCols(double value);
    double NumberMargin() const { return _NumberMargin; }
    void SetNumberMargin(double value);
    int NumberOpacity() const { return _NumberOpacity; }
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
    QColor _TextColor = QColor(0xA9, 0xA9, 0xA9, 0xFF);
    QString _BackgroundText = VolumeText;
    double _NumberOfRows = 10;
    double _NumberOfCols = 20;
    double _NumberMargin = 10;
    int _NumberOpacity = 32;
    QPointer<QWidget> savedBackgroundGrid;
};

} // namespace Ruvududor
