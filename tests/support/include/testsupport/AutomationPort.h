#pragma once

#include <regex>
#include <string>

namespace testsupport {

// The port an application's UI automation server reports in its log; 0
// until the line is there. The log may still be being written: the port
// counts only once a character follows its digits, never from a line cut
// short inside them.
inline unsigned short automationPortIn(const std::string& log)
{
    static const std::regex line("UI automation server listening on 127\\.0\\.0\\.1:([0-9]{1,5})[^0-9]");
    std::smatch match;
    if (!std::regex_search(log, match, line))
        return 0;
    const unsigned long port = std::stoul(match[1].str());
    return port <= 65535 ? static_cast<unsigned short>(port) : 0;
}

} // namespace testsupport
