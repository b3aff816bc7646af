#pragma once

#include "duduzod/interpreter/IExpression.h"
#include "duduzod/interpreter/IFunction.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace DuDuzod {

class QvValue;
class IObjectValue;
class QvGlobalConnections;
class QvProgramRunContext;

using QvValuePtr = std::shared_ptr<QvValue>;

// The state of one program run or of one user FUNCTION call. Variables are
// shared value objects, so a FOR loop can change its variable in place.
class QvRunContext {
public:
    enum class ContextType { Program = 0, Function = 1 };

    explicit QvRunContext(std::shared_ptr<QvGlobalConnections> externals = nullptr);
    ~QvRunContext();

    // Variables by name: exact, case-sensitive.
    QHash<QString, QvValuePtr> Values;
    QStringList Globals;
    QHash<QString, IFunctionPtr> Functions;
    QList<int> PCStack;
    QHash<QString, int> LineNumbers;
    QHash<int, int> NextToFor;
    std::shared_ptr<QvProgramRunContext> ProgramRunContext;
    QvRunContext* Parent = nullptr;
    std::shared_ptr<QvGlobalConnections> ExternalConnections;
    ContextType CurrContextType = ContextType::Program;
    QvValuePtr ReturnValue;
    QvValuePtr LastAssignment;
    bool IsSilent = false;
    int PC = 0;
    int PCDelta = 0;
    bool PCIsChanged = false;

    // Name reads. A missing name answers a new number holding defaultValue.
    QvValuePtr GetValue(const QString& name, double defaultValue);
    bool GetValue(const QString& name, double defaultValue, QvValuePtr& Retval);
    bool GetValue(const QString& name, bool isPotentialGlobal, double defaultValue, QvValuePtr& Retval);

    // Writes of a value object (stored itself) and of a number (changed in place).
    void Set(const QString& name, const QvValuePtr& value);
    void Set(const QString& name, bool isPotentialGlobal, const QvValuePtr& value);
    void Set(const QString& name, double value);
    void Set(const QString& name, bool isPotentialGlobal, double value);

    std::shared_ptr<IObjectValue> GetObject(const QString& name, QvValuePtr& realParent);
    std::shared_ptr<IObjectValue> GetObject(const QString& name, bool potentialGlobal, QvValuePtr& realParent);

    // Adds a text to the run-time error list of the System object.
    static void AddError(const QString& str);
    // "Warning: " + str on the run's console.
    void WriteEvalError(const QString& str);
    bool AlwaysDelayEval() const { return false; }
};

} // namespace DuDuzod
