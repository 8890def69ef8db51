#pragma once

// A run's own desktop: a home in a temporary folder, read by nothing before
// it is set, and an X server (1280 x 800) that the Qt programs of the run
// draw on through xcb.

#include <testsupport/XServer.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace benchsupport {

class OwnDisplay {
public:
    OwnDisplay()
    {
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            ::setenv(variable, home.path().toLocal8Bit().constData(), 1);
        if (!testsupport::XServer::installed()) {
            std::fprintf(stderr, "no Xvfb to run an X server\n");
            return;
        }
        server = std::make_unique<testsupport::XServer>(std::vector<std::string>{"-screen", "0", "1280x800x24"});
        if (server->display().empty()) {
            std::fprintf(stderr, "Xvfb did not start\n");
            server.reset();
            return;
        }
        ::setenv("DISPLAY", server->display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    // Whether the X server runs; the run has nothing to draw on otherwise.
    bool ready() const { return server != nullptr; }
    const QTemporaryDir& homeFolder() const { return home; }

private:
    QTemporaryDir home;
    std::unique_ptr<testsupport::XServer> server;
};

} // namespace benchsupport
