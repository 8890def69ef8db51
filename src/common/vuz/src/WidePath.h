#pragma once

#include "vuz/Utf8.h"

#include <boost/filesystem/path.hpp>
#include <string>

// Wide paths of the interfaces and Boost paths meet here. File names on this
// system are UTF-8 bytes; converting ourselves keeps the result independent
// of the process locale (Boost's own conversion throws under the C locale).
namespace vuz::detail {

inline boost::filesystem::path toPath(const std::wstring& wide)
{
    return boost::filesystem::path(toUtf8(wide));
}

inline std::wstring toWide(const boost::filesystem::path& path)
{
    return fromUtf8(path.string());
}

// Appends one component after the other with the path library's rules.
inline std::wstring joinPath(const std::wstring& folder, std::initializer_list<std::string> components)
{
    boost::filesystem::path result = toPath(folder);
    for (const auto& component : components)
        result /= component;
    return toWide(result);
}

} // namespace vuz::detail
