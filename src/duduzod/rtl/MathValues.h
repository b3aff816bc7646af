#pragma once
// The run-time objects "Math" (constants) and "String" (colour, CSV and
// JSON escaping and parsing, position search, replacement and case), and
// the JSON bridge between JSON text and the language's lists.
#include "duduzod/rtl/RtlObject.h"

#include <memory>

namespace DuDuzod {

class QvValueList;

class MathValues : public RtlObject {
public:
    MathValues();
};

class RTLString : public RtlObject {
public:
    RTLString();

private:
    RunStatus Escape(QvRunContext& context, const QvArgList& args, QvValue& Retval);
    RunStatus Parse(QvRunContext& context, const QvArgList& args, QvValue& Retval);
};

class StringUtils {
public:
    // None when the text is no JSON (RFC 8259, nesting at most 512 deep); then errorPlace, when given,
    // gets the character (counted from 1) where reading stopped.
    static std::shared_ptr<QvValueList> ParseJson(const QString& data, qsizetype* errorPlace = nullptr);
    // The text as a JSON string literal.
    static QString EncodeJson(const QString& data);
};

} // namespace DuDuzod
