/*
 * Builds the table of built-in functions from an array of rows and runs its entries by name. A
 * call goes from RunAsync through Find to RunRecord, which checks the argument count before the
 * function gets its unevaluated arguments. AddFunction writes to the same shared table, so what it
 * adds is found by later calls. Records also carry plain number forms of some functions, stored
 * here for callers that want a number without a QvValue.
 */
#include "duduzod/interpreter/QvFunctionList.h"

#include "duduzod/interpreter/DuDuzodMathFunctions.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/values/QvValue.h"

namespace DuDuzod {

namespace {
using M = DuDuzodMathFunctions;
using S = DuDuzodStringFunctions;
constexpr int Any = QvFunctionRecord::NoLimit;

// Turns the rows into records. Aliases such as ACOS and Math.Acos are separate rows and so
// separate records: a change to one row does not reach the other.
std::map<QString, QvFunctionRecord> BuildTable()
{
    // Rows are filled by position, so a new field belongs at the end with a default, as number and
    // binary have; the shorter rows then stay valid. Both min and max are inclusive.
    struct Row {
        const char* key;
        bool (*f)(QvRunContext&, const QvArgList&, QvValue&);
        int min;
        int max;
        const char* recordName; // the name in messages, when not the key
        double (*number)(QvRunContext&, const QvArgList&) = nullptr;
        double (*binary)(double, double) = nullptr;
    };
    // A row without a function is a formula of one number, found by its name.
    static const Row rows[] = {
        {"ASC", &S::CODEAsync, 1, 1, "CODE"},
        {"CHR", &S::CHRAsync, 0, Any, nullptr},
        {"CHR$", &S::CHRAsync, 1, 1, nullptr},
        {"CODE", &S::CODEAsync, 1, 1, nullptr},
        {"LEFT", &S::LeftAsync, 2, 2, nullptr},
        {"MID", &S::MidAsync, 2, 3, nullptr},
        {"RIGHT", &S::RightAsync, 2, 2, nullptr},
        {"RND", &M::RndAsync, 0, 1, nullptr},
        {"SPC", &S::SPCAsync, 1, 1, nullptr},
        {"ACOS", nullptr, 1, 1, "Math.Acos"},
        {"ASIN", nullptr, 1, 1, "Math.Asin"},
        {"ATAN", nullptr, 1, 1, "Math.Atan"},
        {"ATAN2", &M::Atan2Async, 2, 2, "Math.Atan2", &M::Atan2, &M::Atan2Of},
        {"Math.BitAnd", &M::BitAndAsync, 2, 2, nullptr},
        {"Math.BitNot", &M::BitNotAsync, 1, 1, nullptr},
        {"Math.BitOr", &M::BitOrAsync, 2, 2, nullptr},
        {"Math.BitXor", &M::BitXorAsync, 2, 2, nullptr},
        {"Math.DtoR", nullptr, 1, 1, nullptr},
        {"Math.DMStoR", &M::DMStoRAsync, 1, 3, nullptr},
        {"Math.Fft", &M::FftAsync, 1, 1, nullptr},
        {"Math.InverseFft", &M::InverseFftAsync, 1, 1, nullptr},
        {"Math.IsNaN", &M::IsNaNAsync, 1, 1, "Math.IsNan"},
        {"Math.Log2", nullptr, 1, 1, nullptr},
        {"Math.RtoD", nullptr, 1, 1, nullptr},
        {"Math.Abs", nullptr, 1, 1, nullptr},
        {"Math.Acos", nullptr, 1, 1, nullptr},
        {"Math.Asin", nullptr, 1, 1, nullptr},
        {"Math.Atan", nullptr, 1, 1, nullptr},
        {"Math.Atan2", &M::Atan2Async, 2, 2, nullptr, &M::Atan2, &M::Atan2Of},
        {"Math.Ceiling", nullptr, 1, 1, nullptr},
        {"Math.Cos", nullptr, 1, 1, nullptr},
        {"Math.Cosh", nullptr, 1, 1, nullptr},
        {"Math.Exp", nullptr, 1, 1, nullptr},
        {"Math.Factorial", &M::FactorialAsync, 1, 1, nullptr},
        {"Math.Floor", nullptr, 1, 1, nullptr},
        {"Math.Frac", nullptr, 1, 1, nullptr},
        {"Math.Log", &M::LogAsync, 1, 2, nullptr},
        {"Math.Log10", nullptr, 1, 1, nullptr},
        {"Math.Max", &M::MaxAsync, 1, Any, nullptr},
        {"Math.Min", &M::MinAsync, 1, Any, nullptr},
        {"Math.Mod", &M::ModAsync, 2, 2, nullptr, &M::Mod, &M::ModOf},
        // A power needs both operands: one argument is a count error.
        {"Math.Pow", &M::PowAsync, 2, 2, nullptr, &M::Pow, &M::PowOf},
        {"Math.Round", &M::RoundAsync, 1, 2, nullptr},
        {"Math.Sigma", nullptr, 1, 1, nullptr},
        {"Math.Sign", nullptr, 1, 1, nullptr},
        {"Math.Sin", nullptr, 1, 1, nullptr},
        {"Math.Sinh", nullptr, 1, 1, nullptr},
        {"Math.Sqrt", nullptr, 1, 1, nullptr},
        {"Math.Tan", nullptr, 1, 1, nullptr},
        {"Math.Tanh", nullptr, 1, 1, nullptr},
        {"Math.Truncate", nullptr, 1, 1, nullptr},
    };
    std::map<QString, QvFunctionRecord> table;
    for (const Row& row : rows) {
        const QString key = QString::fromUtf8(row.key);
        const QString name = row.recordName ? QString::fromUtf8(row.recordName) : key;
        NamedFunctionAsync f = row.f;
        M::Formula formula = nullptr;
        if (!f) {
            // The look-up uses the record's name, not the key: the row ACOS finds its formula as
            // Math.Acos. A row with neither a function nor a known formula name stops a debug
            // build at the assert below.
            formula = M::FindFormula(name);
            Q_ASSERT(formula);
            // The formula is captured by value because the variable ends with this pass of the
            // loop, while the function lives as long as the table.
            f = [formula](QvRunContext& c, const QvArgList& a, QvValue& r) {
                return M::FormulaAsync(formula, c, a, r);
            };
        }
        QvFunctionRecord record(name, std::move(f), row.min, row.max);
        record.Number = row.number;
        record.Formula = formula;
        record.Binary = row.binary;
        // The key is the name a program calls; record.Name may differ from it, as for ASC, whose
        // record is named CODE.
        table.emplace(key, std::move(record));
    }
    return table;
}
} // namespace

// A static inside the function, so the table is complete even when another file's static
// initializer asks for it first.
std::map<QString, QvFunctionRecord>& QvFunctionList::FunctionList()
{
    static std::map<QString, QvFunctionRecord> table = BuildTable();
    return table;
}

// The pointer leads into the table itself. Map entries do not move when others are added, so it
// stays valid until its own entry is erased.
const QvFunctionRecord* QvFunctionList::Find(const QString& name)
{
    auto& table = FunctionList();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

// The key here is record.Name, so an added function cannot have a separate alias as the built-in
// rows can.
void QvFunctionList::AddFunction(const QvFunctionRecord& record)
{
    FunctionList().emplace(record.Name, record);
}

QvFunctionList::RunStatus QvFunctionList::RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList,
                                                   QvValue& Retval)
{
    const QvFunctionRecord* record = Find(name);
    if (!record)
        return RunStatus::NotFound;
    return RunRecord(context, name, *record, ArgList, Retval);
}

// Takes the record directly, so a caller that already holds one needs no second look-up by name.
QvFunctionList::RunStatus QvFunctionList::RunRecord(QvRunContext& context, const QString& name,
                                                    const QvFunctionRecord& record, const QvArgList& ArgList,
                                                    QvValue& Retval)
{
    const qsizetype count = ArgList.size();
    // With limits 1 and 2, as for Math.Round, counts 0 and 3 are refused. The message shows the
    // name passed in, not record.Name: ASC with two arguments is reported as ASC, not CODE.
    if (count < record.MinArgs || count > record.MaxArgs) {
        context.WriteLine(QStringLiteral("Error: %1() must be called with %2 to %3 arguments")
                              .arg(name)
                              .arg(record.MinArgs)
                              .arg(record.MaxArgs));
        return RunStatus::WrongArgCount;
    }
    // A record without a function still counts as Success and leaves Retval as the caller set it.
    // The function's own truth result is dropped, so it cannot signal failure through the status.
    if (record.FunctionAsync)
        record.FunctionAsync(context, ArgList, Retval);
    return RunStatus::Success;
}

} // namespace DuDuzod
