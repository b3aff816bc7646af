/*
 * Runs the Unicode search page on a dictionary that is loaded at most once, at the first show or
 * the first SetStringAsync. A search fills unicodeAllFound and resets the start index;
 * DoDisplayUnicode then builds one page of rows, sets the paging buttons and shares the shown
 * text. The embedded analyzer borrows the same dictionary. Event filters on the list and on the
 * top-level window bring in taps and window resizes.
 */
#include "pages/UnicodeTableControl.h"

#include "pages/AsciiPlusUnicodeControl.h"
#include "pages/StringAnalyzerControl.h"
#include "pages/UnicodeRows.h"
#include "uicontrols/FourPanel.h"
#include "utilities/CalculatorLog.h"

#include "ui_UnicodeTableControl.h"

#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace Ruvududor {

UnicodeTableControl::UnicodeTableControl(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::UnicodeTableControl>())
{
    auto* content = new QWidget;
    ui->setupUi(content);
    uiStringAnalyzer = new StringAnalyzerControl;
    uiStringAnalyzer->setObjectName(QStringLiteral("uiStringAnalyzer"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = new FourPanel(this);
    uiMain->setObjectName(QStringLiteral("uiMain"));
    uiMain->SetItemMain(content);
    uiMain->SetItemBottom(uiStringAnalyzer);
    layout->addWidget(uiMain);

    // Hidden until a search finds more than one page of results.
    ui->uiSearchUnicodePrev->setVisible(false);
    ui->uiSearchUnicodeNext->setVisible(false);
    connect(ui->uiSearchBox, &QLineEdit::textChanged, this, &UnicodeTableControl::OnSearchUnicodeTextChanged);
    connect(ui->uiSearchUnicodePrev, &QPushButton::clicked, this, &UnicodeTableControl::OnSearchUnicodePrev);
    connect(ui->uiSearchUnicodeNext, &QPushButton::clicked, this, &UnicodeTableControl::OnSearchUnicodeNext);
    // Presses that the rows do not handle travel up to the list, where the filter picks them up.
    ui->uiUnicodeList->installEventFilter(this);
}

// Defined here, where the types held by unique_ptr are complete. The dictionary goes before the
// child analyzer, whose QPointer to it then reads null.
UnicodeTableControl::~UnicodeTableControl() = default;

void UnicodeTableControl::Initialize(IShare* value)
{
    share = value;
    uiMain->Initialize();
}

// loadTried is set before reading, so a failed load is not repeated; later calls just return the
// stored result.
bool UnicodeTableControl::EnsureDictionary()
{
    if (loadTried)
        return dictionaryIsInit;
    loadTried = true;
    unicodeDictionary = std::make_unique<UnicodeDictionary>(dictionaryFiles);
    dictionaryIsInit = unicodeDictionary->Init();
    if (!dictionaryIsInit) {
        ui->uiUnicodeSearchInfo->setText(QStringLiteral("The character data could not be read."));
        CalculatorLog().WriteWithTime(
            QStringLiteral("UnicodeTableControl: unable to read %1\r\n").arg(unicodeDictionary->FailedFile()));
    }
    // Also makes the analyzer search any text it already holds. It receives a plain pointer, while
    // ownership stays with unicodeDictionary.
    uiStringAnalyzer->SetDictionary(unicodeDictionary.get());
    return dictionaryIsInit;
}

void UnicodeTableControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    EnsureDictionary();
    // The page may be shown under a different top-level window than before, so the filter moves
    // along with it. A destroyed window has already turned watchedWindow null and needs no
    // removal.
    if (QWidget* top = window(); top != watchedWindow) {
        if (watchedWindow)
            watchedWindow->removeEventFilter(this);
        watchedWindow = top;
        top->installEventFilter(this);
    }
    UnicodeTableControl_SizeChanged(AvailableWidth());
    ui->uiSearchBox->setFocus(Qt::OtherFocusReason);
}

void UnicodeTableControl::SetStringAsync(const QString& partname, const QString& searchstr)
{
    if (!EnsureDictionary())
        return;
    if (partname != QLatin1String("search"))
        return;
    ui->uiSearchBox->setText(searchstr);
    // setText emits textChanged, and so searches, only when the text differs. The direct call
    // makes a repeated request for the same text search as well.
    DoSearchUnicode(searchstr);
}

void UnicodeTableControl::OnSearchUnicodeTextChanged(const QString& text)
{
    DoSearchUnicode(text);
}

void UnicodeTableControl::DoSearchUnicode(const QString& searchstr)
{
    lastUnicodeSearch = searchstr;
    // Cleared even without a dictionary, so old results never stay under a new search text.
    unicodeAllFound.clear();
    if (unicodeDictionary)
        unicodeDictionary->Search(searchstr, unicodeAllFound);
    unicodeCurrentStart = 0;
    // After a failed load the error message stays in place instead of being replaced by a count of
    // zero.
    if (dictionaryIsInit || !loadTried)
        ui->uiUnicodeSearchInfo->setText(UnicodeRows::CountText(unicodeAllFound.size()));
    DoDisplayUnicode();
}

// Going below 0 is allowed here, because Show brings the index back to 0.
void UnicodeTableControl::OnSearchUnicodePrev()
{
    unicodeCurrentStart -= UnicodeListMaxRow;
    DoDisplayUnicode();
}

void UnicodeTableControl::OnSearchUnicodeNext()
{
    unicodeCurrentStart += UnicodeListMaxRow;
    DoDisplayUnicode();
}

void UnicodeTableControl::DoDisplayUnicode()
{
    // Show corrects unicodeCurrentStart through its reference, so it must run before the buttons
    // are worked out. With 25 results, start 0 shows only Next, 10 shows both and 20 shows only
    // Prev.
    UnicodeRows::Show(ui->uiUnicodeList, unicodeAllFound, unicodeCurrentStart, UnicodeListMaxRow);
    const int count = static_cast<int>(unicodeAllFound.size());
    ui->uiSearchUnicodePrev->setVisible(unicodeCurrentStart > 0);
    ui->uiSearchUnicodeNext->setVisible(unicodeCurrentStart + UnicodeListMaxRow < count);
    SetAllUnicodeForClipboard();
}

// Reads the row widgets rather than unicodeAllFound, so only the page on display is shared; it
// must run after Show has replaced the rows. With no rows an empty string replaces the text shared
// before.
void UnicodeTableControl::SetAllUnicodeForClipboard()
{
    QString text;
    for (const auto* row :
         ui->uiUnicodeList->findChildren<AsciiPlusUnicodeControl*>(QString(), Qt::FindDirectChildrenOnly)) {
        const UnicodeData& data = row->Data();
        text += data.UnicodeString + QLatin1Char(' ') + data.NameUC + QLatin1Char(' ') + data.UPlusNameWindows() +
                QLatin1Char('\n');
    }
    if (!share)
        return;
    share->SetShareTitle(QStringLiteral("Unicode character %1 from Ruvududor").arg(lastUnicodeSearch));
    share->SetShareString(text);
}

void UnicodeTableControl::OnUnicodeListClicked(QWidget* target)
{
    AsciiPlusUnicodeControl* tapped = nullptr;
    // The pointer is usually over a label inside a row, so the search climbs through the parents
    // until it meets a row or the list itself. A press between rows finds none and leaves
    // selection and share as they are.
    for (QWidget* w = target; w && w != ui->uiUnicodeList; w = w->parentWidget()) {
        if ((tapped = qobject_cast<AsciiPlusUnicodeControl*>(w)))
            break;
    }
    if (!tapped)
        return;
    for (auto* row : ui->uiUnicodeList->findChildren<AsciiPlusUnicodeControl*>(QString(), Qt::FindDirectChildrenOnly))
        row->SetSelected(false);
    tapped->SetSelected(true);
    if (!share)
        return;
    // Replaces the whole page's text with the tapped character alone, until the next display
    // shares a page again.
    share->SetShareTitle(QStringLiteral("Unicode character %1 from Ruvududor").arg(tapped->Data().UPlusName));
    share->SetShareString(tapped->Data().UnicodeString);
}

bool UnicodeTableControl::eventFilter(QObject* watched, QEvent* event)
{
    // The page itself may keep its size when the window changes, so its own resizeEvent is not
    // enough.
    if (watched == watchedWindow && event->type() == QEvent::Resize)
        UnicodeTableControl_SizeChanged(AvailableWidth());
    if (watched == ui->uiUnicodeList && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // childAt gives null where no child lies under the pointer, which OnUnicodeListClicked
        // accepts.
        OnUnicodeListClicked(ui->uiUnicodeList->childAt(mouse->position().toPoint()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The page host gives a page its natural width, so the width the page may
// take is the host's.
int UnicodeTableControl::AvailableWidth() const
{
    // Without a parent the page is a window itself and its own width counts.
    return parentWidget() ? parentWidget()->width() : width();
}

void UnicodeTableControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UnicodeTableControl_SizeChanged(AvailableWidth());
}

void UnicodeTableControl::UnicodeTableControl_SizeChanged(int width)
{
    UnicodeRows::FitWidth(ui->uiUnicodeList, width);
}

} // namespace Ruvududor
