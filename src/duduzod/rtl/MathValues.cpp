/*
 * Turns JSON text into the language's lists and back, and offers this to scripts with constants
 * and string helpers. Parsing goes in two steps: a recursive reader builds a tree of nodes, and
 * only when the whole text has been accepted is that tree converted to lists, so a failed parse
 * leaves no half-built list. Writing goes straight from the values to text. The script methods
 * check their argument count first, then put the answer or an error into the result value and tell
 * by their status whether the run goes on.
 */
#include "duduzod/rtl/MathValues.h"

#include "duduzod/interpreter/DuDuzodMathFunctions.h"
#include "duduzod/rtl/RTLCsvRfc4180.h"
#include "duduzod/rtl/RTLDateTime.h"
#include "duduzod/values/QvObjectUtilities.h"
#include "duduzod/values/QvValueList.h"
#include "platform/NumberFormat.h"

#include <cmath>
#include <limits>

namespace DuDuzod {

using Ruvududor::platform::Culture;
using Ruvududor::platform::NumberFormat;

namespace {

// A JSON document as read, members in document order.
struct JsonNode {
    enum class Kind { Null, Boolean, Number, String, Array, Object } kind = Kind::Null;
    // Holds 1 or 0 for a Boolean, as well as the value of a Number.
    double number = 0;
    QString text;
    QList<JsonNode> items;
    QList<std::pair<QString, JsonNode>> members;
};

// A strict reader after RFC 8259; any value may stand at the top.
class JsonReader {
public:
    explicit JsonReader(QStringView text) : s(text) {}

    // Succeeds only when one value, with blanks around it, uses up the whole text. For "01" the
    // number ends after the 0, the 1 is left over, and the place is 2. The position is not reset,
    // so a reader serves for one text.
    bool Read(JsonNode& node)
    {
        SkipBlanks();
        if (!Value(node, 0))
            return false;
        SkipBlanks();
        return i == s.size();
    }
    // Where reading stopped: the first character that does not fit, counted from 1.
    qsizetype Place() const { return i + 1; }

private:
    // The outermost array or object counts as depth 1, so 512 levels are accepted and the 513th
    // fails at its opening bracket. Conversion recurses over the same tree and relies on this
    // bound too.
    static constexpr int MaxDepth = 512;

    void SkipBlanks()
    {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r'))
            ++i;
    }
    // Moves on only when the whole word matches, so a misspelt word is reported at its first
    // letter. What follows the word is not looked at: in "truex" the caller meets the x and fails
    // there.
    bool Literal(QLatin1String word)
    {
        if (s.mid(i).startsWith(word)) {
            i += word.size();
            return true;
        }
        return false;
    }

    // Chooses the kind from the first character alone and expects blanks to be skipped already.
    // The depth grows only on entering an array or object, not for plain values.
    bool Value(JsonNode& node, int depth)
    {
        if (i >= s.size())
            return false;
        const QChar c = s[i];
        if (c == u'{')
            return Object(node, depth + 1);
        if (c == u'[')
            return Array(node, depth + 1);
        if (c == u'"') {
            node.kind = JsonNode::Kind::String;
            return String(node.text);
        }
        if (c == u't' || c == u'f') {
            node.kind = JsonNode::Kind::Boolean;
            node.number = c == u't' ? 1 : 0;
            return Literal(QLatin1String("true")) || Literal(QLatin1String("false"));
        }
        if (c == u'n') {
            node.kind = JsonNode::Kind::Null;
            return Literal(QLatin1String("null"));
        }
        // Whatever starts no other kind ends up here, and Number refuses it unless it begins with
        // a minus or a digit. This is also how a stray ] after a comma in an array is turned down.
        return Number(node);
    }

    bool Object(JsonNode& node, int depth)
    {
        if (depth > MaxDepth)
            return false;
        node.kind = JsonNode::Kind::Object;
        ++i; // {
        SkipBlanks();
        if (i < s.size() && s[i] == u'}') {
            ++i;
            return true;
        }
        while (true) {
            SkipBlanks();
            QString name;
            if (i >= s.size() || s[i] != u'"' || !String(name))
                return false;
            SkipBlanks();
            if (i >= s.size() || s[i] != u':')
                return false;
            ++i;
            SkipBlanks();
            JsonNode value;
            if (!Value(value, depth))
                return false;
            node.members.append({name, std::move(value)});
            SkipBlanks();
            // After a comma the loop demands another quoted name, so a trailing comma as in
            // {"a":1,} fails at the closing brace.
            if (i < s.size() && s[i] == u',') {
                ++i;
                continue;
            }
            if (i < s.size() && s[i] == u'}') {
                ++i;
                return true;
            }
            return false;
        }
    }

    bool Array(JsonNode& node, int depth)
    {
        if (depth > MaxDepth)
            return false;
        node.kind = JsonNode::Kind::Array;
        ++i; // [
        SkipBlanks();
        if (i < s.size() && s[i] == u']') {
            ++i;
            return true;
        }
        while (true) {
            SkipBlanks();
            JsonNode item;
            if (!Value(item, depth))
                return false;
            node.items.append(std::move(item));
            SkipBlanks();
            if (i < s.size() && s[i] == u',') {
                ++i;
                continue;
            }
            if (i < s.size() && s[i] == u']') {
                ++i;
                return true;
            }
            return false;
        }
    }

    static int HexDigit(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    }

    // Expects to stand on the opening quote, which the callers have checked. Since each character
    // is stepped over before it is judged, the failures on a bad character step back, so that
    // Place names the offender and not its successor.
    bool String(QString& out)
    {
        ++i; // opening quote
        out.clear();
        while (i < s.size()) {
            const QChar c = s[i++];
            if (c == u'"')
                return true;
            if (c.unicode() < 0x20) {
                --i; // the place is the character itself
                return false;
            }
            if (c != u'\\') {
                out.append(c);
                continue;
            }
            if (i >= s.size())
                return false;
            const QChar e = s[i++];
            switch (e.unicode()) {
            case '"':
                out.append(u'"');
                break;
            case '\\':
                out.append(u'\\');
                break;
            case '/':
                out.append(u'/');
                break;
            case 'b':
                out.append(u'\b');
                break;
            case 'f':
                out.append(u'\f');
                break;
            case 'n':
                out.append(u'\n');
                break;
            case 'r':
                out.append(u'\r');
                break;
            case 't':
                out.append(u'\t');
                break;
            case 'u': {
                // exactly four hex digits: no sign, blank or 0x prefix
                ushort unit = 0;
                for (int k = 0; k < 4; ++k, ++i) {
                    const int digit = i < s.size() ? HexDigit(s[i]) : -1;
                    if (digit < 0)
                        return false;
                    // Each digit shifts the earlier ones up by four bits: 00e9 goes 0, 0, 14, then
                    // 14 * 16 + 9 = 233.
                    unit = ushort(unit * 16 + digit);
                }
                // Appends one UTF-16 unit as it is. A character beyond the 16-bit range comes as
                // two escapes in a row, and the two units form the pair in the string without
                // further work here.
                out.append(QChar(unit));
                break;
            }
            default:
                --i;
                return false;
            }
        }
        return false;
    }

    bool Number(JsonNode& node)
    {
        const qsizetype start = i;
        auto digits = [this] {
            const qsizetype from = i;
            while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
                ++i;
            return i > from;
        };
        if (i < s.size() && s[i] == u'-')
            ++i;
        // A leading zero stands alone: digits after it are not taken, so the caller finds them
        // left over and rejects the text.
        if (i < s.size() && s[i] == u'0')
            ++i;
        else if (!digits())
            return false;
        if (i < s.size() && s[i] == u'.') {
            ++i;
            if (!digits())
                return false;
        }
        if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
            ++i;
            if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
                ++i;
            if (!digits())
                return false;
        }
        bool ok = false;
        node.kind = JsonNode::Kind::Number;
        node.number = s.mid(start, i - start).toDouble(&ok);
        if (!ok) {
            // The syntax was checked above, so only the range failed: too small a number is a zero,
            // too large one an infinity, each with the number's sign.
            const bool negative = s[start] == u'-';
            // Thus 1e400 becomes infinity and -1e-400 becomes negative zero, and neither makes the
            // document invalid.
            const double magnitude = std::isinf(node.number) ? std::numeric_limits<double>::infinity() : 0.0;
            node.number = negative ? -magnitude : magnitude;
        }
        return true;
    }

    QStringView s;
    qsizetype i = 0;
};

// Declared ahead because the two conversions call each other: a list converts its entries, and an
// entry that is an array or object becomes a list.
std::shared_ptr<QvValueList> JsonValueToValueList(const JsonNode& value);

// The reader's depth limit bounds the recursion through nested arrays and objects.
QvValuePtr JsonValueToValue(const JsonNode& value)
{
    switch (value.kind) {
    case JsonNode::Kind::Number:
        return std::make_shared<QvValue>(value.number);
    case JsonNode::Kind::String:
        return std::make_shared<QvValue>(value.text);
    // Booleans become the numbers 1 and 0. The difference is gone from here on, so a true that is
    // read and written again comes out as 1.
    case JsonNode::Kind::Boolean:
        return std::make_shared<QvValue>(value.number);
    case JsonNode::Kind::Null:
        return std::make_shared<QvValue>();
    case JsonNode::Kind::Array:
    case JsonNode::Kind::Object:
        return std::make_shared<QvValue>(std::static_pointer_cast<IObjectValue>(JsonValueToValueList(value)));
    }
    return std::make_shared<QvValue>();
}

// Objects give named entries and arrays unnamed ones, both in document order. Other kinds match
// neither branch and give an empty list, which happens when a bare value such as 5 stands at the
// top.
std::shared_ptr<QvValueList> JsonValueToValueList(const JsonNode& value)
{
    auto list = std::make_shared<QvValueList>();
    if (value.kind == JsonNode::Kind::Object) {
        for (const auto& [name, member] : value.members)
            list->SetProperty(name, JsonValueToValue(member));
    } else if (value.kind == JsonNode::Kind::Array) {
        for (const JsonNode& item : value.items)
            list->Append(JsonValueToValue(item));
    }
    return list;
}

// Writes one member's value for Escape. Numbers go unquoted with up to 15 significant digits and a
// point as the decimal sign, whatever the user's culture. Dates go as their ISO 8601 text. What
// remains, nested lists included, is written as a quoted string of its text form.
QString JsonMemberValue(const QvValue& value)
{
    if (value.CurrentType() == QvValue::ValueType::IsDouble) {
        if (!std::isfinite(value.DoubleValue))
            return QStringLiteral("null"); // JSON has no NaN or infinity
        return NumberFormat::Format(value.DoubleValue, u"G15", Culture::Invariant());
    }
    if (value.CurrentType() == QvValue::ValueType::IsObject)
        if (auto* date = dynamic_cast<RTLDateTime*>(value.ObjectValue.get()))
            return StringUtils::EncodeJson(date->GetValue(QStringLiteral("Iso8601"))->AsString());
    return StringUtils::EncodeJson(value.AsString());
}

} // namespace

std::shared_ptr<QvValueList> StringUtils::ParseJson(const QString& data, qsizetype* errorPlace)
{
    JsonNode root;
    JsonReader reader(data);
    // Null is the sign for text that is not JSON; an empty list is a valid result, so callers must
    // test the pointer and not the count.
    if (!reader.Read(root)) {
        if (errorPlace)
            *errorPlace = reader.Place();
        return nullptr;
    }
    return JsonValueToValueList(root);
}

QString StringUtils::EncodeJson(const QString& data)
{
    QString out;
    // Room for the text and its two quotes; escapes may still make it grow.
    out.reserve(data.size() + 2);
    out.append(u'"');
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QChar c = data[i];
        switch (c.unicode()) {
        case '"':
            out.append(QLatin1String("\\\""));
            continue;
        case '\\':
            out.append(QLatin1String("\\\\"));
            continue;
        case '\b':
            out.append(QLatin1String("\\b"));
            continue;
        case '\f':
            out.append(QLatin1String("\\f"));
            continue;
        case '\n':
            out.append(QLatin1String("\\n"));
            continue;
        case '\r':
            out.append(QLatin1String("\\r"));
            continue;
        case '\t':
            out.append(QLatin1String("\\t"));
            continue;
        default:
            break;
        }
        const bool pair = c.isHighSurrogate() && i + 1 < data.size() && data[i + 1].isLowSurrogate();
        if (pair) {
            out.append(c);
            out.append(data[++i]);
        } else if (c.unicode() < 0x20 || c.isSurrogate()) {
            out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
        } else {
            out.append(c);
        }
    }
    out.append(u'"');
    return out;
}

MathValues::MathValues() : RtlObject(QStringLiteral("Math"), {"E", "NaN", "PI"})
{
    noSuchPropertyCode = std::numeric_limits<double>::quiet_NaN();
    // The lambdas below capture this by value, since they may run after the constructor has
    // returned.
    const double inf = std::numeric_limits<double>::infinity();
    AddProperty("E", [] { return Number(2.718281828459045); });
    AddProperty("PI", [] { return Number(3.141592653589793); });
    AddProperty("NaN", [] { return Number(std::numeric_limits<double>::quiet_NaN()); });
    AddProperty("Infinity", [inf] { return Number(inf); });
    AddProperty("PositiveInfinity", [inf] { return Number(inf); });
    AddProperty("NegativeInfinity", [inf] { return Number(-inf); });
}

// Registers the script methods. Escape and Parse go through this object, so it must outlive their
// lambdas; the others need no object. Pos and Replace check the count themselves, then hand over
// to the shared string functions and return OK.
RTLString::RTLString() : RtlObject(QStringLiteral("String"), {"Methods"})
{
    AddProperty(QStringLiteral("Methods"), [this] { return Text(MethodsText()); });
    AddMethod("Escape", [this](QvRunContext& c, const QvArgList& a, QvValue& r) { return Escape(c, a, r); });
    AddMethod("Parse", [this](QvRunContext& c, const QvArgList& a, QvValue& r) { return Parse(c, a, r); });
    AddMethod("Pos", [](QvRunContext& c, const QvArgList& a, QvValue& r) {
        if (!QvObjectUtilities::CheckArgs(3, 3, QStringLiteral("Pos"), a, r))
            return RunStatus::ErrorStop;
        DuDuzodStringFunctions::POSAsync(c, a, r);
        return RunStatus::OK;
    });
    AddMethod("Replace", [](QvRunContext& c, const QvArgList& a, QvValue& r) {
        if (!QvObjectUtilities::CheckArgs(3, 3, QStringLiteral("Replace"), a, r))
            return RunStatus::ErrorStop;
        DuDuzodStringFunctions::ReplaceAsync(c, a, r);
        return RunStatus::OK;
    });
    AddMethod("ToLower", [](QvRunContext& c, const QvArgList& a, QvValue& r) {
        if (!QvObjectUtilities::CheckArgs(1, 1, QStringLiteral("ToLower"), a, r))
            return RunStatus::ErrorStop;
        r = QvValue(ArgString(c, a, 0).toLower());
        return RunStatus::OK;
    });
    AddMethod("ToUpper", [](QvRunContext& c, const QvArgList& a, QvValue& r) {
        if (!QvObjectUtilities::CheckArgs(1, 1, QStringLiteral("ToUpper"), a, r))
            return RunStatus::ErrorStop;
        r = QvValue(ArgString(c, a, 0).toUpper());
        return RunStatus::OK;
    });
}

RunStatus RTLString::Escape(QvRunContext& context, const QvArgList& args, QvValue& Retval)
{
    // The count is checked twice: loosely here, because the first argument must be present to know
    // the kind, then exactly for that kind. Colours take four arguments, the other kinds two.
    // Kinds are compared with case.
    if (!QvObjectUtilities::CheckArgs(2, 4, QStringLiteral("Escape"), args, Retval))
        return RunStatus::ErrorStop;
    const QString kind = ArgString(context, args, 0);
    if (kind == QLatin1String("color")) {
        if (!QvObjectUtilities::CheckArgs(4, 4, QStringLiteral("Escape"), args, Retval))
            return RunStatus::ErrorStop;
        QString text = QStringLiteral("#");
        for (int i = 1; i <= 3; ++i) {
            double v = ArgDouble(context, args, i);
            if (v < 0)
                v = 0;
            if (v > 255)
                v = 255;
            // Values are cut, not rounded, after being held to 0 to 255. Red 255, green 127.9 and
            // blue -4 give #FF7F00. NaN passes both comparisons above unchanged and must be caught
            // before the conversion to int, which is undefined for it.
            const int byte = std::isnan(v) ? 0 : int(std::trunc(v)) & 0xFF;
            text += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        }
        Retval = QvValue(text);
        return RunStatus::OK;
    }
    if (!QvObjectUtilities::CheckArgs(2, 2, QStringLiteral("Escape"), args, Retval))
        return RunStatus::ErrorStop;
    if (kind != QLatin1String("csv") && kind != QLatin1String("json")) {
        Retval.SetError(1, QStringLiteral("Unknown Escape kind %1").arg(kind));
        return RunStatus::ErrorStop;
    }
    const QvValue value = Arg(context, args, 1);
    if (kind == QLatin1String("csv")) {
        if (!value.IsArray()) {
            Retval = QvValue(RTLCsvRfc4180::Encode(value.AsString()));
            return RunStatus::OK;
        }
        // No text comes back when the list contains itself or nests too deeply; the script then
        // gets an error and the run stops.
        const std::optional<QString> text = RTLCsvRfc4180::Encode(*value.AsArray());
        if (!text) {
            Retval.SetError(1, QvValueList::NestedTooDeeply(QStringLiteral("String.Escape")));
            return RunStatus::ErrorStop;
        }
        Retval = QvValue(*text);
        return RunStatus::OK;
    }
    if (!value.IsArray()) {
        Retval = QvValue(StringUtils::EncodeJson(value.AsString()));
        return RunStatus::OK;
    }
    QString text = QStringLiteral("{\n");
    bool first = true;
    // A list is written as a JSON object, one member for each entry that is itself a list of at
    // least two: the first is the name, the second the value. Other entries are passed over, and
    // more than two elements are ignored.
    for (const QvValuePtr& entry : value.AsArray()->data()) {
        if (!entry || !entry->IsArray())
            continue;
        auto& pair = entry->AsArray()->data();
        if (pair.size() < 2)
            continue;
        if (!first)
            text += QStringLiteral(",\n");
        // Cleared only once a member is really written, so skipped entries at the start leave no
        // stray comma.
        first = false;
        text += StringUtils::EncodeJson(pair[0] ? pair[0]->AsString() : QString("")) + QLatin1Char(':') +
                JsonMemberValue(pair[1] ? *pair[1] : QvValue());
    }
    Retval = QvValue(text + QStringLiteral("\n}"));
    return RunStatus::OK;
}

RunStatus RTLString::Parse(QvRunContext& context, const QvArgList& args, QvValue& Retval)
{
    if (!QvObjectUtilities::CheckArgs(2, 2, QStringLiteral("Parse"), args, Retval))
        return RunStatus::ErrorStop;
    const QString kind = ArgString(context, args, 0);
    const QString text = ArgString(context, args, 1);
    if (kind == QLatin1String("csv")) {
        Retval = QvValue(std::static_pointer_cast<IObjectValue>(RTLCsvRfc4180::Parse(text)));
        return RunStatus::OK;
    }
    if (kind == QLatin1String("json")) {
        qsizetype place = 0;
        auto list = StringUtils::ParseJson(text, &place);
        if (list)
            Retval = QvValue(std::static_pointer_cast<IObjectValue>(list));
        else
            Retval.SetError(700, QStringLiteral("Not JSON: error at character %1").arg(place));
        // Bad JSON is reported in the result value alone and the status stays OK, while an unknown
        // kind, below, stops the run.
        return RunStatus::OK;
    }
    Retval.SetError(1, QStringLiteral("Unknown Parse kind %1").arg(kind));
    return RunStatus::ErrorStop;
}

} // namespace DuDuzod
