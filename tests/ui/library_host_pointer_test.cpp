// The library screen inside the application: the pointer reaches its
// commands, also while the character screen floats above it.
#include "duduzod/ui/CalculatorConnectionControl.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "duduzod/ui/QvScreenControl.h"
#include "language_app_fixture.h"
#include "platform/Wait.h"

using DuDuzod::CalculatorConnectionControl;

namespace {

class LibraryInTheApp : public RuvududorTest::LanguageAppTest {
protected:
    // The widget a press at the centre of w lands on.
    static QWidget* HitAt(QWidget* w)
    {
        QWidget* top = w->window();
        return top->childAt(w->mapTo(top, w->rect().center()));
    }
    static bool Within(QWidget* hit, QWidget* w)
    {
        for (QWidget* p = hit; p; p = p->parentWidget())
            if (p == w)
                return true;
        return false;
    }
};

TEST_F(LibraryInTheApp, ThePointerReachesTheLibraryScreen)
{
    Ruvududor::MainPage* page = NewPage(1080, 810);
    auto* control = dynamic_cast<CalculatorConnectionControl*>(page->CalculatorConnection());
    ASSERT_TRUE(control);
    Ruvududor::platform::WaitUntil([&] { return control->IsSetUp(); }, {}, 2000, 1);
    page->uiAllPages()->DisplayPage("uiCalculatorLibraryConnectionPopupAlign");
    QApplication::processEvents();
    auto* icon = page->findChild<DuDuzod::MenuIcon*>("uiReadPackage");
    ASSERT_TRUE(icon && icon->isVisible());
    EXPECT_TRUE(Within(HitAt(icon), icon));

    // With the character screen shown, the screen takes what lies under it
    // and the library the rest.
    control->OpenScreen();
    QApplication::processEvents();
    auto* screen = control->findChild<DuDuzod::QvScreenControl*>("uiScreen");
    ASSERT_TRUE(screen && screen->isVisible());
    EXPECT_TRUE(Within(HitAt(screen), screen));
    const QRect screenArea(screen->mapToGlobal(QPoint(0, 0)), screen->size());
    ASSERT_FALSE(screenArea.contains(icon->mapToGlobal(icon->rect().center())));
    EXPECT_TRUE(Within(HitAt(icon), icon));
}

} // namespace
