#include "vuz/Utf8.h"
#include "vuz/logging/Logging.h"

// The log files' names and folders are the platform's; these take and give
// the wide strings of this layer.
namespace vuz::logging {

std::wstring makeTimestampedFileName(const std::wstring& fileName)
{
    return fromUtf8(os::timestampedFileName(toUtf8(fileName)).string());
}

LogFileLocation chooseLogFileLocation(const std::wstring& fileName)
{
    return os::chooseLogFileLocation(toUtf8(fileName));
}

} // namespace vuz::logging
