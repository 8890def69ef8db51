/*
 * Writes the process's memory use to the log at an interval read from the settings.
 */
#include "common/MemoryLogController.h"

#include <hostDetector/ProcessInfoUtils.h>

#include <QDebug>

namespace ui::common {

namespace {
constexpr int kDefaultIntervalMs = 1800000;
}

int memoryLoggingIntervalMs(const QSettings& settings)
{
    // Zero or a negative interval would fire without pause and flood the log.
    bool isNumber = false;
    const int stored =
        settings.value(QStringLiteral("memoryUsageLoggingTimeMs"), kDefaultIntervalMs).toInt(&isNumber);
    // Text such as "abc" clears isNumber, and 0 or -5 fails the range test; both give 1800000 ms,
    // while a stored 60000 is used as it is.
    return isNumber && stored > 0 ? stored : kDefaultIntervalMs;
}

std::unique_ptr<QTimer> createMemoryLoggingTimer(const QSettings& settings)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(memoryLoggingIntervalMs(settings));
    // The slot is static and needs no receiver, so logging lasts exactly as long as the caller
    // keeps the returned timer.
    QObject::connect(timer.get(), &QTimer::timeout, &MemoryLogController::logMemoryUsage);
    timer->start();
    return timer;
}

void MemoryLogController::logMemoryUsage()
{
    qInfo().noquote() << QString::asprintf("Application memory usage is %.2f MB",
                                           static_cast<double>(hostDetector::getWorkingSetMB()));
}

} // namespace ui::common
