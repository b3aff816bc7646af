/*
 * Builds a popup of snippet buttons from the loaded snippet description, one tab per group of
 * boxes, and opens it beside an anchor widget. The constructor creates the buttons, and each
 * carries its own text to insert, so a click handler needs only the sender. SnippetText turns that
 * sender into a string, InsertSnippet puts the string into an editor, and CloseEnclosingPopup
 * closes the popup around a widget.
 */
#include "duduzod/ui/CodeSnippetPopup.h"

#include "duduzod/editor/LanguageEditor.h"
#include "duduzod/ui/SnippetList.h"
#include "ui_CodeSnippetPopup.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace DuDuzod {

namespace {

const int kColumns = 6;

QPushButton* MakeButton(const SnippetButton& snippet, int number, QWidget* parent)
{
    // The name must keep the form that SnippetButtons matches, or the button is no longer found.
    auto* button = new QPushButton(snippet.caption, parent);
    button->setObjectName(QString("uiSnippet%1").arg(number));
    // Without a text of its own the button gets no tag, and SnippetText falls back to the caption.
    if (!snippet.text.isEmpty()) {
        button->setProperty("tag", snippet.text);
        button->setToolTip(snippet.text);
    }
    // The editor keeps the caret while a button is pressed.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

CodeSnippetPopup::CodeSnippetPopup(QWidget* parent) : QFrame(parent), ui(new Ui::CodeSnippetPopup)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Popup);
    const SnippetList snippets = LoadSnippets();
    if (!snippets.errors.isEmpty()) {
        auto* errors = new QLabel("The snippets' description has faults:\n" + snippets.errors.join('\n'), this);
        errors->setObjectName("uiSnippetErrors");
        errors->setStyleSheet("color: #B00020;");
        errors->setWordWrap(true);
        ui->uiSnippetLayout->insertWidget(0, errors);
    }
    // Counts on across boxes and tabs, so button names stay unique in the popup.
    int number = 0;
    for (const SnippetTab& tab : snippets.tabs) {
        // Made without a parent because addTab hands the page to the tab widget.
        auto* page = new QWidget();
        page->setObjectName(tab.name);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setObjectName(tab.name + "Layout");
        for (const SnippetBox& box : tab.boxes) {
            auto* group = new QGroupBox(box.title, page);
            group->setObjectName(box.name);
            auto* grid = new QGridLayout(group);
            grid->setObjectName(box.name + "Layout");
            // Fills row by row: with six columns, index 7 lands in row 1, column 1.
            for (int i = 0; i < box.buttons.size(); ++i)
                grid->addWidget(MakeButton(box.buttons[i], ++number, group), i / kColumns, i % kColumns);
            pageLayout->addWidget(group);
        }
        ui->uiSnippetTabs->addTab(page, tab.title);
    }
}

CodeSnippetPopup::~CodeSnippetPopup() = default;

QList<QAbstractButton*> CodeSnippetPopup::SnippetButtons() const
{
    return findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^uiSnippet\\d+$")));
}

void CodeSnippetPopup::ShowBelow(QWidget* anchor)
{
    // Sizes the popup before it is shown, since the clamping below needs its final width and
    // height.
    adjustSize();
    QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    // Kept on the screen it opens on.
    if (const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires; a popup wider than the screen starts at the left edge. With left 0, right 1919
        // and width 400, an x of 1700 becomes 1519.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(at);
    show();
}

// A sender that is null or no button gives an empty string, which InsertSnippet ignores.
QString CodeSnippetPopup::SnippetText(const QObject* sender)
{
    const auto* button = qobject_cast<const QAbstractButton*>(sender);
    if (!button)
        return {};
    const QString tag = button->property("tag").toString();
    return tag.isEmpty() ? button->text() : tag;
}

void CodeSnippetPopup::InsertSnippet(Edit::LanguageEditor* editor, const QString& snippet)
{
    if (!editor || snippet.isEmpty())
        return;
    editor->InsertText(snippet);
}

// The search starts at the widget itself and stops at the nearest popup, so outer popups are not
// closed here.
void CodeSnippetPopup::CloseEnclosingPopup(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->windowType() == Qt::Popup) {
            w->close();
            return;
        }
    }
}

} // namespace DuDuzod
