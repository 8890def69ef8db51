#include "vuz/MadeFolders.h"

#include "vuz/Log.h"

#include <os/KnownFolders.h>
#include <os/ProductFolders.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace vuz::made {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderTag = "folder ";
constexpr const char* kFileTag = "file ";
// Far more than any run notes: a record beyond it is no record of ours.
constexpr std::uintmax_t kMaxRecordBytes = std::uintmax_t{4} << 20;

// One spelling per place: no "." or ".." steps, no closing separator.
fs::path normal(const fs::path& path)
{
    fs::path result = path.lexically_normal();
    return result.has_filename() || result == result.root_path() ? result : result.parent_path();
}

bool usable(const fs::path& path)
{
    const std::string text = path.string();
    return path.is_absolute() && text.find('\n') == std::string::npos && text.find('\r') == std::string::npos;
}

bool isFolder(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

std::set<fs::path> filesIn(const fs::path& folder)
{
    std::set<fs::path> files;
    std::error_code ec;
    if (!isFolder(folder))
        return files;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && !it->is_symlink(ec))
            files.insert(it->path());
    return files;
}

bool appendLines(const std::string& lines)
{
    const fs::path file = recordFile();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        VUZ_WARN("The record of the folders the suite made, {}, cannot be opened: {}", file.string(),
                 std::strerror(errno));
        return false;
    }
    // Several of the suite's programs may end at once: one writes at a time.
    ::flock(fd, LOCK_EX);
    std::size_t written = 0;
    while (written < lines.size()) {
        const ssize_t n = ::write(fd, lines.data() + written, lines.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (written == lines.size())
        return true;
    VUZ_WARN("The record of the folders the suite made, {}, was not written whole: {}", file.string(),
             lines.substr(written));
    return false;
}

} // namespace

fs::path recordFile()
{
    const fs::path roaming = os::roamingAppDataFolder();
    return roaming.empty() ? fs::path() : roaming / os::kMakerFolder / os::kProductFolder / "madeFolders";
}

bool note(const Record& made)
{
    std::string lines;
    for (const fs::path& folder : made.folders)
        if (usable(folder))
            lines += kFolderTag + normal(folder).string() + "\n";
    for (const fs::path& file : made.files)
        if (usable(file))
            lines += kFileTag + normal(file).string() + "\n";
    if (lines.empty())
        return true;
    if (recordFile().empty()) {
        VUZ_WARN("No folder for the record of the folders the suite made: not noted: {}", lines);
        return false;
    }
    return appendLines(lines);
}

bool makeFolder(const fs::path& folder)
{
    Record missing;
    std::error_code ec;
    for (fs::path path = normal(folder); path.has_relative_path() && !fs::exists(fs::symlink_status(path, ec));
         path = path.parent_path())
        missing.folders.insert(path);
    note(missing);
    fs::create_directories(folder, ec);
    return isFolder(folder);
}

Record read()
{
    Record record;
    const fs::path file = recordFile();
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(fs::symlink_status(file, ec)) || fs::file_size(file, ec) > kMaxRecordBytes)
        return record;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        for (const auto& [tag, into] : {std::pair{kFolderTag, &record.folders}, std::pair{kFileTag, &record.files}}) {
            const std::size_t length = std::strlen(tag);
            if (line.compare(0, length, tag) == 0 && fs::path(line.substr(length)).is_absolute())
                into->insert(normal(line.substr(length)));
        }
    }
    return record;
}

RunWatch::RunWatch(std::vector<fs::path> folders, fs::path filled) : m_filled(std::move(filled))
{
    std::error_code ec;
    for (fs::path& folder : folders)
        if (!folder.empty() && !fs::exists(fs::symlink_status(folder, ec)))
            m_missing.push_back(std::move(folder));
    m_filledBefore = filesIn(m_filled);
}

RunWatch::~RunWatch()
{
    finish();
}

void RunWatch::finish()
{
    Record made;
    std::vector<fs::path> stillMissing;
    for (fs::path& folder : m_missing) {
        if (isFolder(folder))
            made.folders.insert(folder);
        else
            stillMissing.push_back(std::move(folder));
    }
    m_missing = std::move(stillMissing);
    for (const fs::path& file : filesIn(m_filled))
        if (m_filledBefore.insert(file).second)
            made.files.insert(file);
    note(made);
}

} // namespace vuz::made
