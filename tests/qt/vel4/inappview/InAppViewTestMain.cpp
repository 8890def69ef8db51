/*
 * Runs the tests through runTestsOnOwnXServer with a QGuiApplication, and keeps the test root and
 * the display flag that the fixtures read through root() and haveDisplay().
 */
#include "ViewProcess.h"

#include <testsupport/XServerTestRun.h>

#include <QGuiApplication>
#include <memory>

namespace inappview_test {

namespace {
std::unique_ptr<testsupport::TestRoot> g_root;
bool g_haveDisplay = false;
} // namespace

bool haveDisplay()
{
    return g_haveDisplay;
}

testsupport::TestRoot& root()
{
    // Dereferenced without a check, so a call is valid only after main has made the root.
    return *g_root;
}

} // namespace inappview_test

int main(int argc, char** argv)
{
    using namespace inappview_test;
    g_root = std::make_unique<testsupport::TestRoot>();
    return testsupport::runTestsOnOwnXServer(argc, argv, g_root, "1280x800x24", g_haveDisplay,
                                             [](int& argc, char** argv) {
                                                 return std::unique_ptr<QObject>(
                                                     std::make_unique<QGuiApplication>(argc, argv));
                                             });
}
