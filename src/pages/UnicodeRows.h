#pragma once
// What the Unicode page and the string analyzer share about their result
// rows: the count line, one page of rows, and the list's width.
#include "tools/UnicodeData.h"

#include <QString>

class QWidget;

namespace Ruvududor::UnicodeRows {

// "No unicode chars found" or "12 unicode chars found".
QString CountText(qsizetype count);
// Brings start back into range, replaces the rows of list with at most
// maxRows results from there, and answers how many were shown.
int Show(QWidget* list, const QList<UnicodeData>& results, int& start, int maxRows);
// Below 650 px the list follows the page (at least 200 px); else 650 px.
void FitWidth(QWidget* list, int pageWidth);

} // namespace Ruvududor::UnicodeRows
