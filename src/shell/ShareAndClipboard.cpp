/*
 * Moves values between the calculator and the desktop. Sharing and copying both fill a package
 * through SetDataAsync, hand it to a platform service and confirm; pasting goes the other way, and
 * a text must parse as a number before it reaches the calculator. Title and text are read from and
 * written to the given source if there is one, otherwise this object's own fields.
 */
#include "shell/ShareAndClipboard.h"
#include "calculator/SimpleCalculator.h"
#include "platform/ApplicationData.h"
#include "platform/Clipboard.h"
#include "platform/Launcher.h"
#include "platform/MessageDialog.h"
#include "platform/NumberFormat.h"
#include "platform/Share.h"
#include "shell/Tip.h"
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QToolTip>
#include <exception>

namespace Ruvududor {

using namespace platform;

ShareAndClipboard::ShareAndClipboard(SimpleCalculator* simpleCalculator, IShare* shareValues, QObject* parent)
    : QObject(parent), calculator(simpleCalculator), source(shareValues)
{}

QString ShareAndClipboard::ShareTitle() const
{
    return source ? source->ShareTitle() : shareTitle;
}

void ShareAndClipboard::SetShareTitle(const QString& value)
{
    // Writes go where the getter reads, so a value set here is the one the next share picks up.
    if (source)
        source->SetShareTitle(value);
    else
        shareTitle = value;
}

QString ShareAndClipboard::ShareString() const
{
    return source ? source->ShareString() : shareString;
}

void ShareAndClipboard::SetShareString(const QString& value)
{
    if (source)
        source->SetShareString(value);
    else
        shareString = value;
}

// An exception is shown in a dialog and not passed on, so the callers carry on with whatever was
// filled in by then.
void ShareAndClipboard::SetDataAsync(DataPackage& data)
{
    try {
        const QString title = ShareTitle();
        data.Title = title.isNull() ? DefaultTitle : title;
        const QString text = ShareString();
        // Only a null text falls back to the calculator's result; a text set to empty is used as
        // it is. Without a calculator the package text stays null.
        if (!text.isNull())
            data.Text = text;
        else if (calculator)
            data.Text = calculator->ResultString();
    } catch (const std::exception& e) {
        MessageDialog::Current().ShowAsync(QStringLiteral("Error: can't set data"), QString::fromUtf8(e.what()));
    }
}

void ShareAndClipboard::Confirm(const QString& text)
{
    emit Confirmation(text);
    // The signal goes out in any case, but the tooltip needs an active window of this application.
    // It stays for 2000 milliseconds.
    if (QApplication::activeWindow())
        QToolTip::showText(QCursor::pos(), text, nullptr, {}, 2000);
}

void ShareAndClipboard::OnShareDataRequested()
{
    DataPackage data;
    SetDataAsync(data);
    Share::Current().ShareText(data.Title, data.Text);
    Confirm(QStringLiteral("Shared to the clipboard: ") + data.Title);
}

void ShareAndClipboard::OnCopyToClipboard()
{
    DataPackage data;
    // Copying goes through the share values too, so a share text that was set is copied in place
    // of the current result.
    SetDataAsync(data);
    Clipboard::Current().SetText(data.Text);
    Confirm(QStringLiteral("Copied ") + data.Text);
}

void ShareAndClipboard::OnPasteFromClipboard()
{
    const QString text = Clipboard::Current().GetText();
    if (text.isEmpty()) {
        MessageDialog::Current().ShowAsync(QString(), QStringLiteral("There isn't any text to paste"));
        return;
    }
    const auto value = NumberFormat::TryParseDouble(text, Culture::Current());
    // This tests whether a number was read, not its value, so a pasted 0 is accepted. The
    // calculator keeps its value on both early returns.
    if (!value) {
        MessageDialog::Current().ShowAsync(QString(),
                                           QStringLiteral("That's not a number (") + text + QStringLiteral(")"));
        return;
    }
    if (calculator)
        calculator->SetResultDouble(*value);
}

QString ShareAndClipboard::ManualPath()
{
    return QDir(ApplicationData::InstalledFolder()).filePath(QStringLiteral("manual/") + ManualFileName);
}

void ShareAndClipboard::OpenManual()
{
    // A launch that fails is not reported: the desktop has nothing to show.
    Launcher::Current().LaunchFileAsync(ManualPath());
}

void ShareAndClipboard::OnHelp()
{
    OpenManual();
}

void ShareAndClipboard::OnWebsite()
{
    const QString address = TipAddresses::Website();
    // Without a website address the command does nothing.
    if (!address.isEmpty())
        Launcher::Current().LaunchUriAsync(QUrl(address));
}

QString ShareAndClipboard::AppDetails(SimpleCalculator* calculator)
{
    if (!calculator)
        return {};
    const QString spec = calculator->DisplaySpecifier();
    const QString precision = calculator->DisplayPrecision();
    // The text is built in the current culture. DisplayFormat joins specifier and precision, so
    // "F" and "2" appear as {0:F2}, and the key presses are joined by spaces.
    return NumberFormat::FormatComposite(
        Culture::Current(),
        u"Result={0}={1} PartialResults={2} DisplayFormat={3} DisplaySpec={4} DisplayPrecision={5} "
        u"KeyStream={6}",
        {calculator->ResultString(), calculator->ResultDouble(), calculator->PartialResults(),
         QStringLiteral("{0:") + spec + precision + QStringLiteral("}"), spec, precision,
         calculator->keyPressData().join(QLatin1Char(' '))});
}

} // namespace Ruvududor
