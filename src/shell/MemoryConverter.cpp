/*
 * Resolves names that programs use on the Memory object to a value and back. GetIndexType first
 * sorts a name into cell index, refused number or plain text, and GetValue and SetValue both
 * branch on that result, so a name reads from the place it was written to. Plain text is looked up
 * among the calculator's cell names before the roaming container is tried. GetOrDefault and IsSet
 * go through GetValue and so follow the same rules.
 */
#include "shell/MemoryConverter.h"

#include "calculator/SimpleCalculator.h"
#include "duduzod/interpreter/QvRunError.h"
#include "duduzod/values/QvValue.h"
#include "platform/ApplicationData.h"
#include "platform/NumberFormat.h"

namespace Ruvududor {

using DuDuzod::QvValue;
using DuDuzod::QvValuePtr;
using platform::Culture;
using platform::NumberFormat;
using platform::NumberStyles;

MemoryConverter::MemoryConverter()
{
    // Both function objects keep a plain pointer to this converter, and GetFunctions hands out
    // shared copies of them, so they must not be called once the converter is gone.
    functions.insert("GetOrDefault", std::make_shared<GetOrDefault>(this));
    functions.insert("IsSet", std::make_shared<IsSet>(this));
}

platform::ApplicationDataContainer& MemoryConverter::Values() const
{
    return *platform::ApplicationData::Current().RoamingSettings().CreateContainer("Memory");
}

// Writes index only for ValidInteger. With 20 cells, "5" gives cell 5, "20" to "99" count as
// String and live in the container like other names, while "100", "-1" and "2.5" are
// InvalidNumber. Parsing follows the current culture, so what counts as a number can vary with it.
MemoryConverter::IndexType MemoryConverter::GetIndexType(const QString& name, int* index) const
{
    const Culture culture = Culture::Current();
    const auto number = NumberFormat::TryParseDouble(name, culture);
    if (!number)
        return IndexType::String;
    const auto integer = NumberFormat::TryParseInt32(name, NumberStyles::Integer, culture);
    if (integer && double(*integer) == *number && *integer >= 0 && *integer <= 99) {
        if (*integer < SimpleCalculator::NMemory) {
            if (index)
                *index = *integer;
            return IndexType::ValidInteger;
        }
        return IndexType::String;
    }
    return IndexType::InvalidNumber;
}

// The caller must have checked that simpleCalculator is set and that index is in range. Cells hold
// text, so the type is worked out on reading: a cell set to the text "12" comes back as the number
// 12.
QvValuePtr MemoryConverter::CellValue(int index) const
{
    const QString text = simpleCalculator->Memory().at(index);
    if (text.isEmpty())
        return std::make_shared<QvValue>(); // an empty cell holds no value
    const auto number = NumberFormat::TryParseStored(text);
    return number ? std::make_shared<QvValue>(*number) : std::make_shared<QvValue>(text);
}

QvValuePtr MemoryConverter::GetValue(const QString& name)
{
    int index = -1;
    switch (GetIndexType(name, &index)) {
    case IndexType::ValidInteger:
        return simpleCalculator ? CellValue(index) : std::make_shared<QvValue>();
    case IndexType::String: {
        if (simpleCalculator) {
            // A cell name takes precedence over a container entry of the same name, which stays
            // hidden while the cell bears that name.
            const int cell = simpleCalculator->MemoryNameIndex(name);
            if (cell >= 0)
                return CellValue(cell);
        }
        const QVariant stored = Values().Value(name);
        if (!stored.isValid())
            return std::make_shared<QvValue>();
        if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::LongLong)
            return std::make_shared<QvValue>(stored.toDouble());
        return std::make_shared<QvValue>(stored.toString());
    }
    case IndexType::InvalidNumber:
        break;
    }
    return std::make_shared<QvValue>();
}

void MemoryConverter::SetValue(const QString& name, const QvValue& value)
{
    int index = -1;
    // Values of any type other than IsDouble are written through AsString.
    const bool isNumber = value.CurrentType() == QvValue::ValueType::IsDouble;
    switch (GetIndexType(name, &index)) {
    case IndexType::ValidInteger:
        // A text is kept as the text, as it is under the cell's name.
        if (simpleCalculator && isNumber)
            simpleCalculator->MemorySet(index, value.AsDouble());
        else if (simpleCalculator)
            simpleCalculator->MemorySet(index, value.AsString());
        return;
    case IndexType::String: {
        const int cell = simpleCalculator ? simpleCalculator->MemoryNameIndex(name) : -1;
        if (cell >= 0) {
            if (isNumber)
                simpleCalculator->MemorySet(cell, value.AsDouble());
            else
                simpleCalculator->MemorySet(cell, value.AsString());
            return;
        }
        if (isNumber)
            Values().SetNumber(name, value.AsDouble());
        else
            Values().SetText(name, value.AsString());
        return;
    }
    case IndexType::InvalidNumber:
        // The write is dropped without an error, matching GetValue, which gives no value for such
        // names.
        return;
    }
}

QStringList MemoryConverter::GetNames()
{
    return simpleCalculator ? simpleCalculator->MemoryNames().Items() : QStringList();
}

DuDuzod::RunStatus MemoryConverter::RunAsync(DuDuzod::QvRunContext&, const QString& name, const DuDuzod::QvArgList&,
                                             QvValue& Retval)
{
    if (name == "ToString") {
        Retval = QvValue(QString("Object ") + "Memory");
        return DuDuzod::RunStatus::OK;
    }
    QvValue::MakeNoSuchMethod(Retval, this, name, QvValue::NO_SUCH_METHOD);
    return DuDuzod::RunStatus::ErrorContinue;
}

namespace {
QString NameArgument(DuDuzod::QvRunContext& context, const DuDuzod::QvArgList& argList, int needed,
                     const char* function)
{
    // Checks the count but only the first argument for null; callers check later ones themselves.
    if (argList.size() < needed || !argList[0])
        throw DuDuzod::QvRunError(QString("Memory.%1 needs %2 argument(s)").arg(function).arg(needed));
    return argList[0]->EvalAsync(context).AsString();
}
} // namespace

QvValue GetOrDefault::EvalAsync(DuDuzod::QvRunContext& context, const DuDuzod::QvArgList& argList)
{
    // Asks for one argument only, since the default matters just when the name has no value; a
    // call without it fails only in that case.
    const QString name = NameArgument(context, argList, 1, "GetOrDefault");
    const QvValuePtr v = Parent->GetValue(name);
    if (v->CurrentType() != QvValue::ValueType::IsNoValue)
        return *v;
    if (argList.size() < 2 || !argList[1])
        throw DuDuzod::QvRunError("Memory.GetOrDefault needs 2 argument(s)");
    return argList[1]->EvalAsync(context);
}

QvValue IsSet::EvalAsync(DuDuzod::QvRunContext& context, const DuDuzod::QvArgList& argList)
{
    const QString name = NameArgument(context, argList, 1, "IsSet");
    // An empty cell and a refused number such as "100" both give 0.
    return QvValue(Parent->GetValue(name)->CurrentType() != QvValue::ValueType::IsNoValue ? 1.0 : 0.0);
}

} // namespace Ruvududor
