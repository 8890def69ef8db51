#include "FileUtils.h"

#include <QSaveFile>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <system_error>

namespace setup::fileUtils {
namespace fs = std::filesystem;

void removeDir(const QString& path)
{
    std::error_code ec;
    const fs::path folder = path.toStdString();
    if (!fs::exists(fs::symlink_status(folder, ec))) {
        SPDLOG_INFO("Nothing to remove at {}", path.toStdString());
        return;
    }
    fs::remove_all(folder, ec);
    if (ec)
        SPDLOG_WARN("Failed to remove dir {}: {}", path.toStdString(), ec.message());
    else
        SPDLOG_INFO("Removed dir {}", path.toStdString());
}

void removeFile(const QString& path)
{
    std::error_code ec;
    // A file that is not there is nothing to remove, no failure.
    if (fs::remove(path.toStdString(), ec))
        SPDLOG_INFO("Removed file {}", path.toStdString());
    else if (ec)
        SPDLOG_WARN("Failed to remove file {}: {}", path.toStdString(), ec.message());
    else
        SPDLOG_INFO("Nothing to remove at {}", path.toStdString());
}

void removeEmptyDir(const QString& path)
{
    SPDLOG_INFO("Checking dir if empty to remove {}", path.toStdString());
    std::error_code ec;
    const fs::path folder = path.toStdString();
    if (!fs::exists(fs::symlink_status(folder, ec)))
        return;
    if (fs::is_directory(folder, ec) && fs::is_empty(folder, ec))
        fs::remove(folder, ec);
    if (ec)
        SPDLOG_WARN("Failed to remove dir {}: {}", path.toStdString(), ec.message());
}

void createDir(const QString& path)
{
    std::error_code ec;
    fs::create_directories(path.toStdString(), ec);
    if (ec)
        SPDLOG_WARN("Failed to create dir {}: {}", path.toStdString(), ec.message());
}

bool createTextFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        SPDLOG_ERROR("Failed to write file {}", path.toStdString());
        return false;
    }
    return true;
}

} // namespace setup::fileUtils
