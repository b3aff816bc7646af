#pragma once
// Recording stand-ins for what the language reaches outside itself, for the
// tests and the benchmarks: the screen host and the note player.
#include "duduzod/interpreter/IMmlNotePlayer.h"
#include "duduzod/rtl/ScreenHost.h"
#include "platform/Cancellation.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace DuDuzod {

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

// A note player that keeps the music text it is given and plays nothing.
class RecordingNotePlayer : public IMmlNotePlayer {
public:
    QStringList Added;
    QString FunctionName;
    QvRunContext* FunctionContext = nullptr;
    int TokensSet = 0;
    // How many IsPlaying calls answer true before the player falls idle.
    int PlayingPolls = 0;

    void SetCancellationToken(const Ruvududor::platform::CancellationToken&) override { ++TokensSet; }
    void AddMmlString(const QString& mmlString) override { Added.append(mmlString); }
    bool IsPlaying() override { return PlayingPolls > 0 && PlayingPolls-- > 0; }
    void SetFunction(QvRunContext* context, const QString& functionName) override
    {
        FunctionContext = context;
        FunctionName = functionName;
    }
};

} // namespace DuDuzod
