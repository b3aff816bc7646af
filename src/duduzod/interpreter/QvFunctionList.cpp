#include "duduzod/interpreter/QvFunctionList.h"

#include "duduzod/interpreter/DuDuzodMathFunctions.h"
#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/values/QvValue.h"

namespace DuDuzod {

namespace {
using M = DuDuzodMathFunctions;
using S = DuDuzodStringFunctions;
constexpr int Any = QvFunctionRecord::NoLimit;

std::map<QString, QvFunctionRecord> BuildTable()
{
    struct Row {
        const char* key;
        bool (*f)(QvRunContext&, const QvArgList&, QvValue&);
        int min;
        int max;
        const char* recordName;
    };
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
        {"ACOS", &M::AcosAsync, 1, 1, "Math.Acos"},
        {"ASIN", &M::AsinAsync, 1, 1, "Math.Asin"},
        {"ATAN", &M::AtanAsync, 1, 1, "Math.Atan"},
        {"ATAN2", &M::Atan2Async, 2, 2, "Math.Atan2"},
        {"Math.BitAnd", &M::BitAndAsync, 2, 2, nullptr},
        {"Math.BitNot", &M::BitNotAsync, 1, 1, nullptr},
        {"Math.BitOr", &M::BitOrAsync, 2, 2, nullptr},
        {"Math.BitXor", &M::BitXorAsync, 2, 2, nullptr},
        {"Math.DtoR", &M::DtoRAsync, 1, 1, nullptr},
        {"Math.DMStoR", &M::DMStoRAsync, 1, 3, nullptr},
        {"Math.Fft", &M::FftAsync, 1, 1, nullptr},
        {"Math.InverseFft", &M::InverseFftAsync, 1, 1, nullptr},
        {"Math.IsNaN", &M::IsNaNAsync, 1, 1, "Math.IsNan"},
        {"Math.Log2", &M::Log2Async, 1, 1, nullptr},
        {"Math.RtoD", &M::RtoDAsync, 1, 1, nullptr},
        {"Math.Abs", &M::AbsAsync, 1, 1, nullptr},
        {"Math.Acos", &M::AcosAsync, 1, 1, nullptr},
        {"Math.Asin", &M::AsinAsync, 1, 1, nullptr},
        {"Math.Atan", &M::AtanAsync, 1, 1, nullptr},
        {"Math.Atan2", &M::Atan2Async, 2, 2, nullptr},
        {"Math.Ceiling", &M::CeilingAsync, 1, 1, nullptr},
        {"Math.Cos", &M::CosAsync, 1, 1, nullptr},
        {"Math.Cosh", &M::CoshAsync, 1, 1, nullptr},
        {"Math.Exp", &M::ExpAsync, 1, 1, nullptr},
        {"Math.Factorial", &M::FactorialAsync, 1, 1, nullptr},
        {"Math.Floor", &M::FloorAsync, 1, 1, nullptr},
        {"Math.Frac", &M::FracAsync, 1, 1, nullptr},
        {"Math.Log", &M::LogAsync, 1, 2, nullptr},
        {"Math.Log10", &M::Log10Async, 1, 1, nullptr},
        {"Math.Max", &M::MaxAsync, 1, Any, nullptr},
        {"Math.Min", &M::MinAsync, 1, Any, nullptr},
        {"Math.Mod", &M::ModAsync, 2, 2, nullptr},
        // A power needs both operands: one argument is a count error.
        {"Math.Pow", &M::PowAsync, 2, 2, nullptr},
        {"Math.Round", &M::RoundAsync, 1, 2, nullptr},
        {"Math.Sigma", &M::SigmaAsync, 1, 1, nullptr},
        {"Math.Sign", &M::SignAsync, 1, 1, nullptr},
        {"Math.Sin", &M::SinAsync, 1, 1, nullptr},
        {"Math.Sinh", &M::SinhAsync, 1, 1, nullptr},
        {"Math.Sqrt", &M::SqrtAsync, 1, 1, nullptr},
        {"Math.Tan", &M::TanAsync, 1, 1, nullptr},
        {"Math.Tanh", &M::TanhAsync, 1, 1, nullptr},
        {"Math.Truncate", &M::TruncateAsync, 1, 1, nullptr},
    };
    std::map<QString, QvFunctionRecord> table;
    for (const Row& row : rows) {
        const QString key = QString::fromUtf8(row.key);
        const QString name = row.recordName ? QString::fromUtf8(row.recordName) : key;
        table.emplace(key, QvFunctionRecord(name, row.f, row.min, row.max));
    }
    return table;
}
} // namespace

std::map<QString, QvFunctionRecord>& QvFunctionList::FunctionList()
{
    static std::map<QString, QvFunctionRecord> table = BuildTable();
    return table;
}

const QvFunctionRecord* QvFunctionList::Find(const QString& name)
{
    auto& table = FunctionList();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

void QvFunctionList::AddFunction(const QvFunctionRecord& record) { FunctionList().emplace(record.Name, record); }

QvFunctionList::RunStatus QvFunctionList::RunAsync(QvRunContext& context, const QString& name,
                                                   const QvArgList& ArgList, QvValue& Retval)
{
    const QvFunctionRecord* record = Find(name);
    if (!record)
        return RunStatus::NotFound;
    return RunRecord(context, name, *record, ArgList, Retval);
}

QvFunctionList::RunStatus QvFunctionList::RunRecord(QvRunContext& context, const QString& name,
                                                    const QvFunctionRecord& record, const QvArgList& ArgList,
                                                    QvValue& Retval)
{
    const qsizetype count = ArgList.size();
    if (count < record.MinArgs || count > record.MaxArgs) {
        context.WriteLine(QStringLiteral("Error: %1() must be called with %2 to %3 arguments")
                              .arg(name)
                              .arg(record.MinArgs)
                              .arg(record.MaxArgs));
        return RunStatus::WrongArgCount;
    }
    if (record.FunctionAsync)
        record.FunctionAsync(context, ArgList, Retval);
    return RunStatus::Success;
}

} // namespace DuDuzod
