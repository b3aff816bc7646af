// Keys typed in the program editor stay in it; the calculator never sees them.
#include <QTest>

#include "duduzod/editor/LanguageEditor.h"
#include "mainpage_fixture.h"

namespace RuvududorTest {
namespace {

class EditorOnMainPage : public MainPageTest {};

TEST_F(EditorOnMainPage, TypedKeysStayInTheEditor)
{
    // The page comes from the fixture, and the editor becomes a child of uiAllPages, so both sit
    // in the same window, where a stray key could reach the calculator.
    MainPage* page = NewPage();
    SimpleCalculator* calc = page->simpleCalculator();
    calc->DoClearAll();
    auto* editor = new DuDuzod::Edit::LanguageEditor(page->uiAllPages());
    editor->SetText(QStringLiteral("\n"));
    editor->resize(300, 200);
    editor->show();
    page->activateWindow();
    editor->setFocus();
    QApplication::processEvents();
    // Activation and focus depend on the window system, so a platform that does not grant them
    // skips the test instead of failing it.
    if (QApplication::focusWidget() != editor)
        GTEST_SKIP() << "no focus on this platform";
    QTest::keyClicks(editor, "12+3");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Asterisk, Qt::ShiftModifier);
    // Return splits the one empty row after 12+3, and the asterisk lands on the new row.
    EXPECT_EQ(editor->GetText(), QStringLiteral("12+3\n*\n"));
    EXPECT_EQ(calc->ResultDouble(), 0.0);
}

} // namespace
} // namespace RuvududorTest
