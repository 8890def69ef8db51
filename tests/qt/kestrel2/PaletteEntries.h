#pragma once

#include "filters/FilterDescription.h"

#include <testhost/PaletteHostServer.h>

#include <QString>

#include <cstdint>

// What the tests of launches from the palette share: sections' entries made
// in the test, and the last launch the test host received.
namespace palettetest {

inline FilterDescription* entry(std::uint32_t id, const char* name)
{
    auto* filter = new FilterDescription;
    filter->idString = QStringLiteral("event%1").arg(id);
    filter->filterEventID = id;
    filter->name = QString::fromUtf8(name);
    return filter;
}

inline orv::vel3::rpc::CallFilterRequest lastCallFilter(const testhost::PaletteHostServer& host)
{
    const auto sent = host.requests("CallFilter");
    return sent.empty() ? orv::vel3::rpc::CallFilterRequest()
                        : static_cast<const orv::vel3::rpc::CallFilterRequest&>(*sent.back().message);
}

} // namespace palettetest
