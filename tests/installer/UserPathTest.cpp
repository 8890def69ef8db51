// An installed collection as a user gets it: the host finds the filter
// plug-in through the installation's link in its plug-in folder, the plug-in
// finds the application by the path the configuration recorded, and the
// result comes back into the photograph.

#include "CommandObject.h"

#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"

#include <testhost/FilterHost.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

using installer_test::b64;

TEST(UserPath, TheHostRunsAnApplicationThroughTheInstalledPlugin)
{
    testsupport::TestRoot root;
    root.setEnv("VZ_SCRIPTED_APP", "status=success invert");
    root.setEnv("VZ_SCRIPTED_APP_LOG", (root.path() / "application.log").string());
    // The installation root: the plug-in with its utility library, and the
    // application under its installed name.
    const fs::path install = root.path() / "install";
    fs::create_directories(install / "bin/plugins");
    for (const auto& entry : fs::directory_iterator(fs::path(PLUGIN_FILE).parent_path()))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), install / "bin/plugins" / entry.path().filename());
    fs::copy_file(SCRIPTED_APP, install / "bin/colorlumo");

    const fs::path hostFolder = root.path() / "host/Plug-ins";
    fs::create_directories(hostFolder);
    const QJsonObject params{
        {"hosts", QJsonArray{QJsonObject{{"appName", "Photoshop CS6"}, {"pluginPath", QString::fromStdString(hostFolder.string())}, {"type", 0}}}},
        {"rootDir", QString::fromStdString(install.string())},
        {"language", 1},
        {"version", "7.0.4"}};
    for (const char* command : {"--install", "--config"}) {
        const auto run = testsupport::runProgram(SETUPTOOL_PATH, {command, b64(params)}, root.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    const fs::path installed = hostFolder / "Orv3/Vel Zuradezudi 7/colorlumo";
    ASSERT_TRUE(fs::is_symlink(installed / (fs::path(PLUGIN_FILE).filename().string() + ".lnk")));

    testhost::FilterHost host;
    ASSERT_FALSE(host.loadPluginFolder(installed).empty());
    host.setAutomationSupported(false);
    testhost::Document document;
    document.title = "Photograph";
    document.depth = 8;
    document.width = 96;
    document.height = 72;
    document.pixels.resize(96 * 72 * 3);
    for (std::size_t i = 0; i < document.pixels.size(); ++i)
        document.pixels[i] = static_cast<std::uint8_t>(i * 7 + 3);
    auto expected = document.pixels;
    for (auto& sample : expected)
        sample = static_cast<std::uint8_t>(255 - sample);
    host.documents().add(std::move(document));

    const auto run = host.runFilter("colorlumo");
    EXPECT_EQ(run.lastResult(), 0);
    EXPECT_EQ(host.documents().current()->pixels, expected);
    EXPECT_NE(testsupport::readBytes(root.path() / "application.log").find("-h"), std::string::npos);
}

} // namespace
