#pragma once
// One result row of the Unicode page and the string analyzer: the glyph,
// the name, the "U+" form and the block of a character entry.
#include "tools/UnicodeData.h"

#include <QWidget>
#include <memory>

class QFrame;
class QLabel;

namespace Ui {
class AsciiPlusUnicodeControl;
}

namespace Ruvududor {

class AsciiPlusUnicodeControl : public QWidget {
    Q_OBJECT
public:
    explicit AsciiPlusUnicodeControl(QWidget* parent = nullptr);
    explicit AsciiPlusUnicodeControl(const UnicodeData& data, QWidget* parent = nullptr);
    ~AsciiPlusUnicodeControl() override;

    void Set(const UnicodeData& data);
    const UnicodeData& Data() const { return data; }

    bool Selected() const { return selected; }
    // A selected row has a 4 px border, others none.
    void SetSelected(bool value);

    // The icon font the symbol entries are drawn with.
    // What the glyph label shows for a character's text.
    static QString GlyphText(const QString& text);
    static QString SymbolFontFamily();

private:
    std::unique_ptr<Ui::AsciiPlusUnicodeControl> ui;
    UnicodeData data;
    bool selected = false;
    void ShowBorder();
};

} // namespace Ruvududor
