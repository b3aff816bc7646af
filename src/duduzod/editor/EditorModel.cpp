/*
 * Lexes the text of an editor row into words and gives them back as plain text or as coloured
 * pieces to draw. SetText keeps the words and the line count but not the string, so AsSimpleText
 * joins the words again and AsInlines looks up a brush for each word's symbol type. The brushes
 * come from LanguageColors, which is filled from colour constants parsed out of hex strings.
 */
#include "duduzod/editor/EditorModel.h"

#include "duduzod/lexer/ROS.h"

namespace DuDuzod::Edit {

// Reads the digit pairs at positions 1, 3 and 5 and does not look at the first character. A
// missing or non-hex digit turns its whole pair into 0 instead of failing. "#C7DD0C" gives red
// 199, green 221 and blue 12, with alpha 255.
QColor LanguageEditorColors::Parse(const QString& str)
{
    auto digit = [&](int at) {
        const QChar c = at < str.size() ? str.at(at) : QChar();
        if (c >= u'0' && c <= u'9')
            return c.unicode() - u'0';
        if (c >= u'a' && c <= u'f')
            return c.unicode() - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c.unicode() - u'A' + 10;
        return -1;
    };
    auto pair = [&](int at) {
        const int hi = digit(at), lo = digit(at + 1);
        return hi < 0 || lo < 0 ? 0 : hi * 16 + lo;
    };
    return QColor(pair(1), pair(3), pair(5), 255);
}

const QColor LanguageEditorColors::Background = Parse(QStringLiteral("#1E1E1E"));
const QColor LanguageEditorColors::Selected = Parse(QStringLiteral("#2E2E2E"));
const QColor LanguageEditorColors::SelectedBorder = Parse(QStringLiteral("#3E3E3E"));
const QColor LanguageEditorColors::REM = Parse(QStringLiteral("#C7DD0C"));
const QColor LanguageEditorColors::Color = Parse(QStringLiteral("#D197D9"));
const QColor LanguageEditorColors::Numbers = Parse(QStringLiteral("#7FB347"));
const QColor LanguageEditorColors::Strings = Parse(QStringLiteral("#FFC600"));
const QColor LanguageEditorColors::Variable = Parse(QStringLiteral("#79ABFF"));
const QColor LanguageEditorColors::External = Parse(QStringLiteral("#FFC600"));
const QColor LanguageEditorColors::Keyword = Parse(QStringLiteral("#FFFFFF"));
const QColor LanguageEditorColors::Math = Parse(QStringLiteral("#D197D9"));
const QColor LanguageEditorColors::Error = Parse(QStringLiteral("#B22222"));
const QColor LanguageEditorColors::MalformedStrings = Parse(QStringLiteral("#FF9644"));

LanguageColors::LanguageColors()
{
    using C = LanguageEditorColors;
    SymbolBrushes.insert(SymbolType::CommentBegin, QBrush(C::REM));
    SymbolBrushes.insert(SymbolType::CommentText, QBrush(C::REM));
    SymbolBrushes.insert(SymbolType::Flag, QBrush(C::REM));
    SymbolBrushes.insert(SymbolType::External, QBrush(C::External));
    SymbolBrushes.insert(SymbolType::Identifier, QBrush(C::Variable));
    SymbolBrushes.insert(SymbolType::MalformedString, QBrush(C::MalformedStrings));
    SymbolBrushes.insert(SymbolType::Number, QBrush(C::Numbers));
    SymbolBrushes.insert(SymbolType::Operator, QBrush(C::Math));
    SymbolBrushes.insert(SymbolType::Punctuation, QBrush(C::Math));
    SymbolBrushes.insert(SymbolType::Reserved, QBrush(C::Keyword));
    SymbolBrushes.insert(SymbolType::String, QBrush(C::Strings));
    SymbolBrushes.insert(SymbolType::Unknown, QBrush(QColor(Qt::red)));
    BackgroundBrush = QBrush(C::Background);
}

QBrush LanguageColors::SelectedBrush()
{
    static const QBrush brush(LanguageEditorColors::Selected);
    return brush;
}

QBrush LanguageColors::SelectedBorderBrush()
{
    static const QBrush brush(LanguageEditorColors::SelectedBorder);
    return brush;
}

QBrush LanguageColors::SymbolTypeToBrush(SymbolType type) const
{
    auto it = SymbolBrushes.constFind(type);
    // Types without an entry, NewLine among them, get the identifier colour.
    return it != SymbolBrushes.constEnd() ? *it : SymbolBrushes.value(SymbolType::Identifier);
}

int Statement::NAsSimpleText = 0;

Statement::Statement(ILanguageEditor* editor, const LanguageColors* language, const Lexer* lexer, const QString& text)
    : Editor(editor), Language(language), LexerRef(lexer)
{
    SetText(text);
}

void Statement::SetText(const QString& text)
{
    // Counted before the early return, so an empty row still has one line and "a\nb" has two. The
    // editor computes row heights from this number, so it must follow the text.
    NLine = int(text.count(QLatin1Char('\n'))) + 1;
    // Cleared first, so empty text or a null lexer leaves a row without words, which AsSimpleText
    // returns as an empty string.
    Words.clear();
    if (!LexerRef || text.isEmpty())
        return;
    for (Word& w : LexerRef->LexInput(ROS(text)))
        if (!w.Text.isEmpty())
            Words.append(std::move(w));
}

QString Statement::AsSimpleText() const
{
    // Counts calls over all rows together. A const method may change it because it is static.
    ++NAsSimpleText;
    QString text;
    for (const Word& w : Words)
        text += w.Text;
    return text;
}

QList<Inline> Statement::AsInlines() const
{
    QList<Inline> inlines;
    inlines.reserve(Words.size());
    for (const Word& w : Words) {
        // A line-feed word becomes a bare break and its own text is dropped.
        if (w.SymbolType == SymbolType::NewLine) {
            inlines.append(Inline{true, QString(), QBrush()});
            continue;
        }
        // A blank word may hold a continuation arrow's line feed: break there too.
        const QBrush brush = Language ? Language->SymbolTypeToBrush(w.SymbolType) : QBrush();
        // "a\nb" yields "a", a break, "b". A lone "\n" splits into two empty pieces, so just the
        // break is added.
        const QStringList pieces = w.Text.split(QLatin1Char('\n'));
        for (int i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                inlines.append(Inline{true, QString(), QBrush()});
            if (!pieces[i].isEmpty())
                inlines.append(Inline{false, pieces[i], brush});
        }
    }
    return inlines;
}

} // namespace DuDuzod::Edit
