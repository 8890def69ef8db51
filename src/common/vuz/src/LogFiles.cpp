#include "vuz/SystemUtils.h"
#include "vuz/Utf8.h"
#include "vuz/logging/Logging.h"

#include <array>
#include <ctime>
#include <fmt/xchar.h>
#include <spdlog/details/file_helper.h>
#include <spdlog/details/os.h>

namespace fs = std::filesystem;

namespace vuz::logging {

std::wstring makeTimestampedFileName(const std::wstring& fileName)
{
    const auto [stem, extension] = spdlog::details::file_helper::split_by_extension(toUtf8(fileName));
    const std::tm now = spdlog::details::os::localtime();
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y.%m.%d-%H.%M.%S", &now);
    return fmt::format(L"{}.{}{}", fromUtf8(stem), fromUtf8(stamp.data()), fromUtf8(extension));
}

LogFileLocation chooseLogFileLocation(const std::wstring& fileName)
{
    LogFileLocation location;
    for (const std::wstring& base :
         {getRoamingAppDataKnownFolder(), getLocalAppDataKnownFolder(), getProgramDataFolder()}) {
        const fs::path folder = fs::path(toUtf8(base)) / kMakerFolder / kProductFolder / "logs";
        std::error_code statusError;
        const fs::file_status status = fs::status(folder, statusError);
        if (statusError || !fs::exists(status)) {
            std::error_code createError;
            fs::create_directories(folder, createError);
            if (createError) {
                location.lastCreateError = createError;
                continue;
            }
        }
        location.filePath = folder / toUtf8(fileName);
        location.found = true;
        break;
    }
    return location;
}

} // namespace vuz::logging
