/*
 * Builds pages on demand from a table of names and factories, stacks them in one grid cell and
 * switches between them by visibility. InitAllPages stores the shared objects; GetOrCreate later
 * hands them to a new page according to the interfaces the page implements, so InitAllPages has to
 * come first. DisplayPage goes through GetOrCreate and then shows the matching child. The four
 * language views share a single control, which is matched by pointer as well as by name and
 * restarted in the view asked for.
 */
#include "shell/AllPagesControl.h"

#include <QGridLayout>
#include <QVariant>

#include "calculator/ICalculatorConnection.h"
#include "calculator/SimpleCalculator.h"
#include "pages/AsciiTableControl.h"
#include "uicontrols/CalculatorExchange.h"
#include "pages/ColumnStatsControl.h"
#include "pages/DateControl.h"
#include "pages/ElectricalEngineeringColorCodeControl.h"
#include "pages/FeedbackFourPanelControl.h"
#include "pages/GamesCoinControl.h"
#include "pages/GamesDiceControls.h"
#include "pages/HealthPulseCounterControl.h"
#include "pages/KeyboardFourPanelControls.h"
#include "pages/LogoControl.h"
#include "pages/MemoryControls.h"
#include "pages/SolverPages.h"
#include "pages/UnicodeTableControl.h"
#include "shell/CalculatorButtonColors.h"
#include "shell/DisplaySourceCode.h"
#include "shell/MainPage.h"
#include "shell/MemoryConverter.h"
#include "duduzod/interpreter/QvGlobalConnections.h"
#include "duduzod/ui/CalculatorConnectionControl.h"
#include "duduzod/ui/QvLibraryControl.h"
#include "shell/ShareAndClipboard.h"
#include "shell/Tip.h"
#include "utilities/CalculatorLog.h"

#include "ui_AllPagesControl.h"

namespace Ruvududor {

namespace {

// These names are aliases of one control. A name added here also needs a branch in Specialize, or
// asking for it shows the control without starting a view.
const QStringList kConnectionPopupNames = {
    "uiCalculatorQuickConnectionPopupAlign",
    "uiCalculatorSigmaConnectionPopupAlign",
    "uiCalculatorNewProgramConnectionPopupAlign",
    "uiCalculatorLibraryConnectionPopupAlign",
};

// A missing property or one that is not a string gives an empty string, so an untagged child never
// compares equal to "ALL".
QString TagOf(const QObject* o)
{
    const QVariant tag = o->property("tag");
    return tag.typeId() == QMetaType::QString ? tag.toString() : QString();
}

template <class Page>
QWidget* Make()
{
    return new Page();
}

struct PageEntry {
    QString name;
    AllPagesControl::Factory factory;
};

// Every page the host knows, with the factory of its page.
const QList<PageEntry>& PageTable()
{
    // Built once, on first use. The order of the rows is the order PageNames() reports.
    static const QList<PageEntry> pages = [] {
        QList<PageEntry> list = {
            {"uiGamesCoin", Make<GamesCoinControl>},
            {"uiGamesDice4", Make<GamesDice4Control>},
            {"uiGamesDice6", Make<GamesDice6Control>},
            {"uiGamesDice6_1", Make<GamesDice6_1Control>},
            {"uiGamesDice6_2", Make<GamesDice6_2Control>},
            {"uiGamesDice8", Make<GamesDice8Control>},
            {"uiGamesDice12", Make<GamesDice12Control>},
            {"uiGamesDice20", Make<GamesDice20Control>},
            {"uiElectricalEngineeringColorCode", Make<ElectricalEngineeringColorCodeControl>},
            {"uiHealthPulseCounter", Make<HealthPulseCounterControl>},
            {"uiCalculatorAlign", Make<KeyboardCalculatorFourPanelControl>},
            {"uiAdvancedWideAlign", Make<KeyboardAdvancedWideFourPanelControl>},
            {"uiAdvancedNarrowAlign", Make<KeyboardAdvancedNarrowFourPanelControl>},
            {"uiCalculatorProgrammerAlign", Make<KeyboardProgrammerFourPanelControl>},
            {"uiFormatAlign", Make<KeyboardFormatFourPanelControl>},
            {"uiConstantsAlign", Make<KeyboardConstantsFourPanelControl>},
            {"uiLogoAlign", Make<LogoControl>},
            {"uiMemoryAlign", Make<MemoryControl>},
            {"uiFeedback", Make<FeedbackFourPanelControl>},
            {"uiSource", Make<Harborlight::UIControls::DisplaySourceCode>},
            {"uiColumnStatsAlign", Make<Statistics::ColumnStatsControl>},
            {"uiDateAlign", Make<DateControl>},
            {"uiConversionsAsciiTableAlign", Make<AsciiTableControl>},
            {"uiConversionsUnicodeDataAlign", Make<UnicodeTableControl>},
        };
        // A solver page is its rows and its solver, from the table of the solver pages.
        for (const SolverPage& solver : SolverPageTable())
            list.append({solver.page, [solver] { return new SolverPageControl(solver.rows, solver.makeSolver); }});
        // One control serves the four language views (made once, then reused).
        for (const QString& view : kConnectionPopupNames)
            list.append({view, Make<DuDuzod::CalculatorConnectionControl>});
        return list;
    }();
    return pages;
}

} // namespace

const QStringList& AllPagesControl::PageNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const PageEntry& page : PageTable())
            list.append(page.name);
        return list;
    }();
    return names;
}

// A factory removed by RegisterFactory leaves its name known: asking for it
// logs the name and creates nothing, and the menu shows no button for it.
QHash<QString, AllPagesControl::Factory>& AllPagesControl::FactoryTable()
{
    // A changeable copy of the page table, shared by all hosts. RegisterFactory edits this copy
    // while PageTable() stays as it was, which is how a name can be known and yet have no factory.
    static QHash<QString, Factory> table = [] {
        QHash<QString, Factory> t;
        for (const PageEntry& page : PageTable())
            t.insert(page.name, page.factory);
        return t;
    }();
    return table;
}

// An empty factory removes the entry; an unknown name changes nothing and gives an empty function.
// Pages already in a grid stay as they are, since GetOrCreate looks there before it asks the
// table. To undo a replacement, pass the returned function back in; if it is empty, that removes
// the entry again.
AllPagesControl::Factory AllPagesControl::RegisterFactory(const QString& name, Factory factory)
{
    if (!IsKnownPage(name))
        return {};
    Factory previous = FactoryTable().value(name);
    if (factory)
        FactoryTable().insert(name, std::move(factory));
    else
        FactoryTable().remove(name);
    return previous;
}

bool AllPagesControl::IsKnownPage(const QString& name)
{
    return PageNames().contains(name);
}

bool AllPagesControl::CanCreate(const QString& name)
{
    return FactoryTable().contains(name);
}

bool AllPagesControl::IsConnectionPopupName(const QString& name)
{
    return kConnectionPopupNames.contains(name);
}

AllPagesControl::AllPagesControl(QWidget* parent) : QWidget(parent)
{
    Ui::AllPagesControl ui;
    ui.setupUi(this);
    // The form object is a local that ends here, but the widgets it made belong to this host, so
    // the grid's pointer stays valid.
    uiMainGrid = ui.uiMainGrid;
}

AllPagesControl::~AllPagesControl() = default;

void AllPagesControl::LogLine(const QString& text)
{
    if (savedLog)
        savedLog->WriteWithTime(text);
}

// Pages receive these pointers once, while they are being created, so a page made before this call
// keeps the null ones. The pointers are not owned and must outlive the pages that use them. Each
// of the arguments may be null; without a main page, the interfaces taken from it are null too.
// Call it once per host, as every call adds another pair of connections.
void AllPagesControl::InitAllPages(MainPage* mainPage, SimpleCalculator* simpleCalculator,
                                   MemoryConverter* memoryConverter, Dice* dice, CalculatorLog* log)
{
    if (simpleCalculator) {
        connect(simpleCalculator, &SimpleCalculator::PropertyChanged, this,
                [this, simpleCalculator](const QString& name) {
                    if (name == "DisplaySpecifier")
                        simpleCalculatorDisplaySpecifier = simpleCalculator->DisplaySpecifier();
                });
        // Read once by hand, because the signal reports only later changes and
        // UpdateKeyboardDisplays relies on this copy.
        simpleCalculatorDisplaySpecifier = simpleCalculator->DisplaySpecifier();
    }
    savedSimpleCalculator = simpleCalculator;
    savedDice = dice;
    savedLog = log;
    savedMemoryConverter = memoryConverter;
    savedMainPage = mainPage;
    savedMemoryButtonHandler = mainPage ? mainPage->Exchange() : nullptr;
    savedSimpleCalculatorSource = mainPage;
    savedShared = mainPage;
    savedAppDetails = mainPage;
    if (mainPage) {
        mainPageAlignment = mainPage->Alignment();
        connect(mainPage, &MainPage::PropertyChanged, this, [this, mainPage](const QString& name) {
            if (name == "Alignment")
                mainPageAlignment = mainPage->Alignment();
        });
    }
}

QList<QWidget*> AllPagesControl::Children() const
{
    QList<QWidget*> result;
    QLayout* layout = uiMainGrid->layout();
    // Layout items without a widget, such as spacers, are skipped, so the result may be shorter
    // than the layout's count.
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget())
            result.append(w);
    return result;
}

void AllPagesControl::AddElement(QWidget* element)
{
    // Everything goes into cell (0, 0), so the children lie on top of each other and visibility
    // alone decides what is seen. The cast relies on the form giving uiMainGrid a grid layout.
    auto* grid = static_cast<QGridLayout*>(uiMainGrid->layout());
    grid->addWidget(element, 0, 0);
}

// The language control carries the name it was first created under, so the other three names would
// miss it by objectName. The pointer test makes all four find it: created as the library view, it
// still matches "uiCalculatorSigmaConnectionPopupAlign".
bool AllPagesControl::IsGridMatch(QWidget* fe, const QString& name) const
{
    if (fe->objectName() == name)
        return true;
    return IsConnectionPopupName(name) && fe == uiCalculatorConnectionPopupAlign;
}

QWidget* AllPagesControl::Get(const QString& name) const
{
    for (QWidget* child : Children())
        if (IsGridMatch(child, name))
            return child;
    return nullptr;
}

// Pages take the whole height of the host and lay out their content from
// the top themselves; only their horizontal place follows the alignment.
void AllPagesControl::SetPageAlignment(QWidget* page, Qt::Alignment horizontal)
{
    uiMainGrid->layout()->setAlignment(page, horizontal);
}

// Returns the child that matches, or makes the page, wires it while it is still outside the grid,
// and adds it hidden. A page may implement several of the interfaces, so the casts are independent
// tests and not a chain of alternatives. Showing the page is left to DisplayPage. The result is
// null for an unknown name, a removed factory or a factory that returns null.
QWidget* AllPagesControl::GetOrCreate(const QString& name)
{
    for (QWidget* child : Children()) {
        if (IsGridMatch(child, name)) {
            // Asking for an existing language view restarts the control in that view. Get() finds
            // the same widget without this effect.
            Specialize(child, name);
            return child;
        }
    }

    QWidget* page = nullptr;
    const bool popup = IsConnectionPopupName(name);
    // Reached only when the control exists but is no longer a child of the grid; it is then used
    // again instead of making a second one.
    if (popup && uiCalculatorConnectionPopupAlign) {
        page = uiCalculatorConnectionPopupAlign;
    } else {
        const auto& table = FactoryTable();
        auto it = table.find(name);
        if (it == table.end()) {
            // A known name without a factory is logged once per host, however often it is asked
            // for. An unknown name gives null silently.
            if (IsKnownPage(name) && !reportedMissing.contains(name)) {
                reportedMissing.insert(name);
                LogLine(QString("AllPagesControl: page not built yet: %1\r\n").arg(name));
            }
            return nullptr;
        }
        page = it.value()();
        if (!page)
            return nullptr;
    }

    // The name has to be set before the wiring, because SetDuDuzod reads it to learn which view to
    // start. Hiding the page explicitly keeps Qt from showing it by itself when it joins a visible
    // parent.
    page->setObjectName(name);
    page->setVisible(false);

    if (auto* p = dynamic_cast<IInitializeAppDetails*>(page))
        p->Initialize(savedAppDetails);
    if (auto* p = dynamic_cast<IInitializeCalculator*>(page))
        p->Initialize(savedSimpleCalculator);
    if (auto* p = dynamic_cast<IInitializeCalculatorAndKeyboard*>(page)) {
        p->Initialize(savedLog, savedSimpleCalculator, this);
        // The list holds plain pointers and nothing here takes them out again, so a listed page
        // has to live as long as the host.
        ControlsToUpdateForKeyboardChange.append(page);
        UpdateKeyboardDisplays();
    }
    if (auto* p = dynamic_cast<IInitializeCalculatorAndKeyboardAndButtonList*>(page)) {
        // May re-enter GetOrCreate to build the language control first, which then stands before
        // this page in Children(). The nested call ends before this page is wired any further.
        DuDuzod::ICalculatorConnection* connection = GetCalculatorConnection();
        p->Initialize(savedLog, savedSimpleCalculator, this, connection);
        ControlsToUpdateForKeyboardChange.append(page);
        UpdateKeyboardDisplays();
    }
    if (auto* p = dynamic_cast<IInitializeDice*>(page))
        p->Initialize(savedDice);
    if (auto* p = dynamic_cast<IInitializeMemory*>(page))
        p->Inialize(savedMemoryButtonHandler, savedSimpleCalculatorSource);
    if (auto* p = dynamic_cast<IInitializeShare*>(page))
        p->Initialize(savedShared);
    if (dynamic_cast<DuDuzod::ICalculatorConnection*>(page))
        SetDuDuzod(page);
    if (auto* source = qobject_cast<Harborlight::UIControls::DisplaySourceCode*>(page))
        source->InitFileList(Harborlight::UIControls::DisplaySourceCode::DefaultPriority());

    if (!Children().contains(page)) {
        AddElement(page);
        // The language's host spans the whole grid: its screen floats anywhere.
        SetPageAlignment(page, page == uiCalculatorConnectionPopupAlign ? Qt::Alignment() : Qt::AlignHCenter);
    }
    if (page == uiCalculatorConnectionPopupAlign)
        page->raise(); // above the pages
    return page;
}

// Starts the language control in the view that belongs to the name; two of the names lead to the
// same Quick start. Widgets of another class are left alone, so callers need not check first.
void AllPagesControl::Specialize(QWidget* fe, const QString& name)
{
    auto* control = qobject_cast<DuDuzod::CalculatorConnectionControl*>(fe);
    if (!control)
        return;
    if (name == "uiCalculatorQuickConnectionPopupAlign" || name == "uiCalculatorNewProgramConnectionPopupAlign")
        control->Start(DuDuzod::StartWhat::Quick);
    else if (name == "uiCalculatorSigmaConnectionPopupAlign")
        control->Start(DuDuzod::StartWhat::Sigma);
    else if (name == "uiCalculatorLibraryConnectionPopupAlign")
        control->StartLibrary();
}

void AllPagesControl::SetDuDuzod(QWidget* cc)
{
    // The connections and the queued set-up below must happen once per control, so a later call
    // just brings the widget to the front.
    if (calculatorConnection) {
        cc->raise();
        return;
    }
    calculatorConnection = dynamic_cast<DuDuzod::ICalculatorConnection*>(cc);
    uiCalculatorConnectionPopupAlign = cc;
    cc->raise();
    auto* control = qobject_cast<DuDuzod::CalculatorConnectionControl*>(cc);
    if (!control)
        return;
    // The library screen's help and web icons lead where the main page's do.
    DuDuzod::QvLibraryControl::ManualPath = [] { return ShareAndClipboard::ManualPath(); };
    DuDuzod::QvLibraryControl::WebSite = TipAddresses::Website();
    if (QWidget* web = cc->findChild<QWidget*>(QStringLiteral("uiWebButton")))
        web->setVisible(!DuDuzod::QvLibraryControl::WebSite.isEmpty()); // no address, no icon
    if (savedMainPage) {
        control->Calculator = savedMainPage;
        control->ParentDoBack = savedMainPage;
        control->ExternalConnections->AddExternal(savedMainPage->CalculatorObject());
        if (savedMainPage->MemoryObject())
            control->ExternalConnections->AddExternal(savedMainPage->MemoryObject());
    }
    // The first view cannot start during creation, as the control is not loaded yet. Its name is
    // kept by value and the view starts on AfterLoaded; later requests go through Specialize
    // directly from GetOrCreate.
    const QString firstName = cc->objectName();
    connect(control, &DuDuzod::CalculatorConnectionControl::AfterLoaded, this,
            [this, control, firstName] { Specialize(control, firstName); });
    // The set-up runs from the event loop, once the main page has handed
    // over its stop button, and before the user can press a key.
    QMetaObject::invokeMethod(
        control, [control] { control->SetUp(); }, Qt::QueuedConnection);
}

// Creates the control under the library name when there is none, so the library is the view it
// starts with after loading. The result is still null if that page cannot be made or lacks the
// interface.
DuDuzod::ICalculatorConnection* AllPagesControl::GetCalculatorConnection()
{
    if (!calculatorConnection)
        GetOrCreate("uiCalculatorLibraryConnectionPopupAlign");
    return calculatorConnection;
}

// Asking twice in a row for the same popup goes back to the last ordinary page. After
// "uiDateAlign", the Quick popup is shown; the same popup name again is turned into "uiDateAlign",
// and a third time shows the popup once more. Going from one popup to another only replaces the
// remembered popup. A null name changes nothing and gives false.
bool AllPagesControl::DisplayPage(const QString& NameIn)
{
    if (NameIn.isNull())
        return false;
    QString Name = NameIn;
    if (!Name.contains("Popup")) {
        previousNonPopupSetColumnName = Name;
        previousPopupSetColumnName.clear();
    } else if (Name == previousPopupSetColumnName) {
        Name = previousNonPopupSetColumnName;
        previousPopupSetColumnName.clear();
    } else {
        previousPopupSetColumnName = Name;
    }

    GetOrCreate(Name);

    bool matched = false;
    for (QWidget* child : Children()) {
        const bool match = IsGridMatch(child, Name);
        // Each child is visited, so this one pass hides the old page as well as showing the new
        // one. If nothing matches, just the elements tagged "ALL" stay visible and the result is
        // false.
        child->setVisible(match || TagOf(child) == "ALL");
        if (!match)
            continue;
        matched = true;
        // Names without the ending "Align", such as "uiGamesCoin", keep the centred place they got
        // on creation. The language control's names do end that way, so it is excluded by pointer
        // to keep filling the grid.
        if (Name.endsWith("Align") && child != uiCalculatorConnectionPopupAlign) {
            if (mainPageAlignment == "Left")
                SetPageAlignment(child, Qt::AlignLeft);
            else if (mainPageAlignment == "Center")
                SetPageAlignment(child, Qt::AlignHCenter);
            else if (mainPageAlignment == "Right")
                SetPageAlignment(child, Qt::AlignRight);
        }
        if (auto* connection = dynamic_cast<DuDuzod::ICalculatorConnection*>(child))
            connection->DoProgramButton();
    }
    return matched;
}

QString AllPagesControl::CalculatorInView() const
{
    QWidget* programmer = Get("uiCalculatorProgrammerAlign");
    return programmer && !programmer->isHidden() ? QString("Programmer_") : QString("");
}

// Chooses the digits the current base cannot use and passes them on for colouring. In "base8" that
// is "89ABCDEF", leaving 0 to 7; a base not listed here erases nothing. Unless the programmer
// keyboard is shown, the letters A to F are erased whatever the specifier says.
void AllPagesControl::UpdateKeyboardDisplays()
{
    QString erase = "ABCDEF";
    if (!CalculatorInView().isEmpty()) {
        const QString& spec = simpleCalculatorDisplaySpecifier;
        if (spec == "base2")
            erase = "23456789ABCDEF";
        else if (spec == "base8")
            erase = "89ABCDEF";
        else if (spec == "base10")
            erase = "ABCDEF";
        else
            erase = "";
    }
    if (!storedCbc)
        return;
    // The grid alone would not be enough: GetOrCreate calls this while a new keyboard is already
    // on the list but not yet in the grid.
    storedCbc->SetColors(uiMainGrid, erase);
    for (QWidget* control : ControlsToUpdateForKeyboardChange)
        storedCbc->SetColors(control, erase);
}

// The page is created but not shown. If it cannot be made or does not take strings, the value is
// dropped.
void AllPagesControl::SetStringAsync(const QString& pageName, const QString& partName, const QString& value)
{
    if (auto* page = dynamic_cast<ISetStringAsync*>(GetOrCreate(pageName)))
        page->SetStringAsync(partName, value);
}

} // namespace Ruvududor
