#pragma once
// What the Screen object needs of the language host: the character screen's
// buffer and sizes, its graphics layer, and the one full-screen window.
// The connection control implements it; tests use the recording double.
#include "duduzod/values/IObjectValue.h"
#include "duduzod/values/QvColor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace DuDuzod {

class IGraphics;

class IScreenHost {
public:
    virtual ~IScreenHost() = default;

    // The character screen: rows and columns count from 0; the buffer is
    // always 25 rows of 80 cells.
    virtual void ClearLine(int row) = 0;
    virtual void ClearLines(int rowStart, int rowEnd) = 0;
    // Null when row or col lies outside the buffer or nchar is below 1.
    virtual QString GetAt(int row, int col, int nchar) = 0;
    virtual int NRows() const = 0;
    virtual int NCols() const = 0;
    // Laid-out sizes of the graphics area and of its console area.
    virtual double BackgroundHeight() const = 0;
    virtual double BackgroundWidth() const = 0;
    virtual double ConsoleHeight() const = 0;
    virtual bool ConsoleVisible() const = 0;
    // Places a graphics window (and the widget that shows it) on the screen.
    virtual void AddGraphics(IGraphics* graphics, QWidget* widget) = 0;
    virtual void Update() = 0;

    // The full-screen window over the host, or none.
    virtual IGraphics* FullScreenWindow() const = 0;
    // Makes it the full-screen window when there is none yet.
    virtual void AddFullScreenWindow(IGraphics* graphics, QWidget* widget) = 0;
    virtual void RemoveFullScreenWindow() = 0;
};

// A graphics window as the UI layer makes it: the program's object, the
// window seen by the screen, and the widget that shows it (may be null).
struct GraphicsWindowParts {
    IObjectValuePtr Object;
    IGraphics* Graphics = nullptr;
    QWidget* Widget = nullptr;
};
// Installed by the UI layer; background and foreground may be absent.
using GraphicsWindowMaker = std::function<GraphicsWindowParts(const std::optional<QvColor>& background,
                                                              const std::optional<QvColor>& foreground)>;

// Records what it was asked; its sizes and buffer are set by the test.
class RecordingScreenHost : public IScreenHost {
public:
    QStringList calls;
    int rows = 25, cols = 80;
    double backgroundHeight = 400, backgroundWidth = 600, consoleHeight = 100;
    bool consoleVisible = true;
    QStringList buffer = QStringList(25, QString(80, QLatin1Char(' ')));
    QList<IGraphics*> graphics;
    IGraphics* fullScreen = nullptr;

    void ClearLine(int row) override { calls << QStringLiteral("ClearLine %1").arg(row); }
    void ClearLines(int a, int b) override { calls << QStringLiteral("ClearLines %1 %2").arg(a).arg(b); }
    QString GetAt(int row, int col, int nchar) override
    {
        if (row < 0 || row >= buffer.size() || col < 0 || col >= 80 || nchar < 1)
            return QString();
        return buffer[row].mid(col, nchar);
    }
    int NRows() const override { return rows; }
    int NCols() const override { return cols; }
    double BackgroundHeight() const override { return backgroundHeight; }
    double BackgroundWidth() const override { return backgroundWidth; }
    double ConsoleHeight() const override { return consoleHeight; }
    bool ConsoleVisible() const override { return consoleVisible; }
    void AddGraphics(IGraphics* g, QWidget*) override
    {
        calls << QStringLiteral("AddGraphics");
        graphics.append(g);
    }
    void Update() override { calls << QStringLiteral("Update"); }
    IGraphics* FullScreenWindow() const override { return fullScreen; }
    void AddFullScreenWindow(IGraphics* g, QWidget*) override
    {
        calls << QStringLiteral("AddFullScreenWindow");
        if (!fullScreen)
            fullScreen = g;
    }
    void RemoveFullScreenWindow() override
    {
        calls << QStringLiteral("RemoveFullScreenWindow");
        fullScreen = nullptr;
    }
};

} // namespace DuDuzod
