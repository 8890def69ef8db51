#include "SandboxProbe.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace harness {

std::string runId(pid_t process)
{
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program's name, in parentheses, may hold spaces and parentheses.
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return {};
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::vector<std::string> after((std::istream_iterator<std::string>(fields)), std::istream_iterator<std::string>());
    // The start time is the 22nd field, the 20th after the name.
    if (after.size() < 20)
        return {};
    return std::to_string(process) + "-" + after[19];
}

fs::path runSandbox(pid_t ctest)
{
    return fs::path(VZ_TEST_SANDBOX_ROOT) / runId(ctest);
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace harness
