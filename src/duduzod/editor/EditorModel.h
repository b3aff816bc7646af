#pragma once
#include "duduzod/lexer/Lexer.h"
#include "duduzod/lexer/Word.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace DuDuzod::Edit {

using Lexer = DuDuzod::Lexer;
using Word = DuDuzod::Word;
using SymbolType = DuDuzod::LexerTypes::SymbolType;

class LanguageEditorStatement;
class Statement;

// A key press as the editor hands it to rows and to its adapter.
struct MyKeyEventArgs {
    struct PhysicalKeyStatus {
        int RepeatCount = 1;
        quint32 ScanCode = 0;
        bool IsExtendedKey = false;
        bool IsMenuKeyDown = false;
        bool WasKeyDown = false;
        bool IsKeyReleased = false;
    };
    QString DeviceId = QStringLiteral("(none)");
    bool Handled = false;
    PhysicalKeyStatus KeyStatus;
    int VirtualKey = 0; // a Qt::Key
    // Shift and Ctrl as they were when the key went down.
    bool Shift = false;
    bool Ctrl = false;
};

// What a row asks of its editor.
class ILanguageEditor {
public:
    virtual ~ILanguageEditor() = default;
    virtual void DoCombineLine(Statement* statement, int direction, int finalCursorPos) = 0;
    virtual void DoSplitLine(Statement* statement, int position) = 0;
};

// The editor ignores the keyboard while its program runs.
class INeedToKnowWhenRunning {
public:
    virtual ~INeedToKnowWhenRunning() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

// Every key the editor processed, passed on to its host.
class IKeyDown {
public:
    virtual ~IKeyDown() = default;
    virtual void OnKeyDown(const MyKeyEventArgs& args) = 0;
};

// The editor's fixed colour scheme.
class LanguageEditorColors {
public:
    static QColor Parse(const QString& str);

    static const QColor Background;
    static const QColor Selected;
    static const QColor SelectedBorder;
    static const QColor REM;
    static const QColor Color;
    static const QColor Numbers;
    static const QColor Strings;
    static const QColor Variable;
    static const QColor External;
    static const QColor Keyword;
    static const QColor Math;
    static const QColor Error;
    static const QColor MalformedStrings;
};

class LanguageColors {
public:
    LanguageColors();
    QHash<SymbolType, QBrush> SymbolBrushes;
    QBrush BackgroundBrush;
    static QBrush SelectedBrush();
    static QBrush SelectedBorderBrush();

    QBrush SymbolTypeToBrush(SymbolType type) const;
};

// One drawn piece of a row: a word's text and colour, or a line break.
struct Inline {
    bool IsLineBreak = false;
    QString Text;
    QBrush Foreground;
};

// One row of the editor: its text kept only as lexed words.
class Statement {
public:
    Statement(ILanguageEditor* editor, const LanguageColors* language, const Lexer* lexer, const QString& text);

    LanguageEditorStatement* XamlStatement = nullptr;
    bool XamlHaveSettings = false;
    bool XamlShouldBeFocused = false;
    int XamlShouldSetCursorPos = -1;
    int XamlShouldSetEndCursorPos = -1;
    std::optional<bool> XamlShouldSetForceCaretTextInvisible;
    ILanguageEditor* Editor = nullptr;
    const LanguageColors* Language = nullptr;
    const Lexer* LexerRef = nullptr;
    int NLine = 1;
    QList<Word> Words;
    static int NAsSimpleText;

    void SetText(const QString& text);
    QString AsSimpleText() const;
    QString ToString() const { return AsSimpleText(); }
    QList<Inline> AsInlines() const;
};

using StatementPtr = std::shared_ptr<Statement>;

// The lexer and colours shared by the rows of one editor.
class EditorProgram {
public:
    Lexer LexerObj;
    LanguageColors Language;
    QList<StatementPtr> Statements;
};

} // namespace DuDuzod::Edit
