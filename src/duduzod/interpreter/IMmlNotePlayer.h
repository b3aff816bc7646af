#pragma once

#include <QString>

namespace Ruvududor::platform {
class CancellationToken;
}

namespace DuDuzod {

class QvRunContext;

// Plays music macro language text; AddMmlString returns at once.
class IMmlNotePlayer {
public:
    virtual ~IMmlNotePlayer() = default;
    virtual void SetCancellationToken(const Ruvududor::platform::CancellationToken& ct) = 0;
    virtual void AddMmlString(const QString& mmlString) = 0;
    virtual bool IsPlaying() = 0;
    // A program FUNCTION queued as a callback for every note that starts.
    virtual void SetFunction(QvRunContext* context, const QString& functionName) = 0;
    // The run and statement ("PLAY", "BEEP") about to add music: where a
    // warning goes when the music cannot be heard.
    virtual void SetRunContext(QvRunContext& context, const QString& statementName)
    {
        (void)context;
        (void)statementName;
    }
};

} // namespace DuDuzod
