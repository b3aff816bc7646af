/*
 * Implements the value that programs compute with: a kind tag decides which of the number, text
 * and object fields counts. Reads convert from that kind and cache the result in the mutable
 * fields, so even const reads write to the value. Setters change the kind, but the number and text
 * setters leave an object value alone, and CopyFrom inherits that because it goes through them.
 * The value also answers as an object itself, giving its kind and error state as named properties.
 */
#include "duduzod/values/QvValue.h"

#include "duduzod/values/QvValueList.h"
#include "platform/NumberFormat.h"

#include <QVariantList>

namespace DuDuzod {

using Ruvududor::platform::Culture;
using Ruvududor::platform::NumberFormat;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

// The text is empty rather than null, because a null text means unset when an error is read.
QvValue::QvValue() : StringValue(QStringLiteral("")) {}

QvValue::QvValue(double value) : DoubleValue(value), currentType(ValueType::IsDouble) {}

QvValue::QvValue(int value) : QvValue(double(value)) {}

QvValue::QvValue(const QString& value)
    : StringValue(value.isNull() ? QStringLiteral("") : value), currentType(ValueType::IsString)
{}

QvValue::QvValue(const char* value) : QvValue(QString::fromUtf8(value)) {}

QvValue::QvValue(IObjectValuePtr value) : ObjectValue(std::move(value)), currentType(ValueType::IsObject) {}

QvValue::QvValue(bool value) : DoubleValue(value ? 1.0 : 0.0), currentType(ValueType::IsDouble) {}

QString QvValue::DoubleToText(double value)
{
    return NumberFormat::Format(value, u"G15", Culture::Current());
}

// Text that does not parse gives NaN, not an error value. Parsing uses the same current culture as
// DoubleToText, so the two must change together.
double QvValue::TextToDouble(const QString& text)
{
    auto parsed = NumberFormat::TryParseDouble(text, Culture::Current());
    return parsed ? *parsed : kNaN;
}

// Reached from AsDouble for every kind but a number. An error answers with its code, so callers
// that must tell errors from numbers have to look at the kind.
double QvValue::AsDoubleOther() const
{
    switch (currentType) {
    case ValueType::IsNoValue:
        DoubleValue = kNaN; // a code kept by MakeSpecialNoValue goes on the first read
        return DoubleValue;
    case ValueType::IsDouble:
    case ValueType::IsError:
        return DoubleValue;
    case ValueType::IsString:
        DoubleValue = TextToDouble(StringValue);
        return DoubleValue;
    case ValueType::IsObject:
        // An object that is no date leaves DoubleValue as it stands, which is NaN for a value
        // constructed from an object.
        if (auto* date = dynamic_cast<IRTLDateTime*>(ObjectValue.get()))
            DoubleValue = date->GetCurrentTotalSeconds();
        return DoubleValue;
    }
    return DoubleValue;
}

QString QvValue::AsString() const
{
    switch (currentType) {
    case ValueType::IsNoValue:
        StringValue = QStringLiteral("(not set)");
        break;
    case ValueType::IsDouble:
        StringValue = DoubleToText(DoubleValue);
        break;
    case ValueType::IsString:
        break;
    case ValueType::IsObject:
        StringValue = ObjectValue ? ObjectValue->ToString() : QStringLiteral("");
        break;
    case ValueType::IsError:
        // The message is built on the first read of an error set with a null text and kept from
        // then on. An empty but non-null message is left empty.
        if (StringValue.isNull())
            StringValue = NumberFormat::FormatComposite(u"Error code: {0}", {QVariant(DoubleValue)});
        break;
    }
    return StringValue.isNull() ? QStringLiteral("") : StringValue;
}

void QvValue::SetAsString(const QString& value)
{
    if (currentType == ValueType::IsObject)
        return;
    StringValue = value.isNull() ? QStringLiteral("") : value;
    currentType = ValueType::IsString;
}

// Replaces whatever the value held, another object included, unlike the number and text setters.
// The cached number and text are not cleared.
void QvValue::SetAsObject(IObjectValuePtr value)
{
    ObjectValue = std::move(value);
    currentType = ValueType::IsObject;
}

qint32 QvValue::AsInt() const
{
    // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2. NaN, and so a text that is no number,
    // gives -2147483648, which a lower bound of 1 refuses as an index.
    return ToInt32(AsDouble());
}

bool QvValue::IsArray() const
{
    return currentType == ValueType::IsObject && ObjectValue && ObjectValue->AsValueList() != nullptr;
}

std::shared_ptr<QvValueList> QvValue::AsArray() const
{
    if (currentType != ValueType::IsObject || !ObjectValue)
        return nullptr;
    QvValueList* list = ObjectValue->AsValueList();
    // The returned pointer shares ownership with ObjectValue while pointing at the list, so the
    // list stays alive even if this value is changed meanwhile.
    return list ? std::shared_ptr<QvValueList>(ObjectValue, list) : nullptr;
}

bool QvValue::AsDoubleToBoolean() const
{
    const double d = AsDouble();
    // NaN counts as true, so an unset value or a text that is no number is true as well.
    return std::isnan(d) || d != 0.0;
}

// Lets go of the object, after which SetAsDouble and SetAsString work on this value again.
void QvValue::SetNoValue()
{
    currentType = ValueType::IsNoValue;
    DoubleValue = kNaN;
    ObjectValue.reset();
}

void QvValue::SetError(double code, const QString& error)
{
    currentType = ValueType::IsError;
    DoubleValue = code;
    StringValue = error;
}

// Unlike assignment, which copies all four fields, this goes through the setters: a number or text
// copied onto an object value changes nothing, while no value or another object replaces it. A
// code from MakeSpecialNoValue is lost here, as SetNoValue writes NaN.
void QvValue::CopyFrom(const QvValue& source)
{
    if (&source == this)
        return;
    switch (source.currentType) {
    case ValueType::IsNoValue:
        SetNoValue();
        break;
    case ValueType::IsDouble:
        SetAsDouble(source.AsDouble());
        break;
    case ValueType::IsString:
        SetAsString(source.AsString());
        break;
    case ValueType::IsObject:
        SetAsObject(source.ObjectValue);
        break;
    case ValueType::IsError:
        // Errors are not copied: a copy of an error reads as what it held before.
        break;
    }
}

// Returns a new error value, whereas MakeNoSuchMethod fills the caller's Retval. A null obj only
// leaves the type name blank in the message.
QvValuePtr QvValue::MakeNoSuchProperty(const IObjectValue* obj, const QString& propertyName, double code)
{
    const QString name = obj ? obj->PreferredName() : QString();
    return std::make_shared<QvValue>(
        MakeError(code, QStringLiteral("Object type ") + name + QStringLiteral(" has no property ") + propertyName));
}

QvValue& QvValue::MakeNoSuchMethod(QvValue& Retval, const IObjectValue* obj, const QString& methodName, double code)
{
    const QString name = obj ? obj->PreferredName() : QString();
    Retval.SetError(code, QStringLiteral("Object type ") + name + QStringLiteral(" has no method ") + methodName);
    return Retval;
}

QvValue QvValue::MakeError(double code, const QString& error)
{
    QvValue value;
    value.SetError(code, error);
    return value;
}

QvValue QvValue::MakeSpecialNoValue(double code)
{
    QvValue value;
    // The kind stays no value, so the code can be read only from DoubleValue directly, before
    // AsDouble overwrites it with NaN. The list's StoreCell looks for such a code and keeps the
    // whole value when it finds one.
    value.DoubleValue = code;
    return value;
}

// Starts from no value, so copying an error gives no value rather than the error. Duplicate
// behaves the same way.
QvValue QvValue::MakeFrom(const QvValue& source)
{
    QvValue value;
    value.CopyFrom(source);
    return value;
}

QvValue QvValue::Duplicate() const
{
    return MakeFrom(*this);
}

QString QvValue::ReplaceNewline(const QString& str)
{
    // Works on a copy and knows no escape for the backslash itself: two backslashes and an n
    // become one backslash and a line feed.
    QString result = str;
    result.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    result.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    return result;
}

QString QvValue::PreferredName() const
{
    return QStringLiteral("variable");
}

QvValuePtr QvValue::GetValue(const QString& name)
{
    const bool isError = currentType == ValueType::IsError;
    if (name == u"ErrorCode")
        return std::make_shared<QvValue>(isError ? AsDouble() : 0.0);
    if (name == u"ErrorString")
        return std::make_shared<QvValue>(isError ? AsString() : QStringLiteral("No error"));
    if (name == u"IsError")
        return std::make_shared<QvValue>(isError);
    // True only for a number that is NaN; an unset value or an unreadable text answers 0 although
    // AsDouble gives NaN for it.
    if (name == u"IsNaN")
        return std::make_shared<QvValue>(currentType == ValueType::IsDouble && std::isnan(DoubleValue));
    if (name == u"IsNumber")
        return std::make_shared<QvValue>(currentType == ValueType::IsDouble);
    if (name == u"IsObject")
        return std::make_shared<QvValue>(currentType == ValueType::IsObject);
    if (name == u"IsString")
        return std::make_shared<QvValue>(currentType == ValueType::IsString);
    if (name == u"Type") {
        QString type;
        switch (currentType) {
        case ValueType::IsNoValue:
            type = QStringLiteral("NOTHING");
            break;
        case ValueType::IsDouble:
            type = QStringLiteral("NUMBER");
            break;
        case ValueType::IsString:
            type = QStringLiteral("STRING");
            break;
        case ValueType::IsObject:
            type = QStringLiteral("OBJECT");
            break;
        case ValueType::IsError:
            type = QStringLiteral("ERROR");
            break;
        default:
            type = QStringLiteral("VARIABLE");
            break;
        }
        return std::make_shared<QvValue>(type);
    }
    return MakeNoSuchProperty(this, name, NO_SUCH_PROPERTY);
}

void QvValue::SetValue(const QString&, const QvValue&) {}

QStringList QvValue::GetNames()
{
    // These are the names GetValue answers, so a property added there belongs here too.
    return {QStringLiteral("ErrorCode"), QStringLiteral("ErrorString"), QStringLiteral("IsError"),
            QStringLiteral("IsNaN"),     QStringLiteral("IsNumber"),    QStringLiteral("IsObject"),
            QStringLiteral("IsString"),  QStringLiteral("Type")};
}

RunStatus QvValue::RunAsync(QvRunContext&, const QString&, const QvArgList&, QvValue&)
{
    return RunStatus::OK;
}

} // namespace DuDuzod
