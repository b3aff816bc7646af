/*
 * Asks for one existing file to open or one name to save, and answers with the path and the index
 * of the file type picked. File types without a pattern get no filter, so positions among filters
 * and among types can differ; typeOfFilter translates one into the other, for the default suffix
 * and for the result. The call blocks in exec() until the dialog closes.
 */
#pragma once
// The file picker on widgets, the same dialog on every desktop. The
// application installs it at start:
//   static WidgetFilePicker picker;
//   platform::FilePicker::SetInstance(&picker);
#include "platform/FilePicker.h"
#include <QApplication>
#include <QFileDialog>

namespace Ruvududor {

class WidgetFilePicker : public platform::IFilePicker {
public:
    // Same dialog as PickFileAsync, with the type index dropped.
    std::optional<QString> PickAsync(const platform::FilePickerRequest& request) override
    {
        const std::optional<platform::FilePickerResult> picked = PickFileAsync(request);
        if (!picked)
            return std::nullopt;
        return picked->Path;
    }

    std::optional<platform::FilePickerResult> PickFileAsync(const platform::FilePickerRequest& request) override
    {
        QFileDialog dialog(QApplication::activeWindow(), request.Title);
        dialog.setObjectName(QStringLiteral("filePicker"));
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        const bool save = request.PickMode == platform::FilePickerRequest::Mode::Save;
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // AnyFile allows a name that does not exist yet, as saving needs.
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (save && !request.ConfirmOverwrite)
            dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        const QStringList filters = platform::FilePicker::NameFilters(request.FileTypes);
        // Types without a pattern make no filter: which type each filter is.
        QList<int> typeOfFilter;
        // With three types of which the second has no pattern, the list becomes 0, 2, so filter 1
        // means type 2. This holds as long as a type gives at most one filter, in order.
        for (int i = 0; i < request.FileTypes.size(); ++i)
            if (!platform::FilePicker::NameFilters({request.FileTypes[i]}).isEmpty())
                typeOfFilter.append(i);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        if (const QString start = platform::FilePicker::StartFolderFor(request); !start.isEmpty())
            dialog.setDirectory(start);
        // Gives the first extension without its dot, so ".txt" becomes "txt"; "*" or no extension
        // gives an empty suffix.
        const auto suffixOf = [&](int type) {
            if (type < 0 || type >= request.FileTypes.size() || request.FileTypes[type].Extensions.isEmpty())
                return QString();
            QString suffix = request.FileTypes[type].Extensions.first().trimmed();
            if (suffix.startsWith(QLatin1Char('.')))
                suffix.remove(0, 1);
            return suffix == QLatin1String("*") ? QString() : suffix;
        };
        if (save && !request.FileTypes.isEmpty()) {
            // Sets the suffix for the filter shown first, as the signal below comes only when
            // another is chosen.
            dialog.setDefaultSuffix(suffixOf(typeOfFilter.isEmpty() ? 0 : typeOfFilter.first()));
            // A name typed without an extension takes the chosen type's, so
            // the overwrite question is asked about the file really written.
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
                const int index = int(filters.indexOf(filter));
                if (index >= 0 && index < typeOfFilter.size())
                    dialog.setDefaultSuffix(suffixOf(typeOfFilter[index]));
            });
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
        // Reached only with an accepted, non-empty path, so a cancelled dialog is not remembered.
        platform::FilePicker::RememberPick(files.first());
        const int filter = int(filters.indexOf(dialog.selectedNameFilter()));
        // The type is -1 when no filter matches. Types with identical filter text are reported as
        // the first of them.
        return platform::FilePickerResult{files.first(),
                                          filter >= 0 && filter < typeOfFilter.size() ? typeOfFilter[filter] : -1};
    }
};

} // namespace Ruvududor
