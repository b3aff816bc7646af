/*
 * Splits the typed text into code points and looks each one up in a dictionary that the control
 * borrows. Each text change and each SetDictionary call runs DoAnalyzeString, which rebuilds the
 * result list, updates the count and displays the rows through UnicodeRows. The start index
 * returns to 0 every time, so the list shows the first rows while the count covers all results.
 */
#include "pages/StringAnalyzerControl.h"

#include "pages/AsciiPlusUnicodeControl.h"
#include "pages/UnicodeRows.h"

#include "ui_StringAnalyzerControl.h"

#include <QResizeEvent>

namespace Ruvududor {

StringAnalyzerControl::StringAnalyzerControl(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::StringAnalyzerControl>())
{
    ui->setupUi(this);
    connect(ui->uiSearchBox, &QLineEdit::textChanged, this, &StringAnalyzerControl::OnAnalyzeStringTextChanged);
}

// Defined here because the unique_ptr needs the complete Ui class, which the header only declares.
StringAnalyzerControl::~StringAnalyzerControl() = default;

void StringAnalyzerControl::Initialize(IShare* value)
{
    share = value;
}

// Analyzes the present text again, so text typed before the dictionary arrived gets its results.
// The dictionary is not owned; the QPointer turns null when its owner deletes it.
void StringAnalyzerControl::SetDictionary(UnicodeDictionary* dictionary)
{
    unicodeDictionary = dictionary;
    DoAnalyzeString(ui->uiSearchBox->text());
}

void StringAnalyzerControl::OnAnalyzeStringTextChanged(const QString& text)
{
    DoAnalyzeString(text);
}

void StringAnalyzerControl::DoAnalyzeString(const QString& searchstr)
{
    lastUnicodeSearch = searchstr;
    // Cleared once before the loop, since the searches for all code points share this list. "A" is
    // searched as "U+41", without leading zeros.
    unicodeAllFound.clear();
    if (unicodeDictionary) {
        // Code points, not UTF-16 units: a character beyond U+FFFF is one
        // entry, not two halves of a surrogate pair.
        for (const char32_t codePoint : searchstr.toUcs4())
            unicodeDictionary->Search(QStringLiteral("U+") + QString::number(quint32(codePoint), 16).toUpper(),
                                      unicodeAllFound);
    }
    unicodeCurrentStart = 0;
    ui->uiStringAnalyzeInfo->setText(UnicodeRows::CountText(unicodeAllFound.size()));
    DoDisplayUnicode();
}

void StringAnalyzerControl::DoDisplayUnicode()
{
    UnicodeRows::Show(ui->uiResultsList, unicodeAllFound, unicodeCurrentStart, UnicodeListMaxRow);
}

void StringAnalyzerControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UnicodeTableControl_SizeChanged(event->size().width());
}

void StringAnalyzerControl::UnicodeTableControl_SizeChanged(int width)
{
    UnicodeRows::FitWidth(ui->uiResultsList, width);
}

} // namespace Ruvududor
