// Provisional: full formatting follows.
#include "platform/NumberFormat.h"

namespace Ruvududor::platform {

Culture::Culture() = default;
Culture Culture::Invariant() { return Culture(); }
Culture Culture::EnUS() { Culture c; c.Name = "en-US"; c.PositiveInfinitySymbol = QString(QChar(0x221E)); c.NegativeInfinitySymbol = "-" + c.PositiveInfinitySymbol; return c; }
Culture Culture::DeDE() { Culture c = EnUS(); c.Name = "de-DE"; c.NumberDecimalSeparator = ","; c.NumberGroupSeparator = "."; return c; }
Culture Culture::FromName(const QString& name) { if (name == "de-DE") return DeDE(); if (name == "en-US") return EnUS(); return Invariant(); }
Culture Culture::FromLocale(const QLocale& locale) { return FromName(locale.name().replace('_', '-')); }
static Culture& Pinned() { static Culture c = Culture::EnUS(); return c; }
Culture Culture::Current() { return Pinned(); }
void Culture::SetCurrent(const Culture& culture) { Pinned() = culture; }
void Culture::ResetCurrent() { Pinned() = FromLocale(QLocale::system()); }

std::optional<QString> NumberFormat::TryFormat(double value, QStringView, const Culture& culture)
{
    QString s = QString::number(value, 'g', 17);
    s.replace('.', culture.NumberDecimalSeparator);
    return s;
}
QString NumberFormat::Format(double value, QStringView format, const Culture& culture) { return *TryFormat(value, format, culture); }
QString NumberFormat::Format(double value, QStringView format) { return Format(value, format, Culture::Current()); }
std::optional<QString> NumberFormat::TryFormatInteger(qint64 value, QStringView, const Culture&) { return QString::number(value); }
QString NumberFormat::FormatInteger(qint64 value, QStringView format, const Culture& culture) { return *TryFormatInteger(value, format, culture); }
QString NumberFormat::FormatInteger(qint64 value, QStringView format) { return FormatInteger(value, format, Culture::Current()); }
std::optional<QString> NumberFormat::TryFormatUnsigned(quint64 value, QStringView, const Culture&) { return QString::number(value); }
QString NumberFormat::FormatUnsigned(quint64 value, QStringView format, const Culture& culture) { return *TryFormatUnsigned(value, format, culture); }
std::optional<QString> NumberFormat::TryFormatComposite(const Culture& culture, QStringView format, const QVariantList& args)
{
    QString s = format.toString();
    for (int i = 0; i < args.size(); ++i)
        s.replace(QString("{%1}").arg(i), FormatVariant(args[i], u"", culture));
    return s;
}
QString NumberFormat::FormatComposite(const Culture& culture, QStringView format, const QVariantList& args) { return *TryFormatComposite(culture, format, args); }
QString NumberFormat::FormatComposite(QStringView format, const QVariantList& args) { return FormatComposite(Culture::Current(), format, args); }
QString NumberFormat::FormatVariant(const QVariant& value, QStringView format, const Culture& culture)
{
    if (value.typeId() == QMetaType::Double)
        return Format(value.toDouble(), format, culture);
    return value.toString();
}
std::optional<double> NumberFormat::TryParseDouble(QStringView text, NumberStyles, const Culture&)
{
    bool ok = false;
    double d = text.toString().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}
std::optional<qint64> NumberFormat::TryParseInt64(QStringView text, NumberStyles, const Culture&)
{
    bool ok = false;
    qint64 d = text.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(d) : std::nullopt;
}
std::optional<int> NumberFormat::TryParseInt32(QStringView text, NumberStyles, const Culture&)
{
    bool ok = false;
    int d = text.toString().toInt(&ok);
    return ok ? std::optional<int>(d) : std::nullopt;
}
std::optional<quint64> NumberFormat::TryParseUInt64(QStringView text, NumberStyles, const Culture&)
{
    bool ok = false;
    quint64 d = text.toString().toULongLong(&ok);
    return ok ? std::optional<quint64>(d) : std::nullopt;
}

} // namespace Ruvududor::platform
