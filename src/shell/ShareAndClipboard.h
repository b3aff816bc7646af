#pragma once
// The calculator's value to and from the outside: sharing, copy and paste,
// the reference manual, the web site and the details line sent with feedback.
// The main page owns one and connects its menu buttons to the On...
// handlers. The share title and text come from the given IShare (the main
// page) or, without one, from this object's own values.
#include "uicontrols/PageInterfaces.h"
#include <QObject>
#include <QString>

namespace Ruvududor {

class SimpleCalculator;

class ShareAndClipboard : public QObject, public IShare, public IGetAppDetails {
    Q_OBJECT
public:
    static inline const QString DefaultTitle = QStringLiteral("Calculated value from Ruvududor");
    static inline const QString ManualFileName = QStringLiteral("RuvududorBasicReference.html");

    explicit ShareAndClipboard(SimpleCalculator* simpleCalculator, IShare* shareValues = nullptr,
                               QObject* parent = nullptr);

    // IShare: a null text means "not set yet".
    QString ShareTitle() const override;
    void SetShareTitle(const QString& value) override;
    QString ShareString() const override;
    void SetShareString(const QString& value) override;

    struct DataPackage {
        QString Title;
        QString Text;
    };
    // Fills the package from the last share values, or the defaults.
    void SetDataAsync(DataPackage& data);

    // The share command: title and text go to the clipboard through the
    // desktop's share service, with a short confirmation.
    void OnShareDataRequested();
    void OnCopyToClipboard();
    void OnPasteFromClipboard();
    void OnHelp();
    void OnWebsite();

    QString GetAppDetails() override { return AppDetails(calculator); }
    static QString AppDetails(SimpleCalculator* simpleCalculator);

    // The installed reference manual, and opening it.
    static QString ManualPath();
    static void OpenManual();

    SimpleCalculator* simpleCalculator() const { return calculator; }

signals:
    // A short text for the user after a share or copy.
    void Confirmation(const QString& text);

private:
    void Confirm(const QString& text);

    SimpleCalculator* calculator;
    IShare* source;
    QString shareTitle;
    QString shareString;
};

} // namespace Ruvududor
