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

} // namespace DuDuzod
