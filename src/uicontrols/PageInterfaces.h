#pragma once
// The interfaces through which the page host wires each page once, right
// after creating it, and the few shared interfaces the pages talk back
// through. Pages implement them by plain inheritance; the host finds them
// with dynamic_cast.
#include "calculator/IShare.h"

#include <QString>

class QObject;

namespace DuDuzod {
class ICalculatorConnection;
}

namespace Ruvududor {

class SimpleCalculator;
class CalculatorLog;
class Dice;

// One-line summary of the calculator state, sent with feedback.
class IGetAppDetails {
public:
    virtual ~IGetAppDetails() = default;
    virtual QString GetAppDetails() = 0;
};

// Recolours every keyboard after a display-format key was pressed.
class IUpdateKeyboardDisplays {
public:
    virtual ~IUpdateKeyboardDisplays() = default;
    virtual void UpdateKeyboardDisplays() = 0;
};

// The five buttons of a memory cell row; sender is the pressed button,
// whose dynamic property "tag" names the cell ("memory0" ...).
class IMemoryButtonHandler {
public:
    virtual ~IMemoryButtonHandler() = default;
    virtual void OnFromCalc(QObject* sender) = 0;
    virtual void OnToCalc(QObject* sender) = 0;
    virtual void OnMemoryPlus(QObject* sender) = 0;
    virtual void OnMemoryMinus(QObject* sender) = 0;
    virtual void OnMemoryClear(QObject* sender) = 0;
};

class IInitializeCalculator {
public:
    virtual ~IInitializeCalculator() = default;
    virtual void Initialize(SimpleCalculator* simpleCalculator) = 0;
};

class IInitializeCalculatorAndKeyboard {
public:
    virtual ~IInitializeCalculatorAndKeyboard() = default;
    virtual void Initialize(CalculatorLog* log, SimpleCalculator* simpleCalculator,
                            IUpdateKeyboardDisplays* updateKeyboardDisplays) = 0;
};

class IInitializeCalculatorAndKeyboardAndButtonList {
public:
    virtual ~IInitializeCalculatorAndKeyboardAndButtonList() = default;
    virtual void Initialize(CalculatorLog* log, SimpleCalculator* simpleCalculator,
                            IUpdateKeyboardDisplays* updateKeyboardDisplays,
                            DuDuzod::ICalculatorConnection* calculatorConnection) = 0;
};

class IInitializeDice {
public:
    virtual ~IInitializeDice() = default;
    virtual void Initialize(Dice* dice) = 0;
};

// SimpleCalculatorParent is the object the memory rows bind to: the main
// page, which exposes the engine through simpleCalculator().
class IInitializeMemory {
public:
    virtual ~IInitializeMemory() = default;
    virtual void Inialize(IMemoryButtonHandler* mbh, QObject* SimpleCalculatorParent) = 0;
};

class IInitializeShare {
public:
    virtual ~IInitializeShare() = default;
    virtual void Initialize(IShare* share) = 0;
};

// A page that can be handed a text for one of its parts (a search text, a
// program); the page host forwards its SetStringAsync to it.
class ISetStringAsync {
public:
    virtual ~ISetStringAsync() = default;
    virtual void SetStringAsync(const QString& partName, const QString& value) = 0;
};

class IInitializeAppDetails {
public:
    virtual ~IInitializeAppDetails() = default;
    virtual void Initialize(IGetAppDetails* details) = 0;
};

} // namespace Ruvududor
