/*
 * Holds the texts of one program and tells listeners when one of them changes. The text setters
 * share Change, which ignores an equal value, and SetPackage follows the same pattern for the
 * owner. The constructor and Duplicate fill the fields directly and so send no signal.
 */
#include "duduzod/library/QvProgram.h"

#include "duduzod/library/QvPackage.h"

namespace DuDuzod {

QvProgram::QvProgram(QObject* parent) : QObject(parent) {}

QvProgram::QvProgram(const QString& programName, const QString& programDescription, const QString& label,
                     const QString& programCode)
    : name(programName), description(programDescription), keyName(label), code(programCode)
{}

void QvProgram::Change(QString& field, const QString& value, const char* name)
{
    // Null and empty are the same text here.
    if (field == value)
        return;
    // Stored before the signal goes out, so a slot that reads the property back gets the new
    // value.
    field = value;
    emit PropertyChanged(QString::fromLatin1(name));
}

void QvProgram::SetName(const QString& value)
{
    Change(name, value, "Name");
}
void QvProgram::SetDescription(const QString& value)
{
    Change(description, value, "Description");
}
void QvProgram::SetKeyName(const QString& value)
{
    Change(keyName, value, "KeyName");
}
void QvProgram::SetCode(const QString& value)
{
    Change(code, value, "Code");
}
void QvProgram::SetProgramPostComment(const QString& value)
{
    Change(postComment, value, "ProgramPostComment");
}

void QvProgram::SetPackage(QvPackage* value)
{
    if (package == value)
        return;
    package = value;
    emit PropertyChanged(QStringLiteral("Package"));
}

QStringList QvProgram::CodeAsLines() const
{
    return CodeAsLines(code);
}

QStringList QvProgram::CodeAsLines(const QString& source)
{
    QString text = source;
    // The two-character breaks go first, or CR LF would count as two: "a\r\nb" gives two lines,
    // not three. Empty code gives one empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    text.replace(QChar(0x000B), QLatin1Char('\r'));
    return text.split(QLatin1Char('\r'));
}

bool QvProgram::ContainsFlag(const QString& text)
{
    static const char32_t flags[] = {0x2690,  0x2691,  0x26F3,  0x26FF,  0x1F38C, 0x1F3C1, 0x1F3F3,
                                     0x1F3F4, 0x1F4EA, 0x1F4EB, 0x1F4EC, 0x1F4ED, 0x1F6A9};
    // Compared as whole code points, because flags such as 0x1F3C1 take two UTF-16 units and no
    // single QChar could match them.
    for (const char32_t ch : text.toUcs4())
        for (const char32_t flag : flags)
            if (ch == flag)
                return true;
    return false;
}

std::shared_ptr<QvProgram> QvProgram::Duplicate(QvPackage* newPackage) const
{
    auto copy = std::make_shared<QvProgram>(name, description, QString(), code);
    copy->postComment = postComment;
    copy->package = newPackage;
    return copy;
}

} // namespace DuDuzod
