/*
 * Registers two methods and a Methods property on one language object; both methods hand a list
 * back through Retval. GetLocations searches by the text of its one argument, while PickLocation
 * lets the user choose and can be cancelled through the run's token. A failure puts its message in
 * Retval as error 1, and the returned status is set separately from that value.
 */
#include "duduzod/rtl/RTLData.h"

#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/rtl/DataLocation.h"
#include "duduzod/rtl/RunCancellation.h"
#include "duduzod/values/QvObjectUtilities.h"
#include "duduzod/values/QvValueList.h"

namespace DuDuzod {

RTLData::RTLData() : RtlObject(QStringLiteral("Data"), {})
{
    AddMethod(QStringLiteral("GetLocations"), [](QvRunContext& context, const QvArgList& args, QvValue& Retval) {
        if (!QvObjectUtilities::CheckArgs(1, 1, QStringLiteral("GetLocations"), args, Retval))
            return RunStatus::ErrorStop;
        const QString match = ArgString(context, args, 0);
        QString error;
        std::shared_ptr<QvValueList> found = DataLocation::GetLocationsAsync(match, error);
        if (!found) {
            Retval.SetError(1, error);
            return RunStatus::ErrorStop;
        }
        Retval = QvValue(IObjectValuePtr(found));
        return RunStatus::OK;
    });
    AddMethod(QStringLiteral("PickLocation"), [](QvRunContext& context, const QvArgList&, QvValue& Retval) {
        QString error;
        const RunCancellation run(context);
        std::shared_ptr<QvValueList> picked = DataLocation::PickAsync(error, run.Token());
        // The error text is tested before the list, because a null list without an error text
        // means nothing was picked. That case returns OK with an error value, while a real failure
        // returns ErrorStop.
        if (!error.isEmpty()) {
            Retval.SetError(1, error);
            return RunStatus::ErrorStop;
        }
        if (!picked) {
            Retval.SetError(1, QStringLiteral("No city was selected"));
            return RunStatus::OK;
        }
        Retval = QvValue(IObjectValuePtr(picked));
        return RunStatus::OK;
    });
    AddProperty(QStringLiteral("Methods"), [this] { return Text(MethodsText()); });
}

} // namespace DuDuzod
