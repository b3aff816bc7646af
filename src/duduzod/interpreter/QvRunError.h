#pragma once

#include <QString>
#include <stdexcept>

namespace DuDuzod {

// A failure inside a statement or built-in that ends the statement; the run
// loop catches it and reports its text.
class QvRunError : public std::runtime_error {
public:
    explicit QvRunError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The text of a caught failure.
inline QString FailureMessage(const std::exception& e) { return QString::fromUtf8(e.what()); }

} // namespace DuDuzod
