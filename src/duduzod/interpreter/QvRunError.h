#pragma once

#include <QString>
#include <new>
#include <stdexcept>

namespace DuDuzod {

// A failure inside a statement or built-in that ends the statement; the run
// loop catches it and reports its text.
class QvRunError : public std::runtime_error {
public:
    explicit QvRunError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Unwinds the statements that wait for a FUNCTION call whose body failed:
// the failure was reported where it happened, and the run ends.
class QvRunEnded : public QvRunError {
public:
    explicit QvRunEnded(const QString& message) : QvRunError(message) {}
};

// The text of a caught failure.
inline QString FailureMessage(const std::exception& e)
{
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("there is not enough memory");
    return QString::fromUtf8(e.what());
}

// Limits that keep one statement from taking all the memory of the machine.
constexpr qint64 MaxTextLength = 100000000;   // characters of one text
constexpr qint64 MaxArrayElements = 10000000; // entries DIM makes at once
constexpr qsizetype MaxGosubDepth = 100000;   // GOSUBs not yet returned

} // namespace DuDuzod
