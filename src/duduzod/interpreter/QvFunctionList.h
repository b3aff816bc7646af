#pragma once

#include "duduzod/core/IExpression.h"

#include <QString>
#include <functional>
#include <map>

namespace DuDuzod {

class QvRunContext;

// A built-in: evaluates the arguments it needs and leaves its result in
// Retval. The truth result is not used.
using NamedFunctionAsync = std::function<bool(QvRunContext& context, const QvArgList& ArgList, QvValue& Retval)>;

class QvFunctionRecord {
public:
    static constexpr int NoLimit = 2147483647;

    QvFunctionRecord() = default;
    QvFunctionRecord(const QString& name, NamedFunctionAsync f, int minArgs, int maxArgs)
        : Name(name), FunctionAsync(std::move(f)), MinArgs(minArgs), MaxArgs(maxArgs)
    {}

    QString Name;
    NamedFunctionAsync FunctionAsync;
    int MinArgs = 0;
    int MaxArgs = 0;
    // For a built-in that always gives a plain number: the same number
    // without a value made for it (argument count already checked), as a
    // function of the arguments or a formula of the first one.
    double (*Number)(QvRunContext& context, const QvArgList& ArgList) = nullptr;
    double (*Formula)(double) = nullptr;
    // The same number of a built-in of exactly two numbers, from their values.
    double (*Binary)(double, double) = nullptr;
};

// The table of built-in functions a program calls by name.
class QvFunctionList {
public:
    enum class RunStatus { NotFound = 0, Success = 1, WrongArgCount = 2 };

    // Filled on first use; names are matched exactly.
    static std::map<QString, QvFunctionRecord>& FunctionList();
    static const QvFunctionRecord* Find(const QString& name);
    // Adds under the record's name; a name already present is left as it was.
    static void AddFunction(const QvFunctionRecord& record);

    // Runs name with the unevaluated arguments; a wrong count writes the
    // "Error: ...() must be called with ..." line and runs nothing.
    static RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval);
    static RunStatus RunRecord(QvRunContext& context, const QString& name, const QvFunctionRecord& record,
                               const QvArgList& ArgList, QvValue& Retval);
};

} // namespace DuDuzod
