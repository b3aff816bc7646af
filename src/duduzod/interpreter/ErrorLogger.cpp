#include "duduzod/interpreter/ErrorLogger.h"

#include "duduzod/interpreter/IConsole.h"
#include "duduzod/interpreter/QvGlobalConnections.h"

namespace DuDuzod {

IConsole* ErrorLogger::DoConsole = nullptr;
std::shared_ptr<QvGlobalConnections> ErrorLogger::ExternalConnections;
int ErrorLogger::NError = 0;
int ErrorLogger::Line = 0;

void ErrorLogger::WriteCreateError(const QString& text)
{
    QString line = QStringLiteral("Create Error: ") + text;
    if (Line > 0)
        line = QStringLiteral("Line %1: ").arg(Line) + line;
    if (DoConsole)
        DoConsole->Console(line);
    if (ExternalConnections && ExternalConnections->DoConsole != DoConsole)
        ExternalConnections->WriteLine(line);
    ++NError;
}

} // namespace DuDuzod
