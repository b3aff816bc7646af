// The dice and coin games: rolls with a fixed generator over panels built
// as the layouts build them, the seven dice pages and the coin page.
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

#include "mainpage_fixture.h"
#include "pages/Dice.h"
#include "pages/GamesCoinControl.h"
#include "pages/GamesDiceControls.h"
#include "uicontrols/FourPanel.h"
#include "utilities/ILog.h"

using namespace Ruvududor;

namespace {

// Hands out the queued values; records every bound asked for.
class FixedRandom : public IRandomNext {
public:
    explicit FixedRandom(std::deque<int> values) : values(std::move(values)) {}
    int Next(int m) override
    {
        // The bound is recorded before the queue is looked at, so a draw from an empty queue is
        // still counted and gives 0.
        bounds.push_back(m);
        if (values.empty())
            return 0;
        const int v = values.front();
        values.pop_front();
        // A queued value must fit the bound, so a queue written for the wrong number of sides
        // fails here: For(7) is 192, which a six-sided roll with bound 192 may not draw.
        EXPECT_GE(v, 0);
        EXPECT_LT(v, m);
        return v;
    }
    std::deque<int> values;
    std::vector<int> bounds;
};

class RecordingLog : public ILog {
public:
    void Write(const QString& format, const QVariantList& args) override { lines.append(Fill(format, args)); }
    void WriteWithTime(const QString& str, const QVariantList& args) override { lines.append(Fill(str, args)); }
    static QString Fill(QString text, const QVariantList& args)
    {
        // Replaces every {0} with the first argument, {1} with the second and so on, so that tests
        // can compare the finished line.
        for (int i = 0; i < args.size(); ++i)
            text.replace(QString("{%1}").arg(i), args[i].toString());
        return text;
    }
    QStringList lines;
};

// The parent owns the label. An empty tag leaves the property unset, and the label joins the
// layout only if the parent already has one. The order of the calls is the order of the children,
// which matters to the tests where a total or name comes before the dice.
QLabel* Tagged(QWidget* parent, const QString& tag, const QString& text = "")
{
    auto* l = new QLabel(text, parent);
    if (!tag.isEmpty())
        l->setProperty("tag", tag);
    if (parent->layout())
        parent->layout()->addWidget(l);
    return l;
}

// A panel as the layouts make it: a grid whose row of buttons is a box.
struct Panel {
    // Owns all the widgets below it through Qt's parent links. It is declared first because the
    // initializer of panel needs its address.
    QWidget root;
    QWidget* panel = new QWidget(&root);
    QWidget* buttons = nullptr;
    Panel() { new QGridLayout(panel); }
    QPushButton* Button(const QString& tag)
    {
        // The box is made with the first button, so it comes after the labels added before it.
        // Later buttons share the same box.
        if (!buttons) {
            buttons = new QWidget(panel);
            new QHBoxLayout(buttons);
            panel->layout()->addWidget(buttons);
        }
        auto* b = new QPushButton(tag, buttons);
        b->setProperty("tag", tag);
        buttons->layout()->addWidget(b);
        return b;
    }
    // Without an argument the new box lies one level below the panel. Passing an earlier row nests
    // it one level deeper.
    QWidget* Row(QWidget* parent = nullptr)
    {
        QWidget* p = parent ? parent : panel;
        auto* row = new QWidget(p);
        new QHBoxLayout(row);
        p->layout()->addWidget(row);
        return row;
    }
};

// Next(32 * sides) values that give the die value v.
int For(int v, int low = 0)
{
    // Each face covers 32 neighbouring draws, and low picks one of them, so it must stay within 0
    // to 31. For(4, 31) is 3 * 32 + 31 = 127, the last draw that still gives 4, and 128 would give
    // 5.
    return (v - 1) * 32 + low;
}

TEST(Dice, ThreeOfSixAmongSixBlocks)
{
    Panel p;
    QLabel* name = Tagged(p.panel, "name");
    QList<QLabel*> dice;
    for (int i = 0; i < 6; ++i)
        dice.append(Tagged(p.panel, "dice", "x"));
    QLabel* title = Tagged(p.panel, "totalTitle", "Total");
    QLabel* total = Tagged(p.panel, "total");
    // Hidden beforehand, so the check at the end proves that the roll shows it again.
    title->hide();
    QPushButton* b = p.Button("3|6|dice");
    // The Dice takes ownership below. The raw pointer is kept only to read the bounds and is valid
    // as long as d lives. The draws are 0, 127 and 177, which give 1, 4 and 6 and so the total of
    // 11.
    auto* random = new FixedRandom({For(1), For(4, 31), For(6, 17)});
    Dice d(nullptr, std::unique_ptr<IRandomNext>(random));
    d.onGamesDiceRoll(b);
    const QStringList faces = {"⚀", "⚃", "⚅"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(dice[i]->isHidden());
        EXPECT_EQ(dice[i]->text(), faces[i]);
    }
    for (int i = 3; i < 6; ++i)
        EXPECT_TRUE(dice[i]->isHidden());
    EXPECT_EQ(total->text(), "11");
    EXPECT_FALSE(total->isHidden());
    EXPECT_FALSE(title->isHidden());
    EXPECT_EQ(name->text(), "6"); // the third die
    // Six sides of 32 draws make a bound of 192. There is one draw for each die asked for, and
    // none for the three blocks that stay hidden.
    EXPECT_EQ(random->bounds, (std::vector<int>{192, 192, 192}));
}

TEST(Dice, OneDieHidesTheTotalAndATotalBeforeTheDiceShowsZero)
{
    Panel p;
    // The order in which these labels are made is part of the test: the roll meets the total
    // before it meets any die.
    QLabel* total = Tagged(p.panel, "total");
    QLabel* title = Tagged(p.panel, "totalTitle");
    QLabel* die = Tagged(p.panel, "dice");
    QLabel* name = Tagged(p.panel, "name");
    Dice d(nullptr, std::make_unique<FixedRandom>(std::deque<int>{For(5), For(2), For(3)}));
    d.onGamesDiceRoll(p.Button("1|6|dice"));
    EXPECT_TRUE(total->isHidden());
    EXPECT_TRUE(title->isHidden());
    EXPECT_EQ(die->text(), "⚄");
    EXPECT_EQ(name->text(), "5");
    // Rolls the same panel again, so the total and title hidden by the single die must come back.
    d.onGamesDiceRoll(p.Button("2|6|dice"));
    EXPECT_EQ(total->text(), "0"); // it comes before the dice
    EXPECT_FALSE(total->isHidden());
    EXPECT_FALSE(title->isHidden());
}

TEST(Dice, TwentySidedDiceShowNumbersAndNoName)
{
    Panel p;
    QLabel* name = Tagged(p.panel, "name", "before");
    QLabel* a = Tagged(p.panel, "dice");
    QLabel* b = Tagged(p.panel, "dice");
    QLabel* total = Tagged(p.panel, "total");
    // For(20, 31) is 19 * 32 + 31 = 639, the highest draw possible under the bound of 640, and
    // must still give 20.
    Dice d(nullptr, std::make_unique<FixedRandom>(std::deque<int>{For(20, 31), For(1)}));
    d.onGamesDiceRoll(p.Button("2|20|dice"));
    EXPECT_EQ(a->text(), "20");
    EXPECT_EQ(b->text(), "1");
    EXPECT_EQ(total->text(), "21");
    // The name label keeps its old text, as these dice have no name to show.
    EXPECT_EQ(name->text(), "before");
}

TEST(Dice, CandyShowsOneOrTwoBlocksInItsColour)
{
    struct Row {
        // value is the die value and picks the colour. extra is the second draw: 0 shows one block
        // and 1 shows two, and the number at the front of the name follows it.
        int value, extra;
        QString text, name;
        QColor colour;
    } rows[] = {
        {1, 0, "▇", "1 Orange", QColor("#FFA500")},     {2, 1, "▇   ▇", "2 Yellow", QColor("#FFFF00")},
        {3, 0, "▇", "1 Green", QColor("#008000")},      {4, 1, "▇   ▇", "2 Blue", QColor("#0000FF")},
        {5, 1, "▇   ▇", "2 Purple", QColor("#800080")}, {6, 0, "▇", "1 Red", QColor("#FF0000")},
    };
    for (const Row& r : rows) {
        Panel p;
        QLabel* candy = Tagged(p.panel, "dice");
        QLabel* name = Tagged(p.panel, "name");
        auto* random = new FixedRandom({For(r.value), r.extra});
        Dice d(nullptr, std::unique_ptr<IRandomNext>(random));
        d.onGamesDiceRoll(p.Button("1|6|candy"));
        EXPECT_EQ(candy->text(), r.text) << r.value;
        EXPECT_EQ(name->text(), r.name) << r.value;
        EXPECT_EQ(candy->palette().color(QPalette::WindowText), r.colour) << r.value;
        // Candy draws twice, first from 6 * 32 for the colour and then from 2 for the number of
        // blocks.
        EXPECT_EQ(random->bounds, (std::vector<int>{192, 2}));
    }
    // More than six sides of candy are plain numbers.
    Panel p;
    QLabel* candy = Tagged(p.panel, "dice");
    Dice d(nullptr, std::make_unique<FixedRandom>(std::deque<int>{For(7)}));
    d.onGamesDiceRoll(p.Button("1|8|candy"));
    EXPECT_EQ(candy->text(), "7");
}

TEST(Dice, CoinShowsHeadsExactlyWhenTheFirstFaceIsVisible)
{
    // The draws are the edges of the two halves of 64: 0 and 31 give the first face, 32 and 63 the
    // second.
    for (int drawn : {0, 31, 32, 63}) {
        Panel p;
        // The faces are plain widgets without text, so the roll can show its result only by hiding
        // one of them. Heads is made before tails and is therefore the first block.
        QWidget* heads = new QWidget(p.panel);
        heads->setProperty("tag", "dice");
        QLabel* name = Tagged(p.panel, "name");
        QWidget* tails = new QWidget(p.panel);
        tails->setProperty("tag", "dice");
        auto* random = new FixedRandom({drawn});
        Dice d(nullptr, std::unique_ptr<IRandomNext>(random));
        d.onGamesDiceRoll(p.Button("1|2|coin"));
        EXPECT_EQ(random->bounds, std::vector<int>{64});
        // Exactly one face may be visible after a flip.
        EXPECT_NE(heads->isHidden(), tails->isHidden());
        EXPECT_EQ(name->text(), heads->isHidden() ? "Tails" : "Heads") << drawn;
        EXPECT_EQ(name->text(), drawn < 32 ? "Heads" : "Tails");
    }
}

TEST(Dice, OneNestingLevelIsSearchedTwoAreNot)
{
    Panel p;
    QWidget* row = p.Row();
    QLabel* inRow = Tagged(row, "dice");
    // A box inside the row, two levels below the panel.
    QWidget* deeper = p.Row(row);
    QLabel* tooDeep = Tagged(deeper, "dice", "untouched");
    QLabel* total = Tagged(p.panel, "total");
    Dice d(nullptr, std::make_unique<FixedRandom>(std::deque<int>{For(3), For(4)}));
    d.onGamesDiceRoll(p.Button("2|6|dice"));
    EXPECT_EQ(inRow->text(), "⚂");
    EXPECT_EQ(tooDeep->text(), "untouched");
    // Only the draw for 3 counts. Had the deeper label been rolled as well, the total would be 3 +
    // 4 = 7.
    EXPECT_EQ(total->text(), "3");
}

TEST(Dice, AButtonOutsideARowRollsOverItsOwnParent)
{
    Panel p;
    QLabel* die = Tagged(p.panel, "dice");
    // The button sits directly in the panel's grid, not in a box of buttons, so the roll has to
    // stay at its parent and not go one level further up.
    auto* b = new QPushButton(p.panel);
    b->setProperty("tag", "1|6|dice");
    p.panel->layout()->addWidget(b);
    Dice d(nullptr, std::make_unique<FixedRandom>(std::deque<int>{For(2)}));
    d.onGamesDiceRoll(b);
    EXPECT_EQ(die->text(), "⚁");
}

TEST(Dice, TagsThatCannotBeRolledAreLoggedAndChangeNothing)
{
    // Each tag breaks the form in its own way: too few parts, a count or a number of sides that is
    // no number, zero or negative sides, too many sides, an extra part, and nothing at all. With
    // 99999999 sides the bound would be 99999999 * 32 = 3199999968, more than an int of 32 bits
    // holds.
    for (const QString tag :
         {"3|6", "x|6|dice", "3|six|dice", "3|0|dice", "3|-6|dice", "1|99999999|dice", "1|6|dice|extra", ""}) {
        Panel p;
        QLabel* die = Tagged(p.panel, "dice", "before");
        RecordingLog log;
        auto* random = new FixedRandom({});
        Dice d(&log, std::unique_ptr<IRandomNext>(random));
        d.onGamesDiceRoll(p.Button(tag));
        EXPECT_EQ(die->text(), "before") << tag.toStdString();
        // No bound recorded means the tag was turned down before the first draw.
        EXPECT_TRUE(random->bounds.empty()) << tag.toStdString();
        // Comparing the whole list also proves that there is one line for each bad tag, with the
        // tag quoted as it was.
        EXPECT_EQ(log.lines, QStringList{"Dice: ERROR: the roll tag is not count|sides|type: " + tag + "\r\n"});
    }
}

TEST(Dice, OverManyRollsEveryValueOccursAndNoneOutside)
{
    Dice d; // the real generator
    QLabel label;
    for (int sides : {2, 6, 20}) {
        // Indexed by the die value itself, so slot 0 stays unused.
        std::vector<int> seen(sides + 2, 0);
        // With 200 rolls for each side, the chance that a fair die misses a given value is about e
        // to the power of -200, so the random generator does not make this test unsteady.
        for (int i = 0; i < 200 * sides; ++i) {
            // Roll both writes the value on the label and returns it. The name label may be null,
            // and the type "plain" shows a number even for six sides.
            const int v = d.Roll(&label, nullptr, sides, "plain");
            // These two stop the test instead of only noting a failure, because v is used as an
            // index below.
            ASSERT_GE(v, 1);
            ASSERT_LE(v, sides);
            EXPECT_EQ(label.text(), QString::number(v));
            ++seen[v];
        }
        for (int v = 1; v <= sides; ++v)
            EXPECT_GT(seen[v], 0) << sides << " sides, value " << v;
    }
}

// The pages' own layouts.
TEST(DicePages, ButtonsAndBlocksOfEveryDicePage)
{
    struct Row {
        // A function rather than a page, so that each page is made in its own round of the loop
        // and freed at its end.
        std::function<GamesDiceControlBase*()> make;
        QStringList tags;
        int dice;
        bool name;
    };
    // Builds the tags from 1|n|dice to 6|n|dice for a page of n-sided dice.
    auto six = [](int sides) {
        QStringList t;
        for (int k = 1; k <= 6; ++k)
            t.append(QString("%1|%2|dice").arg(k).arg(sides));
        return t;
    };
    const QList<Row> rows = {
        {[] { return new GamesDice4Control; }, six(4), 6, false},
        {[] { return new GamesDice6Control; }, six(6), 6, false},
        {[] { return new GamesDice8Control; }, six(8), 6, false},
        {[] { return new GamesDice12Control; }, six(12), 6, false},
        {[] { return new GamesDice20Control; }, six(20), 6, false},
        {[] { return new GamesDice6_1Control; }, {"1|6|dice"}, 1, true},
        {[] { return new GamesDice6_2Control; }, {"1|6|candy"}, 1, true},
    };
    for (const Row& r : rows) {
        std::unique_ptr<GamesDiceControlBase> page(r.make());
        Dice dice(nullptr, std::make_unique<FixedRandom>(std::deque<int>{}));
        page->Initialize(&dice);
        EXPECT_EQ(page->dice, &dice);
        QStringList tags;
        for (QPushButton* b : page->findChildren<QPushButton*>())
            tags.append(Dice::TagOf(b));
        // The lists are compared in order, so the buttons must also be created from one die to
        // six.
        EXPECT_EQ(tags, r.tags);
        int blocks = 0, names = 0;
        for (QLabel* l : page->findChildren<QLabel*>()) {
            blocks += Dice::TagOf(l) == "dice";
            names += Dice::TagOf(l) == "name";
        }
        EXPECT_EQ(blocks, r.dice) << r.tags.first().toStdString();
        EXPECT_EQ(names, r.name ? 1 : 0) << r.tags.first().toStdString();
    }
}

TEST(DicePages, RollingThreeOnTheSixSidedPage)
{
    GamesDice6Control page;
    // The draws give 2, 3 and 5, which make the total of 10 below.
    Dice dice(nullptr, std::make_unique<FixedRandom>(std::deque<int>{For(2), For(3), For(5)}));
    page.Initialize(&dice);
    // isVisible is true only when all the parents are shown too, so the page must be shown before
    // the labels are read.
    page.show();
    QPushButton* three = nullptr;
    for (QPushButton* b : page.findChildren<QPushButton*>())
        if (Dice::TagOf(b) == "3|6|dice")
            three = b;
    ASSERT_NE(three, nullptr);
    QTest::mouseClick(three, Qt::LeftButton);
    QStringList shown;
    QString total;
    for (QLabel* l : page.findChildren<QLabel*>()) {
        if (Dice::TagOf(l) == "dice" && l->isVisible())
            shown.append(l->text());
        if (Dice::TagOf(l) == "total" && l->isVisible())
            total = l->text();
    }
    EXPECT_EQ(shown, (QStringList{"⚁", "⚂", "⚄"}));
    EXPECT_EQ(total, "10");
}

TEST(DicePages, TheCoinSpinsAndShowsItsResultsInClickOrder)
{
    GamesCoinControl page;
    // With a bound of 64, 0 falls in the first half and gives heads, and 40 falls in the second
    // and gives tails.
    Dice dice(nullptr, std::make_unique<FixedRandom>(std::deque<int>{0, 40}));
    page.Initialize(&dice);
    page.show();
    auto* coin = page.findChild<GamesCoinFlipOneControl*>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->dice, &dice);
    QList<CoinFace*> faces = coin->uiImages->findChildren<CoinFace*>();
    ASSERT_EQ(faces.size(), 2);
    for (CoinFace* f : faces) {
        EXPECT_EQ(Dice::TagOf(f), "dice");
        EXPECT_TRUE(f->IsLoaded());
    }
    QLabel* name = nullptr;
    for (QLabel* l : coin->uiImages->findChildren<QLabel*>())
        if (Dice::TagOf(l) == "name")
            name = l;
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Dice::TagOf(coin->uiFlip), "1|2|coin");

    QTest::mouseClick(static_cast<QPushButton*>(coin->uiFlip), Qt::LeftButton);
    EXPECT_EQ(coin->uiAnimationFlip->state(), QAbstractAnimation::Running);
    EXPECT_EQ(name->text(), ""); // not before the spin ends
    // The pause sets the two clicks apart, which leaves time to see Heads before Tails takes its
    // place.
    QTest::qWait(100);
    QTest::mouseClick(static_cast<QPushButton*>(coin->uiFlip), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !name->text().isEmpty(); }, 1000));
    EXPECT_EQ(name->text(), "Heads");
    EXPECT_FALSE(faces[0]->isHidden());
    EXPECT_TRUE(faces[1]->isHidden());
    // The second result replaces the first on the same label, and the visible face changes with
    // it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return name->text() == "Tails"; }, 1000));
    EXPECT_TRUE(faces[0]->isHidden());
    EXPECT_FALSE(faces[1]->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return coin->uiAnimationFlip->state() == QAbstractAnimation::Stopped; }, 1000));
    EXPECT_DOUBLE_EQ(faces[0]->Squeeze(), 1.0); // the spin ends face on
}

class DiceMainPageTest : public RuvududorTest::MainPageTest {};

TEST_F(DiceMainPageTest, TheMainPageMakesOneDiceForEveryGamePage)
{
    // Called before the page is made.
    RuvududorTest::StandInForConnection();
    MainPage* page = NewPage();
    ASSERT_NE(page->dice(), nullptr);
    for (const QString name : {"uiGamesDice4", "uiGamesDice6", "uiGamesDice8", "uiGamesDice12", "uiGamesDice20",
                               "uiGamesDice6_1", "uiGamesDice6_2"}) {
        // The cast gives null if the name leads to a page of another kind, which the next line
        // catches.
        auto* game = dynamic_cast<GamesDiceControlBase*>(page->uiAllPages()->GetOrCreate(name));
        ASSERT_NE(game, nullptr) << name.toStdString();
        EXPECT_EQ(game->dice, page->dice());
        EXPECT_FALSE(page->MenuButton(name)->isHidden());
    }
    auto* coin = page->uiAllPages()->GetOrCreate("uiGamesCoin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->findChild<GamesCoinFlipOneControl*>()->dice, page->dice());
    // A page that has nothing to do with dice must be reachable as well.
    EXPECT_NE(page->uiAllPages()->GetOrCreate("uiDateAlign"), nullptr);
    EXPECT_FALSE(page->MenuButton("uiDateAlign")->isHidden());
}

} // namespace

namespace {

TEST(DicePages, TheRealCoinLandsOnBothFaces)
{
    GamesCoinControl page;
    Dice dice;
    page.Initialize(&dice);
    auto* coin = page.findChild<GamesCoinFlipOneControl*>();
    QLabel* name = nullptr;
    for (QLabel* l : coin->uiImages->findChildren<QLabel*>())
        if (Dice::TagOf(l) == "name")
            name = l;
    ASSERT_NE(name, nullptr);
    QSet<QString> seen;
    // Stops as soon as both faces were seen. A fair coin shows the same face 64 times running with
    // a chance of 2 in 2 to the power of 64.
    for (int i = 0; i < 64 && seen.size() < 2; ++i) {
        dice.onGamesDiceRoll(coin->uiFlip); // straight to the roll, without the spin
        seen.insert(name->text());
    }
    EXPECT_EQ(seen, (QSet<QString>{"Heads", "Tails"}));
}

} // namespace
