#include "vuz/ProgramLocation.h"

#include "WidePath.h"

#include <boost/dll/runtime_symbol_info.hpp>
#include <system_error>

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

} // namespace vuz
