#pragma once
// The character screen programs print on: the buffer's shown part, a
// graphics layer, a console text, the INPUT popup and the key queue that
// INKEY$ reads. It floats inside its parent; the user drags it by its
// frame, changes its size and fonts and hides its console from the menu.
// Size, place, fonts and console visibility are kept in the roaming settings.
// Its host gives it a room; a screen larger than that room scrolls its
// characters inside it, so the frame and its close icon stay in view. The
// host may dock it at a place of its own, which leaves the kept place alone.
#include "duduzod/interpreter/IConsole.h"
#include "duduzod/ui/FixedScreenBuffer.h"

#include <QColor>
#include <QAbstractScrollArea>
#include <QFrame>
#include <QPointF>
#include <QPointer>
#include <QQueue>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;

namespace Ruvududor::platform {
class ApplicationDataContainer;
}

namespace DuDuzod {

class IGraphics;
class MenuIcon;
class QvColor;

// Paints the buffer's shown part in a fixed-pitch font; a change only
// schedules a repaint, so a print loop does not lay out text per statement.
class ScreenTextView : public QWidget {
    Q_OBJECT
public:
    ScreenTextView(const FixedScreenBuffer& buffer, QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QColor Foreground = Qt::white;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const FixedScreenBuffer& buffer;
};

// The console lines: only the last ConsoleLineLimit are kept and only the
// visible ones are painted, so a CONSOLE loop costs a list append per line.
class ConsoleTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ConsoleTextView(int limit, QWidget* parent);
    void AppendLine(const QString& line);
    void Clear();
    QString Text() const { return lines.join(QLatin1Char('\n')); }
    int LineCount() const { return static_cast<int>(lines.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateRange();
    int VisibleRows() const;
    int limit;
    QStringList lines;
    bool updateQueued = false;
};

class QvScreenControl : public QFrame, public IConsole {
    Q_OBJECT
public:
    explicit QvScreenControl(QWidget* parent = nullptr);
    ~QvScreenControl() override;

    // --- IConsole
    void ClsAsync(const QvColor& background, const QvColor& foreground, ClearType clearType) override;
    QString GetInputAsync(const Ruvududor::platform::CancellationToken& ct, const QString& prompt,
                          const QString& defaultValue) override;
    void Console(const QString& str) override;
    QString GetAt(int row, int col, int nchar) override { return ScreenBuffer.GetAt(row, col, nchar); }
    void PrintAt(PrintSpaceType pst, const QString& str, int row, int col) override;
    QString Inkeys() override;
    QvColor GetBackground() override;
    QvColor GetForeground() override;

    // Rows outside 0 to 24 throw QvRunError.
    void ClearLine(int row);
    void ClearLines(int rowStart, int rowEnd);

    // The screen parents the widget that shows the graphics; a clear deletes
    // those widgets (whoever keeps one holds it by QPointer).
    void AddGraphics(IGraphics* graphics, QWidget* widget);
    void Update();
    int GraphicsCount() const { return static_cast<int>(allGraphics.size()); }

    // Keeps the screen inside a parent of that size.
    void MoveOnScreen(double parentW, double parentH);
    QPointF Margin() const { return margin; }
    void SetMargin(QPointF value);
    // The largest size the screen may take; an empty size sets no limit.
    void SetRoom(QSize value);
    QSize Room() const { return room; }
    // The size the screen takes with no limit.
    QSize NaturalSize() const { return naturalSize; }
    // Docked, the screen stands where the host puts it and is not dragged;
    // undocked it goes back to its kept place.
    void DockAt(QPoint topLeft);
    void Undock();
    bool IsDocked() const { return docked; }
    // Whether the characters scroll inside the room (tests read it).
    bool ScrollsCharacters() const;

    // --- menu operations (the menu icons call these)
    void OnScreenSize(const QString& tag);
    void OnFontSize(const QString& tag);
    void OnConsoleToggle();
    void OnClose();

    // --- read by the Screen object and tests
    int NRows() const { return currScreenData.NRows; }
    int NCols() const { return currScreenData.NCols; }
    int LastRow() const { return ScreenBuffer.LastRow; }
    int LastCol() const { return ScreenBuffer.LastCol; }
    double GW() const;
    double GH() const;
    double BackgroundHeight() const;
    double ConsoleHeight() const;
    ScreenData CurrentScreen() const { return currScreenData; }
    double ScreenFontSize() const { return screenFontSize; }
    double ConsoleFontSize() const { return consoleFontSize; }
    bool ConsoleVisible() const;
    QString ScreenText() const { return ScreenBuffer.ToString(); }
    QString ConsoleText();
    QString SizeLabel() const;
    // The key queue's name of a key (INKEY$), or "" for a key that names nothing.
    static QString KeyName(int key, Qt::KeyboardModifiers modifiers);
    // The INPUT popup while one is open.
    QFrame* InputPopup() const { return uiInputPopup; }
    QPlainTextEdit* InputBox() const { return inputBox; }

    FixedScreenBuffer ScreenBuffer;
    static constexpr int ConsoleLineLimit = 10000;

signals:
    // The screen's size or place changed: the parent re-checks its room.
    void LayoutChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowBuffer();
    void DoMeasure();
    void RestoreSettings();
    void ApplyScreenType(int index);
    void ApplyFonts();
    void RefreshSizeLabel();
    Ruvududor::platform::ApplicationDataContainer& roamingSettings() const;

    ScreenData currScreenData;
    double screenFontSize = 8;
    double consoleFontSize = 8;
    QPointF margin{20, 160};
    QSize room;
    QSize naturalSize;
    bool docked = false;
    int nMeasure = 0;
    QList<QPointer<QWidget>> graphicsWidgets;
    QList<IGraphics*> allGraphics;
    QPointer<QFrame> uiInputPopup;
    QPlainTextEdit* inputBox = nullptr;
    bool trackingMovement = false;
    QPointF trackingPoint;
    bool haveDownKey = false;
    QQueue<QString> allKeys;
    QColor background = Qt::black;

    QWidget* uiMainGrid = nullptr;
    QWidget* uiMenu = nullptr;
    QFrame* uiBackground = nullptr;
    QScrollArea* uiBackgroundScroller = nullptr;
    ScreenTextView* uiFixedScreen = nullptr;
    QWidget* uiGraphics = nullptr;
    ConsoleTextView* uiConsole = nullptr;
    QLabel* uiScreenSize = nullptr;
    QToolButton* uiFlyout = nullptr;
    MenuIcon* uiClose = nullptr;
};

} // namespace DuDuzod
