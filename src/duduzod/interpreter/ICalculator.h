#pragma once

#include <QString>

namespace DuDuzod {

// The calculator as a program sees it.
class ICalculator {
public:
    virtual ~ICalculator() = default;
    virtual double NumericValue() const = 0;
    virtual void SetNumericValue(double value) = 0;
    virtual QString MessageValue() const = 0;
    virtual void SetMessageValue(const QString& value) = 0;
    // The message a program set during the run; emptied at the run's set-up.
    virtual QString ChangedMessageValue() const = 0;
    virtual void SetChangedMessageValue(const QString& value) = 0;
};

} // namespace DuDuzod
