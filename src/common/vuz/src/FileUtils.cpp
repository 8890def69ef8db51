#include "vuz/FileUtils.h"

#include "WidePath.h"
#include "vuz/Log.h"

#include <boost/filesystem.hpp>
#include <os/Files.h>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vuz::file {
namespace {

namespace fs = boost::filesystem;
using detail::toPath;
using detail::toWide;

fs::path uniquePath(const fs::path& path)
{
    try {
        if (!fs::exists(path))
            return path;
        const fs::path parent = path.parent_path();
        const std::string stem = path.stem().string();
        const std::string extension = path.extension().string();
        for (std::uint32_t index = 1; index < UINT32_MAX; ++index) {
            fs::path candidate = parent / (stem + "(" + std::to_string(index) + ")" + extension);
            if (!fs::exists(candidate))
                return candidate;
        }
        VUZ_ERROR("{} all indexes are already taken", path.string());
    } catch (const std::exception& e) {
        VUZ_ERROR("error finding new index {}: {}", path.string(), e.what());
    }
    return path;
}

bool isExistingDirectory(const fs::path& folder)
{
    return fs::exists(folder) && fs::is_directory(folder);
}

// Both folder checks of the copy operations; throws the path library's error.
bool checkCopyFolders(const fs::path& source, const fs::path& destination)
{
    if (!isExistingDirectory(source)) {
        VUZ_ERROR("Source directory does not exist or is not a directory.");
        return false;
    }
    if (!isExistingDirectory(destination)) {
        VUZ_ERROR("Destination directory does not exist or is not a directory.");
        return false;
    }
    return true;
}

bool baseCopyFileTo(const fs::path& name, const fs::path& sourceFolder, const fs::path& destinationFolder, int mode)
{
    try {
        fs::path destination = destinationFolder / name;
        if (mode == CopyIndexed)
            destination = uniquePath(destination);
        const fs::path source = sourceFolder / name;
        // Overwriting a file with itself would truncate it before the copy.
        boost::system::error_code ec;
        if (fs::equivalent(source, destination, ec))
            throw fs::filesystem_error("copy_file", source, destination,
                                       boost::system::errc::make_error_code(boost::system::errc::file_exists));
        fs::copy_file(source, destination,
                      mode == CopyOverwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none);
        return true;
    } catch (const std::exception& e) {
        VUZ_ERROR("error during files copying: {}", e.what());
        return false;
    }
}

} // namespace

bool copyDirectoryFilesTo(const std::wstring& sourceFolder, const std::wstring& destinationFolder, int mode)
{
    try {
        const fs::path source = toPath(sourceFolder);
        const fs::path destination = toPath(destinationFolder);
        if (!checkCopyFolders(source, destination))
            return false;
        for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
            if (!baseCopyFileTo(entry.path().filename(), source, destination, mode))
                return false;
        }
        return true;
    } catch (const std::exception& e) {
        VUZ_ERROR("{}", e.what());
        return false;
    }
}

bool copyFileTo(const std::wstring& fileName, const std::wstring& sourceFolder,
                const std::wstring& destinationFolder, int mode)
{
    try {
        const fs::path source = toPath(sourceFolder);
        const fs::path destination = toPath(destinationFolder);
        if (!checkCopyFolders(source, destination))
            return false;
        return baseCopyFileTo(toPath(fileName), source, destination, mode);
    } catch (const std::exception& e) {
        VUZ_ERROR("{}", e.what());
        return false;
    }
}

std::optional<std::string> readFile(const std::wstring& path, std::size_t maxBytes)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!os::files::readRegularFile(toPath(path).string(), maxBytes, bytes, error))
        return std::nullopt;
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return std::string(bytes.begin(), end);
}

std::wstring getNewUniquePathUsingIndexing(const std::wstring& path)
{
    return toWide(uniquePath(toPath(path)));
}

bool moveFile(const std::wstring& fromPath, const std::wstring& toPathText)
{
    const fs::path from = toPath(fromPath);
    const fs::path to = toPath(toPathText);
    if (from == to)
        return true;
    // rename replaces an existing destination atomically, so a failure leaves it intact.
    boost::system::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        VUZ_ERROR("error renaming {} to {}: {}", from.string(), to.string(), ec.message());
        return false;
    }
    return true;
}

bool removeFile(const std::wstring& fileName, const std::wstring& folder)
{
    const fs::path fullPath = toPath(folder) / toPath(fileName);
    try {
        if (fs::exists(fullPath)) {
            fs::remove(fullPath);
            return true;
        }
        VUZ_ERROR("{} doesn't exists!", fullPath.string());
    } catch (const std::exception& e) {
        VUZ_ERROR("error removing file {}: {}", fullPath.string(), e.what());
    }
    return false;
}

bool renameFile(const std::wstring& oldName, const std::wstring& newName, const std::wstring& folder)
{
    const fs::path folderPath = toPath(folder);
    const fs::path from = folderPath / toPath(oldName);
    const fs::path to = folderPath / toPath(newName);
    try {
        if (!fs::exists(folderPath.parent_path())) {
            VUZ_ERROR("{} doesn't exists!", folderPath.string());
            return false;
        }
        fs::rename(from, to);
        return fs::exists(to);
    } catch (const std::exception& e) {
        VUZ_ERROR("error during renaming {} -> {}: {}", from.string(), to.string(), e.what());
        return false;
    }
}

bool writeFile(const std::wstring& fileName, const std::wstring& folder, const char* content)
{
    const fs::path folderPath = toPath(folder);
    const fs::path fullPath = folderPath / toPath(fileName);
    if (!content) {
        VUZ_ERROR("No content given for the file {}", fullPath.string());
        return false;
    }
    boost::system::error_code ec;
    if (!fs::exists(folderPath, ec)) {
        if (!fs::create_directories(folderPath, ec)) {
            VUZ_ERROR("Error creating path '{}' erc {}", folderPath.string(), ec.value());
            return false;
        }
    }
    // Written beside the file and renamed over it: a failed write leaves
    // the old content.
    os::files::ReplacingFile file(fullPath.string());
    std::string error;
    if (!file.open(error)) {
        VUZ_ERROR("Error while creating/opening the file {}; is_open(): {}, fail(): {} ({})", fullPath.string(), false,
                  true, error);
        return false;
    }
    if (!file.write(content, std::strlen(content), error) || !file.commit(error)) {
        VUZ_ERROR("Error while writing the file {}: {}", fullPath.string(), error);
        return false;
    }
    return true;
}

std::vector<std::wstring> getFilesInFolderUsingBoost(const std::wstring& folder, const std::string& extension)
{
    std::vector<std::wstring> files;
    const fs::path folderPath = toPath(folder);
    try {
        if (!isExistingDirectory(folderPath))
            return files;
        const fs::path wanted(extension);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folderPath)) {
            if (!fs::is_regular_file(entry.status()))
                continue;
            if (extension.empty() || entry.path().extension() == wanted)
                files.push_back(toWide(entry.path()));
        }
    } catch (const std::exception& e) {
        VUZ_ERROR("error getting file info {}: {}", folderPath.string(), e.what());
    }
    return files;
}

} // namespace vuz::file
