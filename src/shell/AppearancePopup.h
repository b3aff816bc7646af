#pragma once
// The user's panel for the look of the application: key colour scheme, key
// font, page background colour, and the background pattern's text, rows
// and colour. Every change takes effect at once.
#include "shell/IDoAppearance.h"
#include <QWidget>
#include <memory>

class QAbstractButton;
class QComboBox;
class QFrame;
class QLineEdit;

namespace Ui {
class AppearancePopup;
}

namespace Ruvududor {

class Background;
class ColorPicker;
class SimpleCalculator;

class AppearancePopup : public QWidget, public IDoAppearance {
    Q_OBJECT
public:
    explicit AppearancePopup(QWidget* parent = nullptr);
    ~AppearancePopup() override;

    Background* MainBackground = nullptr;
    IDoAppearance* DoAppearance = nullptr;
    SimpleCalculator* simpleCalculator = nullptr;

    QFrame* uiColorPickerPopup = nullptr;
    ColorPicker* uiColorPicker = nullptr;
    QComboBox* uiSelectFont = nullptr;
    QLineEdit* uiBackgroundNumberOfRows = nullptr;
    QLineEdit* uiBackgroundText = nullptr;

    // Wiring by the main page: set simpleCalculator and DoAppearance first.
    void Init(Background* background);

    void OnSelectFont(int index);
    void OnSetColor(QObject* sender);
    void OnButton(QObject* sender);
    void OnChangeSymbolColor();
    void OnChangeBackgroundColor();
    void StartChangeColor(const QString& colorTag, QAbstractButton* sender, const QColor& color);
    void OnBackgroundApply();
    void ApplyBackground();

    // Clicks on the opener are left to it (it shows and hides the panel);
    // any other click outside, and Esc, close the panel.
    void SetOpener(QWidget* opener);

    // The font name (tag) of a pick-list entry.
    QString FontTag(int index) const;

    // IDoAppearance: passed on to DoAppearance.
    void DismissAppearancePopup() override {}
    QString ColorScheme() const override;
    void SetColorScheme(const QString& value) override;
    void SetColor(const QString& tag, const QColor& color) override;
    QColor GetColor(const QString& tag) override;
    void SetFont(const QString& value) override;
    QString GetFont() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Holds(const QObject* object) const;
    std::unique_ptr<Ui::AppearancePopup> ui;
    QWidget* opener = nullptr;
};

} // namespace Ruvududor
