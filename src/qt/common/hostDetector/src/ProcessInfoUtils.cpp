#include "hostDetector/ProcessInfoUtils.h"

#include <os/Processes.h>
#include <os/SystemInfo.h>
#include <vuz/SystemUtils.h>
#include <vuz/Utf8.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace hostDetector {
namespace {

std::wstring cutAtFirstDot(const std::wstring& fileName)
{
    std::size_t begin = 0;
    while (begin < fileName.size() && fileName[begin] == L'.')
        ++begin;
    const std::size_t end = fileName.find(L'.', begin);
    return fileName.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin);
}

class ProcfsProcesses final : public ProcessSource {
public:
    std::uint32_t parentProcessId() const override { return getParentProcessId(); }
    std::wstring imagePath(std::uint32_t processId) const override { return getProcessImagePath(processId); }
    std::wstring baseName(std::uint32_t processId) const override { return getProcessBaseName(processId); }
    // Executables here carry no description text.
    std::wstring fileDescription(const std::wstring&) const override { return {}; }
    unsigned majorVersion(const std::wstring& path) const override { return vuz::getFileMajorVersion(path); }
};

} // namespace

std::uint32_t getParentProcessId()
{
    const pid_t self = ::getpid();
    const auto snapshot = os::listProcesses();
    if (!snapshot
        || std::none_of(snapshot->begin(), snapshot->end(), [&](const auto& entry) { return entry.pid == self; }))
        return 0;
    return static_cast<std::uint32_t>(os::parentProcessId(self));
}

std::wstring getProcessImagePath(std::uint32_t processId)
{
    const auto pid = static_cast<pid_t>(processId);
    if (processId == 0 || !os::processExists(pid))
        return {};
    const auto exe = os::processExecutable(pid);
    if (!exe)
        return L"unknown";
    return vuz::fromUtf8(exe->string());
}

std::wstring getProcessBaseName(std::uint32_t processId)
{
    const std::wstring path = getProcessImagePath(processId);
    if (path.empty() || path == L"unknown")
        return {};
    return cutAtFirstDot(vuz::fromUtf8(fs::path(vuz::toUtf8(path)).filename().string()));
}

float getWorkingSetMB()
{
    return static_cast<float>(os::residentMemoryBytes()) / 1'000'000.0f;
}

const ProcessSource& systemProcesses()
{
    static const ProcfsProcesses processes;
    return processes;
}

} // namespace hostDetector
