#pragma once

#include "crashreporter/CrashReporter.h"

#include <string>
#include <string_view>

namespace crashreporter {

// The local-only back end: reports stay in the report database, no tags, no
// attachments, nothing is sent.
class crashpad_impl final : public CrashReporter::impl {
public:
    crashpad_impl(const std::wstring& folder, std::string_view name);

    void setAttribute(std::string_view, std::string_view) override {}
    void registerModule(const std::wstring&) override {}
};

} // namespace crashreporter
