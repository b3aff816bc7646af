#include "duduzod/ui/CodeSnippetPopup.h"

#include "duduzod/editor/LanguageEditor.h"
#include "ui_CodeSnippetPopup.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

namespace DuDuzod {

CodeSnippetPopup::CodeSnippetPopup(QWidget* parent) : QFrame(parent), ui(new Ui::CodeSnippetPopup)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Popup);
}

CodeSnippetPopup::~CodeSnippetPopup() = default;

QList<QAbstractButton*> CodeSnippetPopup::SnippetButtons() const
{
    return findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^uiSnippet\\d+$")));
}

void CodeSnippetPopup::ShowBelow(QWidget* anchor)
{
    adjustSize();
    QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    // Kept on the screen it opens on.
    if (const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(at);
    show();
}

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
