#pragma once

#include "crashreporter/CrashReporter.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace crashreporter {

class ReportUploader;
struct ServiceSettings;

// The service back end: tags, the user, Qt messages as breadcrumbs and the
// attachments go with each report; reports are sent only when the user allows it.
class sentry_impl final : public CrashReporter::impl {
public:
    sentry_impl(const ServiceSettings& service, std::string_view version, std::string_view name,
                const std::wstring& folder, int flags, const std::vector<std::wstring>& attachments);
    ~sentry_impl() override;

    void setAttribute(std::string_view key, std::string_view value) override;
    void registerModule(const std::wstring& path) override;

private:
    int m_flags;
    std::mutex m_mutex;
    std::unordered_set<std::wstring> m_registeredModules;
    std::vector<std::wstring> m_attachments;
    std::unique_ptr<ReportUploader> m_uploader;
};

} // namespace crashreporter
