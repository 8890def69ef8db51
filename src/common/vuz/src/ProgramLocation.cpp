#include "vuz/ProgramLocation.h"

#include "vuz/Utf8.h"

#include <boost/dll/runtime_symbol_info.hpp>
#include <filesystem>
#include <system_error>

namespace vuz {

std::wstring getProgramLocation()
{
    boost::system::error_code ec;
    const auto location = boost::dll::program_location(ec);
    if (ec)
        throw std::system_error(ec, "boost::dll::program_location() failed");
    // The native narrow form is UTF-8 here; converting ourselves does not
    // depend on the process locale.
    return fromUtf8(location.string());
}

std::wstring getExecutableFolder()
{
    return fromUtf8(std::filesystem::path(toUtf8(getProgramLocation())).parent_path().string());
}

} // namespace vuz
