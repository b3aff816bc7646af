// The library screen's HTML, RTF and Markdown exports.
#include "duduzod/library/LibraryExport.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvLibraryControl.h"

namespace DuDuzod {

void QvLibraryControl::wireExportCommands()
{
    RegisterHandler(QStringLiteral("OnWriteHTML"), [this](QObject*) { OnWriteHTML(); });
    RegisterHandler(QStringLiteral("OnWriteHTMLPackage"), [this](QObject*) { OnWriteHTMLPackage(); });
    const auto add = [this](QWidget* toolbar, const QString& name, const QString& alt, const char* handler) {
        MenuIcon* icon = AddMenuIcon(toolbar, name, QStringLiteral("PRETTYPRINT"), alt);
        icon->setProperty("tapped", QString::fromLatin1(handler));
    };
    const QString library = QStringLiteral("Export the library as a document (HTML or RTF)");
    const QString package = QStringLiteral("Export the package as a document (HTML, Markdown or RTF)");
    add(uiPackagesMenu, QStringLiteral("uiWriteLibrary"), library, "OnWriteHTML");
    add(uiProgramsMenu, QStringLiteral("uiWritePackage"), package, "OnWriteHTMLPackage");
    add(uiEditPackageMenu, QStringLiteral("uiWritePackageEdit"), package, "OnWriteHTMLPackage");
    add(uiShowPackageMenu, QStringLiteral("uiWritePackageShow"), package, "OnWriteHTMLPackage");
}

void QvLibraryControl::OnWriteHTML()
{
    if (library)
        LibraryExport::ExportLibrary(*library);
}

void QvLibraryControl::OnWriteHTMLPackage()
{
    if (package)
        LibraryExport::ExportPackage(*package);
}

} // namespace DuDuzod
