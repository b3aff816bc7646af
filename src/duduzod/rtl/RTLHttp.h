#pragma once
// The Http object: one request at a time (GET, POST or PUT) to an absolute
// http or https address, with an optional text body and header lines.
#include "duduzod/rtl/RtlObject.h"
#include "platform/Http.h"

#include <memory>

namespace DuDuzod {

class RTLHttp : public RtlObject {
public:
    RTLHttp();

    // Made on the first request and kept for the object's later ones.
    Ruvududor::platform::IHttpClient& GetStockHttpClient();
    RunStatus DoHttpAsync(const QByteArray& method, QvRunContext& context, const QString& name,
                          const QvArgList& ArgList, QvValue& Retval);

    int TimeoutMs = 30000;
    qint64 MaxBodyBytes = 16 * 1024 * 1024;
    int MaxRedirects = 10;

private:
    std::unique_ptr<Ruvududor::platform::IHttpClient> hc;
};

} // namespace DuDuzod
