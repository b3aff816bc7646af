#pragma once
// Readable names for the members of an enumeration offered in a pick list.
//
// C++ has no attributes on enumeration members, so an enumeration takes part
// by specialising EnumDisplayNames<T>: a table of every member with its
// declared name and, when the member carries a display attribute, its text.
// A member with an empty display text is hidden from the list but still
// converts to its member name.
#include <QString>
#include <QVariant>
#include <QList>
#include <optional>
#include <span>
#include <stdexcept>
#include <algorithm>

namespace Ruvududor::enumUtilities {

struct DisplayAttribute {
    explicit DisplayAttribute(const QString& name) : Name(name) {}
    QString Name;
};

template <typename T>
struct EnumMember {
    T Value;
    const char* MemberName;
    std::optional<DisplayAttribute> Display;
};

// Specialise with: static std::span<const EnumMember<T>> Members();
template <typename T>
struct EnumDisplayNames;

template <typename T>
class EnumValueConverter {
public:
    // The members to offer, in ascending order of value; built once.
    const QList<T>& EnumValues()
    {
        if (!enumValues) {
            QList<EnumMember<T>> members;
            for (const auto& m : EnumDisplayNames<T>::Members())
                members.append(m);
            std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
                return static_cast<long long>(a.Value) < static_cast<long long>(b.Value);
            });
            QList<T> values;
            for (const auto& m : members) {
                const std::optional<QString> text = GetDisplayAttribute(m.Value);
                if (!text || !text->isEmpty())
                    values.append(m.Value);
            }
            enumValues = values;
        }
        return *enumValues;
    }

    // The display text declared for the member, or nothing when it has none.
    static std::optional<QString> GetDisplayAttribute(T vv)
    {
        for (const auto& m : EnumDisplayNames<T>::Members()) {
            if (m.Value == vv)
                return m.Display ? std::optional<QString>(m.Display->Name) : std::nullopt;
        }
        return std::nullopt;
    }

    // The member's declared name; a value outside the table gives its number.
    static QString MemberName(T vv)
    {
        for (const auto& m : EnumDisplayNames<T>::Members()) {
            if (m.Value == vv)
                return QString::fromUtf8(m.MemberName);
        }
        return QString::number(static_cast<long long>(vv));
    }

    // The text a pick list shows for a value: a T shows its display text when
    // it has a non-empty one, else its member name; anything else its own text.
    QVariant Convert(const QVariant& value, int targetType = 0, const QVariant& parameter = {},
                     const QString& language = {}) const
    {
        Q_UNUSED(targetType);
        Q_UNUSED(parameter);
        Q_UNUSED(language);
        if (value.metaType() == QMetaType::fromType<T>()) {
            const T v = value.value<T>();
            const std::optional<QString> text = GetDisplayAttribute(v);
            if (text && !text->isEmpty())
                return *text;
            return MemberName(v);
        }
        return value.toString();
    }

    QString Convert(T value) const { return Convert(QVariant::fromValue(value)).toString(); }

    [[noreturn]] QVariant ConvertBack(const QVariant&, int = 0, const QVariant& = {}, const QString& = {}) const
    {
        throw std::logic_error("EnumValueConverter::ConvertBack is not implemented");
    }

private:
    std::optional<QList<T>> enumValues;
};

} // namespace Ruvududor::enumUtilities
