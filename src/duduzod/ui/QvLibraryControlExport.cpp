// The library screen's HTML, RTF and Markdown exports.
#include "duduzod/library/LibraryExport.h"
#include "duduzod/library/QvLibrary.h"
#include "duduzod/ui/MenuIcon.h"
#include "duduzod/ui/QvLibraryControl.h"

namespace DuDuzod {

void QvLibraryControl::WireExportCommands()
{
    // The command comes in as a pointer to a member function, so one helper serves both exports.
    // The tapped sender is dropped, because each export takes its subject from the model at the
    // time of the tap.
    const auto add = [this](QWidget* toolbar, const QString& name, const QString& alt,
                            void (QvLibraryControl::*command)()) {
        MenuIcon* icon = AddMenuIcon(toolbar, name, QStringLiteral("PRETTYPRINT"), alt);
        OnTapped(icon, [this, command](QObject*) { (this->*command)(); });
    };
    const QString library = QStringLiteral("Export the library as a document (HTML or RTF)");
    const QString package = QStringLiteral("Export the package as a document (HTML, Markdown or RTF)");
    add(uiPackagesMenu, QStringLiteral("uiWriteLibrary"), library, &QvLibraryControl::OnWriteHTML);
    // Three toolbars share the package export. Each icon has an object name of its own, so the
    // three can be told apart.
    add(uiProgramsMenu, QStringLiteral("uiWritePackage"), package, &QvLibraryControl::OnWriteHTMLPackage);
    add(uiEditPackageMenu, QStringLiteral("uiWritePackageEdit"), package, &QvLibraryControl::OnWriteHTMLPackage);
    add(uiShowPackageMenu, QStringLiteral("uiWritePackageShow"), package, &QvLibraryControl::OnWriteHTMLPackage);
}

void QvLibraryControl::OnWriteHTML()
{
    // Without a library the tap does nothing.
    if (QvLibrary* library = model->Library())
        LibraryExport::ExportLibrary(*library);
}

void QvLibraryControl::OnWriteHTMLPackage()
{
    // The local pointer is tested once and then used for the whole export.
    if (const QvPackagePtr package = model->Package())
        LibraryExport::ExportPackage(*package);
}

} // namespace DuDuzod
