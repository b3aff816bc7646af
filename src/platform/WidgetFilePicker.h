/*
 * Runs one blocking file dialog, set up from the request, and returns the chosen path, or nullopt
 * when the user cancels or no path comes back. The request's mode steers the set-up: saving takes
 * new names and can add an extension and a suggested name, while opening accepts one existing
 * file. Empty fields of the request leave the dialog's defaults alone.
 */
#pragma once
// The file picker on widgets, the same dialog on every desktop. The
// application installs it at start:
//   static platform::WidgetFilePicker picker;
//   platform::FilePicker::SetInstance(&picker);
#include "platform/FilePicker.h"
#include <QApplication>
#include <QFileDialog>

namespace Ruvududor::platform {

class WidgetFilePicker : public IFilePicker {
public:
    std::optional<QString> PickAsync(const FilePickerRequest& request) override
    {
        QFileDialog dialog(QApplication::activeWindow(), request.Title);
        dialog.setObjectName(QStringLiteral("filePicker"));
        // Set ahead of the modes, filters and folder, because Qt wants this option in place before
        // other dialog properties change.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        const bool save = request.PickMode == FilePickerRequest::Mode::Save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (save && !request.ConfirmOverwrite)
            dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        const QStringList filters = FilePicker::NameFilters(request.FileTypes);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        if (!request.StartFolder.isEmpty())
            dialog.setDirectory(request.StartFolder);
        // The first extension of the first type completes a name typed without one: ".txt" is cut
        // to "txt", so "notes" becomes "notes.txt". A bare "*" is no extension and sets no suffix.
        if (save && !request.FileTypes.isEmpty() && !request.FileTypes.first().Extensions.isEmpty()) {
            QString suffix = request.FileTypes.first().Extensions.first().trimmed();
            if (suffix.startsWith(QLatin1Char('.')))
                suffix.remove(0, 1);
            if (!suffix.isEmpty() && suffix != QLatin1String("*"))
                dialog.setDefaultSuffix(suffix);
        }
        if (save && !request.SuggestedFileName.isEmpty())
            dialog.selectFile(request.SuggestedFileName);
        if (!request.CommitButtonText.isEmpty())
            dialog.setLabelText(QFileDialog::Accept, request.CommitButtonText);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty() || files.first().isEmpty())
            return std::nullopt;
        return files.first();
    }
};

} // namespace Ruvududor::platform
