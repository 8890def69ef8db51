#pragma once

#include <QSettings>
#include <QTimer>
#include <memory>

namespace ui::common {

// The periodic log line with the process's memory use; the interval comes
// from "memoryUsageLoggingTimeMs" (default 30 minutes).
std::unique_ptr<QTimer> createMemoryLoggingTimer(const QSettings& settings);

// The interval the timer uses: the stored value when it is a positive number, else the default.
int memoryLoggingIntervalMs(const QSettings& settings);

class MemoryLogController {
public:
    static void logMemoryUsage();
};

} // namespace ui::common
