#include "os/LogFiles.h"

#include "os/KnownFolders.h"
#include "os/ProductFolders.h"

#include <array>
#include <ctime>

namespace fs = std::filesystem;

namespace os {

fs::path timestampedFileName(const fs::path& fileName)
{
    std::string stem = fileName.stem().string();
    std::string extension = fileName.extension().string();
    // A final dot ("app.") is part of the name, not an empty extension.
    if (extension == ".") {
        stem += extension;
        extension.clear();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y.%m.%d-%H.%M.%S", &local);
    return fileName.parent_path() / (stem + '.' + stamp.data() + extension);
}

LogFileLocation chooseLogFileLocation(const fs::path& fileName)
{
    LogFileLocation location;
    for (const fs::path& base : {roamingAppDataFolder(), localAppDataFolder(), programDataFolder()}) {
        const fs::path folder = base / kMakerFolder / kProductFolder / "logs";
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
        location.filePath = folder / fileName;
        location.found = true;
        break;
    }
    return location;
}

} // namespace os
