#pragma once

#include "duduzod/core/IExpression.h"
#include "duduzod/interpreter/QvFunctionList.h"

#include <QString>

namespace DuDuzod {

class QvValue;
class QvRunContext;

// An object whose methods are records of a function table: a name that is
// not in the table answers NotFound, a wrong argument count WrongArgCount.
class IQvObject {
public:
    virtual ~IQvObject() = default;
    virtual QvFunctionList::RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList,
                                               QvValue& Retval) = 0;
};

} // namespace DuDuzod
