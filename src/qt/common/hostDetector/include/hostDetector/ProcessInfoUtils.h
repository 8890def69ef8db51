#pragma once

#include <cstdint>
#include <string>

namespace hostDetector {

// The parent of this process from a fresh process snapshot; 0 when this
// process is not in it.
std::uint32_t getParentProcessId();

// The full path of a process's executable: empty when there is no such
// process, "unknown" when its executable cannot be read.
std::wstring getProcessImagePath(std::uint32_t processId);

// The executable's name up to its first "." (leading dots skipped); empty
// when the process or its executable cannot be read.
std::wstring getProcessBaseName(std::uint32_t processId);

// The resident memory of this process in megabytes (10^6 bytes).
float getWorkingSetMB();

// Where detection learns about processes: the system, or a fake in tests.
class ProcessSource {
public:
    virtual ~ProcessSource() = default;
    virtual std::uint32_t parentProcessId() const = 0;
    virtual std::wstring imagePath(std::uint32_t processId) const = 0;
    virtual std::wstring baseName(std::uint32_t processId) const = 0;
    // The file's description text; empty when it has none.
    virtual std::wstring fileDescription(const std::wstring& path) const = 0;
    // The major product version of the file; 0 without a version.
    virtual unsigned majorVersion(const std::wstring& path) const = 0;
};

// The system's processes, read from procfs.
const ProcessSource& systemProcesses();

} // namespace hostDetector
