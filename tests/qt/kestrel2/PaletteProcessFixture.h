#pragma once

// The palette process as the host side starts it, on an X server of the
// test's own beside the test host's main window, and its log.
#include <testhost/PaletteHost.h>
#include <testsupport/NoXServer.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace palettetest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kLong = 60s; // only ever reached when something is broken
constexpr const char* kTestingKey = "SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\Vel Zuradezudi 7 Palette\\1";

// Whether the condition comes true before kLong has passed, asked every 20 ms.
inline bool waitUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + kLong;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class PaletteProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::XServer::installed())
            VZ_NO_X_SERVER("no Xvfb on this machine");
        ASSERT_FALSE(xserver.display().empty());
        // The palette's message feed: refused at once on this machine, never the maker's server.
        testsupport::writeBytes(root.configHome() / "Vel Zuradezudi 7" / "Vel Zuradezudi 7 Palette.conf",
                                "[General]\nmessageFeedUrl=https://127.0.0.1:1/feed.xml\n");
        host = std::make_unique<testhost::PaletteHost>(xserver.display());
        ASSERT_NE(host->server().port(), 0);
        ASSERT_NE(host->window(), 0u);
    }

    void launch(std::optional<std::vector<std::string>> arguments = std::nullopt,
                std::map<std::string, std::string> environment = {})
    {
        // Without the GL integration the window system's drivers stay out of
        // the process; the views draw in software.
        environment.insert({{"DISPLAY", xserver.display()},
                            {"QT_QPA_PLATFORM", "xcb"},
                            {"QT_XCB_GL_INTEGRATION", "none"},
                            {"QT_QUICK_BACKEND", "software"}});
        if (arguments)
            host->launchWithArguments(PALETTE_EXECUTABLE, *arguments, environment);
        else
            host->launch(PALETTE_EXECUTABLE, environment);
        ASSERT_TRUE(host->process()->started());
    }

    // The lines of the palette's log file (one per run in a fresh home). The
    // palette writes while the test reads: a last line without its end may be
    // only the start of one ("listening on 127.0.0.1:41" of port 41431) and
    // is left out unless asked for.
    std::vector<std::string> logLines(bool withUnfinished = false) const
    {
        std::vector<std::string> lines;
        const fs::path folder = root.configHome() / "Orv" / "Vel Zuradezudi 7" / "logs";
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.path().filename().string().rfind("Vel Zuradezudi 7 Palette.", 0) != 0)
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::size_t start = 0;
            for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
                lines.push_back(text.substr(start, end - start));
            if (withUnfinished && start < text.size())
                lines.push_back(text.substr(start));
        }
        return lines;
    }

    // The messages of the log lines, without time, logger, level and place.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> found;
        static const std::regex line(R"(^\[[^\]]*\] \[[^\]]*\] \[[^\]]*\] (<[^>]*><[^>]*> |\[[^\]]*\] )?(.*)$)");
        for (const auto& text : logLines()) {
            std::smatch match;
            if (std::regex_match(text, match, line))
                found.push_back(match[2]);
        }
        return found;
    }

    // The whole log, for a failure's message: what the palette did last.
    std::string logText() const
    {
        std::string text = "the palette's log:\n";
        for (const auto& line : logLines(true))
            text += line + '\n';
        return text;
    }

    std::size_t count(const std::string& message) const
    {
        const auto all = messages();
        return std::size_t(std::count(all.begin(), all.end(), message));
    }

    testsupport::TestRoot root;
    testsupport::XServer xserver{{"-screen", "0", "1280x800x24"}};
    std::unique_ptr<testhost::PaletteHost> host;
};

} // namespace palettetest
