#pragma once

#include "duduzod/values/IObjectValue.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <limits>
#include <memory>

namespace DuDuzod {

class QvValueList;

// Every datum a program touches. One of five kinds; converts itself to a
// number, a text, an integer or a truth value on demand. Reading AsDouble or
// AsString caches into DoubleValue / StringValue without changing the kind.
class QvValue : public IObjectValue {
public:
    enum class ValueType : qint32 { IsNoValue = 0, IsDouble = 1, IsString = 2, IsObject = 3, IsError = 4 };

    static constexpr qint32 NO_SUCH_PROPERTY = 999413;
    static constexpr qint32 NO_SUCH_METHOD = 999419;

    QvValue();                               // nothing, text "", NaN
    explicit QvValue(double value);          // number
    explicit QvValue(int value);             // number
    explicit QvValue(const QString& value);  // text
    explicit QvValue(const char* value);     // text
    explicit QvValue(IObjectValuePtr value); // object
    explicit QvValue(bool value);            // number 1 or 0
    QvValue(const QvValue& src) = default;   // all four fields, errors included
    QvValue& operator=(const QvValue& src) = default;
    ~QvValue() override = default;

    ValueType CurrentType() const { return currentType; }

    // The number; for an error, the error code.
    mutable double DoubleValue = std::numeric_limits<double>::quiet_NaN();
    // The text; for an error, the message (a null text means "unset").
    mutable QString StringValue;
    IObjectValuePtr ObjectValue;

    double AsDouble() const
    {
        if (currentType == ValueType::IsDouble) [[likely]]
            return DoubleValue;
        return AsDoubleOther();
    }
    void SetAsDouble(double value) // ignored on an object value
    {
        if (currentType == ValueType::IsObject)
            return;
        DoubleValue = value;
        currentType = ValueType::IsDouble;
    }
    QString AsString() const;
    void SetAsString(const QString& value);  // ignored on an object value
    void SetAsObject(IObjectValuePtr value); // always succeeds
    qint32 AsInt() const;                    // truncates; NaN gives 0, out of range saturates
    bool IsArray() const;
    std::shared_ptr<QvValueList> AsArray() const;
    bool AsDoubleToBoolean() const; // true unless the number is 0 (NaN is true)

    void SetNoValue();
    void SetError(double code, const QString& error);
    void CopyFrom(const QvValue& source); // an error source copies nothing

    // Number <-> text in the user's culture, as values read and write them.
    static QString DoubleToText(double value);
    static double TextToDouble(const QString& text);
    // Double to 32-bit integer: truncation, NaN 0, saturating.
    static qint32 ToInt32(double value)
    {
        // NaN and numbers outside the 32-bit range have no integer: they all
        // read as the smallest one, so a count or index made from them is
        // refused. Inside it the conversion cuts the fraction off.
        if (value > -2147483649.0 && value < 2147483648.0)
            return static_cast<qint32>(value);
        return -2147483647 - 1;
    }

    static QvValuePtr MakeNoSuchProperty(const IObjectValue* obj, const QString& propertyName, double code);
    static QvValue& MakeNoSuchMethod(QvValue& Retval, const IObjectValue* obj, const QString& methodName, double code);
    static QvValue MakeError(double code, const QString& error);
    static QvValue MakeSpecialNoValue(double code);
    static QvValue MakeFrom(const QvValue& source);
    QvValue Duplicate() const;
    // Backslash-n becomes a line feed, then backslash-r a carriage return.
    static QString ReplaceNewline(const QString& str);

    // A plain value as an object (preferred name "variable").
    QString PreferredName() const override;
    QvValuePtr GetValue(const QString& name) override;
    void SetValue(const QString& name1, const QvValue& value) override;
    QStringList GetNames() override;
    void InitializeForRun() override {}
    void RunComplete() override {}
    RunStatus RunAsync(QvRunContext& context, const QString& name, const QvArgList& ArgList, QvValue& Retval) override;
    void Dispose() override {}
    QString ToString() override { return AsString(); }

private:
    double AsDoubleOther() const;
    ValueType currentType = ValueType::IsNoValue;
};

} // namespace DuDuzod
