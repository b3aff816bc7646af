/*
 * Keeps row handling the same for both Unicode lists: the count text, a page of row widgets and
 * the width limits.
 */
#include "pages/UnicodeRows.h"

#include "pages/AsciiPlusUnicodeControl.h"

#include <QLayout>
#include <QWidget>
#include <algorithm>

namespace Ruvududor::UnicodeRows {

QString CountText(qsizetype count)
{
    return count == 0 ? QStringLiteral("No unicode chars found") : QStringLiteral("%1 unicode chars found").arg(count);
}

// The list must already have a layout. With 25 results, a start of 20 and maxRows 10, the five
// rows 20 to 24 are shown; a start of -10 becomes 0.
int Show(QWidget* list, const QList<UnicodeData>& results, int& start, int maxRows)
{
    const int count = static_cast<int>(results.size());
    while (start > count)
        start -= maxRows;
    if (start < 0)
        start = 0;
    const int n = std::min(count - start, maxRows);

    QLayout* layout = list->layout();
    // A layout item does not own its widget, so both are deleted. Immediate deletion matters
    // because callers may search the list's children for rows straight afterwards.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = start; i < start + n; ++i)
        layout->addWidget(new AsciiPlusUnicodeControl(results[i], list));
    return n;
}

// A 500 px page gives a range of 200 to 500; a 150 px page lowers both limits to 150.
void FitWidth(QWidget* list, int pageWidth)
{
    if (pageWidth < 650) {
        list->setMaximumWidth(std::max(pageWidth, 0));
        list->setMinimumWidth(std::min(200, std::max(pageWidth, 0)));
    } else {
        list->setMaximumWidth(650);
        list->setMinimumWidth(650);
    }
}

} // namespace Ruvududor::UnicodeRows
