/*
 * Sends GET, POST and PUT requests for programs, with the three methods sharing DoHttpAsync and
 * differing just in verb and argument layout. It checks the address and each header line before
 * anything is sent, then waits for the answer and turns it into a list with Content, StatusCode
 * and ReasonPhrase. Mistakes in the call itself return ErrorStop, while trouble on the network or
 * a refusal by the server returns OK with an error value, so a program can test for it and go on.
 */
#include "duduzod/rtl/RTLHttp.h"

#include "duduzod/interpreter/QvRunContext.h"
#include "duduzod/rtl/RunCancellation.h"
#include "duduzod/values/QvObjectUtilities.h"
#include "duduzod/values/QvValueList.h"

namespace DuDuzod {

using Ruvududor::platform::Http;
using Ruvududor::platform::HttpRequest;
using Ruvududor::platform::HttpResponse;

RTLHttp::RTLHttp() : RtlObject(QStringLiteral("HTTP"), {QStringLiteral("Methods")})
{
    AddMethod(QStringLiteral("Get"), [this](QvRunContext& context, const QvArgList& args, QvValue& Retval) {
        return DoHttpAsync("GET", context, QStringLiteral("Get"), args, Retval);
    });
    AddMethod(QStringLiteral("Post"), [this](QvRunContext& context, const QvArgList& args, QvValue& Retval) {
        return DoHttpAsync("POST", context, QStringLiteral("Post"), args, Retval);
    });
    AddMethod(QStringLiteral("Put"), [this](QvRunContext& context, const QvArgList& args, QvValue& Retval) {
        return DoHttpAsync("PUT", context, QStringLiteral("Put"), args, Retval);
    });
    AddProperty(QStringLiteral("Methods"), [this] { return Text(MethodsText()); });
}

// The object owns the client, so the reference is good only as long as the object lives.
Ruvududor::platform::IHttpClient& RTLHttp::GetStockHttpClient()
{
    if (!hc)
        hc = Http::CreateClient();
    return *hc;
}

RunStatus RTLHttp::DoHttpAsync(const QByteArray& method, QvRunContext& context, const QString& name,
                               const QvArgList& ArgList, QvValue& Retval)
{
    const bool get = method == "GET";
    // GET takes the address and optional headers; POST and PUT take the address, a body and
    // optional headers. The two indexes below follow this layout, and -1 marks that there is no
    // body.
    if (!QvObjectUtilities::CheckArgs(get ? 1 : 2, get ? 2 : 3, name, ArgList, Retval))
        return RunStatus::ErrorStop;
    const int contentIndex = get ? -1 : 1;
    const int headerIndex = get ? 1 : 2;

    const QString urlText = ArgString(context, ArgList, 0);
    const QUrl url(urlText);
    // Text without a scheme, such as "index.html", parses as a valid but relative URL, so both
    // tests are needed.
    if (!url.isValid() || url.isRelative()) {
        Retval.SetError(998, QStringLiteral("The value provided is not a valid URL: ") + urlText);
        return RunStatus::ErrorStop;
    }
    if (!Http::IsAllowedUrl(url)) {
        Retval.SetError(998, QStringLiteral("Only http and https URLs are allowed: ") + urlText);
        return RunStatus::ErrorStop;
    }
    HttpRequest request;
    request.Method = method;
    request.Url = url;
    // The three limits are read from the object for each request, so a change to them counts from
    // the next one on.
    request.TimeoutMs = TimeoutMs;
    request.MaxBodyBytes = MaxBodyBytes;
    request.MaxRedirects = MaxRedirects;

    // One header set: a later header replaces one of the same name.
    auto place = [&request](const QByteArray& headerName, const QByteArray& value) {
        // Names are compared without regard to case, and a replaced header keeps its place and
        // first spelling: "content-type: text/html" changes the value of the Content-Type already
        // there.
        for (auto& header : request.Headers)
            if (header.first.compare(headerName, Qt::CaseInsensitive) == 0) {
                header.second = value;
                return;
            }
        request.Headers.append({headerName, value});
    };
    if (contentIndex >= 0 && ArgList.size() > contentIndex) {
        request.Body = ArgString(context, ArgList, contentIndex).toUtf8();
        // Placed before the program's own headers, so that one of them can replace this default.
        place("Content-Type", "text/plain; charset=UTF-8");
    }
    if (ArgList.size() > headerIndex) {
        const QvValue headers = Arg(context, ArgList, headerIndex);
        if (headers.CurrentType() != QvValue::ValueType::IsObject || !headers.ObjectValue) {
            Retval.SetError(991, QStringLiteral("The header provided must be an array"));
            return RunStatus::ErrorStop;
        }
        const std::shared_ptr<QvValueList> list = headers.AsArray();
        if (!list) {
            Retval.SetError(992, QStringLiteral("The header provided must be a DIM'd array"));
            return RunStatus::ErrorStop;
        }
        for (const QvValuePtr& entry : list->data()) {
            // A null entry becomes an empty line, which has no colon and ends in error 993.
            const QString line = entry ? entry->AsString() : QString();
            // Splits at the first colon only, so the value may hold more of them: "X-Time: 12:30"
            // gives "X-Time" and "12:30".
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            if (colon < 0) {
                Retval.SetError(993, QStringLiteral("The header provided must include a colon: ") + line);
                return RunStatus::ErrorStop;
            }
            QString headerName = line.left(colon);
            while (!headerName.isEmpty() && headerName.back().isSpace())
                headerName.chop(1);
            QString value = line.mid(colon + 1);
            qsizetype lead = 0;
            while (lead < value.size() && value[lead].isSpace())
                ++lead;
            value.remove(0, lead);
            const QByteArray nameBytes = headerName.toUtf8();
            const QByteArray valueBytes = value.toUtf8();
            // The tests run on the UTF-8 bytes that go into the request, and one bad line stops
            // the whole call before it is sent.
            if (!Http::IsToken(nameBytes) || !Http::IsValidHeaderValue(valueBytes) ||
                Http::IsReservedHeader(nameBytes)) {
                Retval.SetError(994, QStringLiteral("The header ") + headerName +
                                         QStringLiteral(" could not be added with value ") + value);
                return RunStatus::ErrorStop;
            }
            place(nameBytes, valueBytes);
        }
    }

    // Must stay in scope until SendAsync returns, as the call uses its token.
    const RunCancellation run(context);
    const HttpResponse response = GetStockHttpClient().SendAsync(request, run.Token());
    if (!response.Received) {
        Retval.SetError(999, QStringLiteral("Exception: ") + response.Error);
        return RunStatus::OK;
    }
    // Tested before the status is used as an error number. Without this, an answer of 998 would
    // look like the error for a bad URL set above.
    if (response.StatusCode < 100 || response.StatusCode > 599) {
        Retval.SetError(999,
                        QStringLiteral("Exception: The server answered with the status %1, which is not an HTTP status")
                            .arg(response.StatusCode));
        return RunStatus::OK;
    }
    // The server may send no phrase, as HTTP/2 has none; the standard one for the status then
    // stands in.
    const QString phrase =
        response.ReasonPhrase.isEmpty() ? Http::StandardReasonPhrase(response.StatusCode) : response.ReasonPhrase;
    // The status itself becomes the error number, 404 for instance. Only 200 to 299 goes on to
    // build a result, so the body of any other answer does not reach the program.
    if (response.StatusCode < 200 || response.StatusCode > 299) {
        Retval.SetError(response.StatusCode, phrase);
        return RunStatus::OK;
    }
    auto result = std::make_shared<QvValueList>();
    result->SetProperty(QStringLiteral("Content"),
                        std::make_shared<QvValue>(Http::DecodeText(response.Body, response.ContentType)));
    result->SetProperty(QStringLiteral("StatusCode"), std::make_shared<QvValue>(double(response.StatusCode)));
    result->SetProperty(QStringLiteral("ReasonPhrase"), std::make_shared<QvValue>(phrase));
    Retval = QvValue(IObjectValuePtr(result));
    return RunStatus::OK;
}

} // namespace DuDuzod
