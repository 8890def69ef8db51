#include "vuz/ProgramLocation.h"

#include "WidePath.h"

#include <algorithm>
#include <boost/dll/runtime_symbol_info.hpp>
#include <boost/filesystem/operations.hpp>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace vuz {

std::wstring getProgramLocation()
{
    boost::system::error_code ec;
    const auto location = boost::dll::program_location(ec);
    if (ec)
        throw std::system_error(ec, "boost::dll::program_location() failed");
    return detail::toWide(location);
}

std::wstring getExecutableFolder()
{
    return detail::toWide(detail::toPath(getProgramLocation()).parent_path());
}

namespace {

namespace bfs = boost::filesystem;

bool isExecutable(const bfs::path& file)
{
    boost::system::error_code ec;
    return bfs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

} // namespace

bool isExecutableFile(const std::wstring& path)
{
    return !path.empty() && isExecutable(detail::toPath(path));
}

std::wstring findSuiteProgram(const std::wstring& applicationFolder, const std::string& name)
{
    boost::system::error_code ec;
    std::string folderName = bfs::absolute(detail::toPath(applicationFolder), ec).string();
    if (ec || name.empty())
        return {};
    while (folderName.size() > 1 && folderName.back() == '/')
        folderName.pop_back();
    const bfs::path folder = bfs::path(folderName).lexically_normal();
    if (const bfs::path beside = folder / name; isExecutable(beside))
        return detail::toWide(beside);
    const bfs::path tree = folder.parent_path();
    if (tree.empty() || tree == folder)
        return {};
    // The build's own folders hold what CMake keeps of them.
    std::vector<bfs::path> others;
    for (bfs::directory_iterator it(tree, ec), end; !ec && it != end; it.increment(ec)) {
        boost::system::error_code unreadable;
        if (it->path().filename() != name && bfs::is_directory(it->path() / "CMakeFiles", unreadable))
            others.push_back(it->path());
    }
    std::sort(others.begin(), others.end());
    others.insert(others.begin(), tree / name);
    for (const bfs::path& other : others) {
        if (const bfs::path built = other / name; isExecutable(built))
            return detail::toWide(built);
    }
    return {};
}

} // namespace vuz
