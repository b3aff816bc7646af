#pragma once
// The small glyph button of the language screens: a keyword names the
// glyph (Font Awesome 4.7 for the symbol glyphs, colour emoji and letter-like
// Unicode for the rest); it darkens while pressed and can ask for consent
// in a flyout with a "Yes" button.
#include <QBrush>
#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

namespace DuDuzod {

class MenuIcon : public QFrame {
    Q_OBJECT
public:
    explicit MenuIcon(QWidget* parent = nullptr);

    // The glyph text of a keyword and the factor its size is divided by
    // (1 when none); "!YYY!" for an unknown or empty keyword.
    static QString GlyphOf(const QString& keyword, double* factor = nullptr);

    QString MenuTextEZ() const { return menuTextEZ; }
    void SetMenuTextEZ(const QString& value);
    QString MenuText() const { return menuText; }
    void SetMenuText(const QString& value);
    double IconFontSize() const { return iconFontSize; }
    void SetIconFontSize(double value);
    QString AltText() const { return altText; }
    void SetAltText(const QString& value);
    QString ConfirmText() const { return confirmText; }
    void SetConfirmText(const QString& value);
    QBrush NormalBrush() const { return normalBrush; }
    void SetNormalBrush(const QBrush& value);
    QBrush HighlightBrush = QBrush(Qt::gray);

    // Applies the keyword table to MenuTextEZ.
    void OnChangedMenuTextEZ();
    // Shows the flyout and waits (in a local event loop) until it closes;
    // true only when "Yes" was tapped during this showing. No confirmation
    // text: false at once.
    bool DoConfirmAsync();
    void SetForeground(const QBrush& brush);

    void OnPress();
    void OnRelease();
    void OnExited();
    void OnConfirmButtonTapped();

    QLabel* uiButton() const { return button; }
    QFrame* uiMain() { return this; }
    // The flyout while one exists (tests tap its button or dismiss it).
    QFrame* Flyout() const { return flyout; }
    QPushButton* FlyoutYesButton() const { return yesButton; }
    bool FlyoutShowing() const { return showing; }

signals:
    void PropertyChanged(const QString& name);
    // A press and release on the glyph.
    void Tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Space and Enter tap the focused icon.
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NotifyPropertyChanged(const QString& name) { emit PropertyChanged(name); }
    void ApplyBackground(const QBrush& brush);
    void ApplyFont();
    void BuildFlyout();

    QLabel* button = nullptr;
    QFrame* flyout = nullptr;
    QPushButton* yesButton = nullptr;
    QString menuTextEZ;
    QString menuText = QStringLiteral("!!");
    double iconFontSize = 35;
    QString altText;
    QString confirmText;
    QBrush normalBrush;
    QBrush shownBrush;
    bool pressed = false;
    bool showing = false;
    bool yes = false;
};

} // namespace DuDuzod
