// Every control the keyboard can reach says what it is in words: the main
// page, the keyboards and the library screen; and the library's icons
// answer Space and Enter.
#include <QAccessible>
#include <QTest>

#include "duduzod/ui/CalculatorConnectionControl.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "language_app_fixture.h"

namespace RuvududorTest {
namespace {

using AccessibleNames = LanguageAppTest;

// A name made of symbols alone, such as "±", fails, and so does an empty one.
bool HasWords(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

QString Describe(const QWidget* w)
{
    return QString("%1 \"%2\" (%3)").arg(w->metaObject()->className(), w->objectName(), w->property("tag").toString());
}

// The focusable controls below root whose spoken name has no word.
QStringList Unnamed(QWidget* root)
{
    QStringList unnamed;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // TabFocus is one bit of the policy: StrongFocus includes it and passes, while ClickFocus
        // alone does not and is skipped.
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(w);
        // A control without an accessible interface counts as unnamed too.
        if (!said || !HasWords(said->text(QAccessible::Name)))
            unnamed.append(Describe(w));
    }
    return unnamed;
}

TEST_F(AccessibleNames, EveryFocusableControlHasANameInWords)
{
    MainPage* page = NewPage();
    // The keyboards are created on request, so they must exist before the page's children are
    // walked.
    for (const char* keyboard : {"uiCalculatorAlign", "uiAdvancedWideAlign", "uiCalculatorProgrammerAlign",
                                 "uiFormatAlign", "uiConstantsAlign"})
        ASSERT_NE(page->uiAllPages()->GetOrCreate(keyboard), nullptr) << keyboard;
    auto* connection = dynamic_cast<DuDuzod::CalculatorConnectionControl*>(page->CalculatorConnection());
    ASSERT_NE(connection, nullptr);
    // Unnamed searches below the page, so a connection control outside it would go unchecked.
    ASSERT_TRUE(page->isAncestorOf(connection));
    connection->SetUp();
    ASSERT_NE(connection->LibraryScreen(), nullptr);
    // Guards against an empty pass: without icons on the library screen the name check would say
    // nothing about them.
    ASSERT_FALSE(connection->LibraryScreen()->findChildren<DuDuzod::MenuIcon*>().isEmpty());

    const QStringList unnamed = Unnamed(page);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join("\n").toStdString();

    // The symbol keys say what they do.
    QMap<QString, QString> said;
    // Insert replaces an earlier value, so where buttons share a tag the last one found is kept.
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        said.insert(b->property("tag").toString(), QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name));
    EXPECT_EQ(said.value("#KEYclear|a⌫"), "Backspace");
    EXPECT_EQ(said.value("#KEY4func|p/"), "Divide");
    EXPECT_EQ(said.value("#KEYmath|o±"), "Plus or minus");
    EXPECT_EQ(said.value("#KEYmem|cM→"), "Memory recall");
}

TEST(LibraryIcon, SpaceAndEnterTapTheFocusedIcon)
{
    DuDuzod::MenuIcon icon;
    EXPECT_EQ(icon.focusPolicy(), Qt::TabFocus);
    int taps = 0;
    QObject::connect(&icon, &DuDuzod::MenuIcon::Tapped, [&taps] { ++taps; });
    // Return and the keypad's Enter are separate key codes, and the latter arrives with
    // KeypadModifier, which must not block the tap. Control must, and so must an unrelated key.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int taps;
    } cases[] = {
        {Qt::Key_Space, Qt::NoModifier, 1},     {Qt::Key_Return, Qt::NoModifier, 1},
        {Qt::Key_Enter, Qt::KeypadModifier, 1}, {Qt::Key_Space, Qt::ControlModifier, 0},
        {Qt::Key_A, Qt::NoModifier, 0},
    };
    for (const auto& c : cases) {
        // The lambda counts into this variable by reference, so clearing it makes the count belong
        // to one key press.
        taps = 0;
        QTest::keyClick(&icon, c.key, c.mods);
        EXPECT_EQ(taps, c.taps) << QKeySequence(c.key | c.mods).toString().toStdString();
    }
}

} // namespace
} // namespace RuvududorTest
