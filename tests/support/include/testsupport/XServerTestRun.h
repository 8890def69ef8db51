#pragma once

#include <testsupport/TestRoot.h>

#include <functional>
#include <memory>
#include <string>

class QObject;

namespace testsupport {

// Makes the application object once the display is chosen, with whatever the
// tests need set up beside it; it ends before the X server.
using ApplicationStart = std::function<std::unique_ptr<QObject>(int& argc, char** argv)>;

// The main of a window test: runs the GoogleTest suite on an X server of its
// own ("-screen 0 <screen>", e.g. "1024x700x24") on the xcb platform, or
// offscreen where no server starts (`haveDisplay` tells which). The root
// ends last. Listing the tests starts nothing. In a sanitized build the leak
// check runs right after the tests, while Mesa's driver is loaded: it is
// unloaded at exit with allocations of its own that the check at exit can
// neither attribute nor suppress, so that one is skipped.
int runTestsOnOwnXServer(int argc, char** argv, std::unique_ptr<TestRoot>& root, const std::string& screen,
                         bool& haveDisplay, const ApplicationStart& start);

} // namespace testsupport
