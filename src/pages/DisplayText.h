#pragma once
// One line of display text, right-aligned, shrunk to fit its width, and
// drawn upside down when the display is turned.
#include <QWidget>

namespace Ruvududor {

class DisplayText : public QWidget {
    Q_OBJECT
public:
    explicit DisplayText(QWidget* parent = nullptr);
    QString Text() const { return text; }
    void SetText(const QString& value);
    double Rotation() const { return rotation; }
    void SetRotation(double degrees);
    // Largest pixel size of the font; smaller when the text needs it.
    void SetPreferredPixelSize(int size);
    void SetFamilies(const QStringList& families);
    void SetColor(const QColor& color);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont FittedFont() const;
    QString text;
    double rotation = 0;
    int preferredPixelSize = 40;
    QStringList families;
    QColor color = Qt::black;
};

} // namespace Ruvududor
