/*
 * Runs the gtest suite against an X server started for this run, or on Qt's offscreen platform
 * when haveDisplay is false. The environment is set before start() builds the application, because
 * Qt picks its platform from it at that point, and the application is destroyed before the server
 * it is connected to.
 */
#include <testsupport/XServerTestRun.h>

#include <testsupport/XServer.h>

#include <QObject>

#include <cstdio>
#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <gtest/gtest.h>

namespace testsupport {

int runTestsOnOwnXServer(int argc, char** argv, std::unique_ptr<TestRoot>& root, const std::string& screen,
                         bool& haveDisplay, const ApplicationStart& start)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing ends before a server or an application is started; _Exit does not flush stdio, hence
    // the flush before it.
    if (GTEST_FLAG_GET(list_tests)) {
        const int listed = RUN_ALL_TESTS();
        std::fflush(nullptr);
        std::_Exit(listed);
    }
    std::unique_ptr<XServer> server;
    if (XServer::installed()) {
        server = std::make_unique<XServer>(std::vector<std::string>{"-screen", "0", screen});
        haveDisplay = !server->display().empty();
    }
    if (haveDisplay) {
        root->setEnv("DISPLAY", server->display());
        root->setEnv("QT_QPA_PLATFORM", "xcb");
    } else {
        root->setEnv("QT_QPA_PLATFORM", "offscreen");
    }
    std::unique_ptr<QObject> application = start(argc, argv);
    int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // Checks while the application is still alive, and turns only a passing result into 1.
    if (__lsan_do_recoverable_leak_check() != 0 && result == 0)
        result = 1;
#endif
    application.reset();
    server.reset();
    root.reset();
#if defined(__SANITIZE_ADDRESS__)
    std::fflush(nullptr);
    std::_Exit(result);
#else
    return result;
#endif
}

} // namespace testsupport
