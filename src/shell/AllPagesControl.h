#pragma once
// The page host of the main page and the factory of every page: pages are
// named by strings beginning with "ui", created the first time their name
// is asked for, wired once, kept for the rest of the run and shown one at a
// time.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "uicontrols/PageInterfaces.h"

namespace DuDuzod {
class ICalculatorConnection;
}

namespace Ruvududor {

class CalculatorButtonColors;
class MainPage;
class MemoryConverter;

class AllPagesControl : public QWidget, public IUpdateKeyboardDisplays {
    Q_OBJECT
public:
    explicit AllPagesControl(QWidget* parent = nullptr);
    ~AllPagesControl() override;

    CalculatorButtonColors* cbc() const { return storedCbc; }
    void Setcbc(CalculatorButtonColors* value) { storedCbc = value; }

    void InitAllPages(MainPage* mainPage, SimpleCalculator* simpleCalculator, MemoryConverter* memoryConverter,
                      Dice* dice, CalculatorLog* log);

    // The page of that name, created and wired on first use; nullptr for a
    // name the factory does not know or whose page class is not built.
    QWidget* GetOrCreate(const QString& name);
    // The existing page of that name (never creates).
    QWidget* Get(const QString& name) const;
    // Shows one page (popup names toggle back to the last other page);
    // true when a page of that name is in the host.
    bool DisplayPage(const QString& Name);
    void UpdateKeyboardDisplays() override;
    // "Programmer_" when the programmer keyboard exists and is shown, else "".
    QString CalculatorInView() const;
    DuDuzod::ICalculatorConnection* GetCalculatorConnection();
    // Creates the page if needed and hands one of its parts a text.
    void SetStringAsync(const QString& pageName, const QString& partName, const QString& value);

    // Every page name the factory knows, and whether its page can be made.
    static const QStringList& PageNames();
    static bool IsKnownPage(const QString& name);
    static bool CanCreate(const QString& name);
    static bool IsConnectionPopupName(const QString& name);

    // The grid holding the pages; elements placed there may carry the
    // dynamic property tag "ALL" to stay visible with every page.
    QWidget* uiMainGrid = nullptr;
    // Adds an element to the grid (used for elements that are no pages).
    void AddElement(QWidget* element);
    // The pages and elements of the grid, in the order they were added.
    QList<QWidget*> Children() const;

    QString mainPageAlignment = "Left";
    QString simpleCalculatorDisplaySpecifier;
    QString previousNonPopupSetColumnName = "uiCalculatorAlign";
    QString previousPopupSetColumnName;
    QList<QWidget*> ControlsToUpdateForKeyboardChange;

    // Makes the factory build the page of a known name with the given
    // function (tests stand in for pages this way); answers the one it
    // had before (empty when none).
    using Factory = std::function<QWidget*()>;
    static Factory RegisterFactory(const QString& name, Factory factory);

private:
    static QHash<QString, Factory>& FactoryTable();
    bool IsGridMatch(QWidget* fe, const QString& name) const;
    void Specialize(QWidget* fe, const QString& name);
    void SetDuDuzod(QWidget* cc);
    void SetPageAlignment(QWidget* page, Qt::Alignment horizontal);
    void LogLine(const QString& text);

    CalculatorButtonColors* storedCbc = nullptr;
    DuDuzod::ICalculatorConnection* calculatorConnection = nullptr;
    QWidget* uiCalculatorConnectionPopupAlign = nullptr;
    SimpleCalculator* savedSimpleCalculator = nullptr;
    Dice* savedDice = nullptr;
    CalculatorLog* savedLog = nullptr;
    MemoryConverter* savedMemoryConverter = nullptr;
    MainPage* savedMainPage = nullptr;
    IMemoryButtonHandler* savedMemoryButtonHandler = nullptr;
    QObject* savedSimpleCalculatorSource = nullptr;
    IShare* savedShared = nullptr;
    IGetAppDetails* savedAppDetails = nullptr;
    QSet<QString> reportedMissing;
};

} // namespace Ruvududor
