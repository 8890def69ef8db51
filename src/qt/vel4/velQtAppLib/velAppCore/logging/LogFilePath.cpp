/*
 * Turns a UTF-8 name into the wide path of its log file, relative to the working directory when no
 * location is found.
 */
#include "logging/Logging.h"

#include <vuz/Utf8.h>
#include <vuz/logging/Logging.h>

namespace ui::logging {

std::wstring getLogFilePath(const std::string& name)
{
    const std::wstring fileName = vuz::fromUtf8(name + ".log");
    const auto location = vuz::logging::chooseLogFileLocation(fileName);
    if (!location.found)
        return L"./" + fileName;
    return vuz::fromUtf8(location.filePath.string());
}

} // namespace ui::logging
