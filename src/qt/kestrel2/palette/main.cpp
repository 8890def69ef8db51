// The palette process: the host side starts it with the port of its palette
// service as the only argument. It sets up its log file, the routing of Qt
// messages and the crash reporter, and hands over to the palette library.
#include "ProcessEntry.h"

#include <kestrel2/KestrelApplication.h>

#include <crashreporter/CrashReporter.h>
#include <sharedFolders/Locations.h>
#include <vuz/ProgramLocation.h>
#include <vuz/SystemUtils.h>
#include <vuz/Utf8.h>
#include <vuz/logging/Logging.h>

#include <QDebug>

#include <spdlog/spdlog.h>

#include <memory>

int main(int argc, char* argv[])
{
    const std::wstring logFile = vuz::logging::initLogging(L"Vel Zuradezudi 7 Palette.log", "app", spdlog::level::trace);
    spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& logger) { logger->set_level(spdlog::level::trace); });
    qInstallMessageHandler(palette::qtMessageHandler);

    // What the toolkit and the palette's settings make for this run among the
    // folders shared with other programs is noted at its end, for the
    // uninstallation.
    auto madeByRun = sharedFolders::watchRun();

    const std::filesystem::path parent = KestrelApplication::parentProcessPath();
    SPDLOG_INFO("Parent process full path: {}; It's Version: {}", parent.string(),
                vuz::getFileVersionString(parent.wstring()));

    std::unique_ptr<crashreporter::CrashReporter> crashReporter;
    const std::wstring folder = vuz::getExecutableFolder();
    if (folder.empty()) {
        SPDLOG_ERROR("CrashReporter could not be found at path: {}", vuz::toUtf8(folder));
    } else {
        SPDLOG_INFO("CrashReporter found at path: {}", vuz::toUtf8(folder));
        crashReporter = crashreporter::CrashReporter::create("7.0.4.1", "Kestrel Palette", folder, 1, {logFile});
        if (!crashReporter)
            SPDLOG_ERROR("CrashReporter not created!");
        else
            crashReporter->setHostInfo(parent.wstring());
    }

    int result = -1;
    if (argc == 2) {
        // A port that is no number from 1 to 65535 starts nothing.
        if (const auto port = palette::portOf(argv[1])) {
            auto application = std::make_unique<KestrelApplication>();
            result = application->start(*port);
            qInstallMessageHandler(nullptr);
            application.reset();
        } else {
            qDebug() << "Incorrect port provided to kestrel tool application:" << argv[1];
        }
    } else {
        qDebug() << "Incorrect amount of arguments provided to kestrel tool application: " << argc << " expected: 2";
    }
    crashReporter.reset();
    return result;
}
