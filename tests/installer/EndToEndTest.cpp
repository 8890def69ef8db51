// setuptool as the installation package runs it, on a fake machine with the
// suite's real programs: the hosts it reports, install and config, the test
// host running every filter of the installation through the installed links
// on a real photograph, the background report of the suite's running
// programs, a run of the real palette, then uninstall and reset, after which
// home, machine and host folders hold what they held before.

#include "ApplicationCorrections.h"
#include "StaticTables.h"
#include "TreeSnapshot.h"

#include "testsupport/ChildProcess.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "testsupport/XServer.h"

#include <testhost/FilterHost.h>
#include <testhost/PaletteHost.h>

#include <os/KnownFolders.h>
#include <os/Registry.h>
#include <vuz/ConfigUtils.h>
#include <vuz/PluginUtils.h>
#include <vuz/SystemUtils.h>
#include <vuz/Utf8.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <testsupport/NoXServer.h>

namespace {

namespace fs = std::filesystem;
using installer_test::difference;
using installer_test::snapshot;
using os::registry::Hive;
using testsupport::writeBytes;

std::string b64(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64().toStdString();
}

constexpr HostKey key(const char (&code)[5])
{
    return HOST_FOURCC(code[0], code[1], code[2], code[3]);
}

// The built applications, by product name.
const std::map<std::string, std::string> kBuiltApplications = {
    {"analoglumo", ANALOGLUMO}, {"colorlumo", COLORLUMO},   {"quellapp", QUELLAPP},     {"hdrlumo", HDRLUMO},
    {"sharpenout", SHARPENOUT}, {"veradoreza", VERADOREZA}, {"silverlumo", SILVERLUMO}, {"tamberapp", TAMBERAPP}};

const char* const kHiddenFilters[] = {"Vel7SkyFilter...",        "Vel7StrongNoiseFilter...", "Vel7ShadowsFilter...",
                                      "Vel7SkinFilter...",       "Vel7BackgroundFilter...",  "Vel7HotPixelsFilter...",
                                      "Vel7FineStructuresFilter..."};

// A file of the build in the installation: a hard link where the file
// system allows one, a copy elsewhere.
void place(const fs::path& built, const fs::path& installed)
{
    fs::create_directories(installed.parent_path());
    std::error_code linked;
    fs::create_hard_link(built, installed, linked);
    if (linked)
        fs::copy_file(built, installed);
}

class Setuptool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two versions of the first host, one of the second, the catalogue host.
        const auto machine = [](const std::string& key, const char* name, const fs::path& value) {
            ASSERT_TRUE(os::registry::writeValue(Hive::LocalMachine, key, name, value.string(),
                                                 os::registry::WriteMode::CreateKey));
        };
        machine("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir", hosts / "common");
        machine("SOFTWARE\\Adobe\\Photoshop\\60.0", "PluginPath", hosts / "cs6/Plug-ins");
        machine("SOFTWARE\\Adobe\\Photoshop\\170.0", "ApplicationPath", hosts / "cc2023");
        machine("SOFTWARE\\Adobe\\Photoshop Elements\\2020\\PluginPath", ".", hosts / "pse/Plug-ins");
        writeBytes(root.configHome() / "Adobe/Lightroom/Preferences/Lightroom Classic Preferences.agprefs", "");
        writeBytes(hosts / "cs6/Plug-ins/own.8bf", "the host's own");
        // Folders of the system and the hosts that are there before any installation.
        for (const fs::path& folder :
             {root.machineRoot() / "Start Menu/Programs", root.machineRoot() / "Pictures",
              root.configHome() / "Adobe/Lightroom/Modules", root.configHome() / "Adobe/Lightroom/Export Presets",
              root.configHome() / "Adobe/Lightroom/External Editor Presets", hosts / "common/Adobe/Plug-Ins/CC",
              hosts / "pse/Plug-ins", root.home() / ".cache"})
            fs::create_directories(folder);

        // The installation root as the package leaves it: the built plug-ins
        // with their utility library, and the built applications (links, so
        // that each finds what lies beside it in the build).
        for (const auto& entry : fs::directory_iterator(VZ_HOST_PLUGIN_DIR))
            if (entry.is_regular_file())
                place(entry.path(), install / "bin/plugins" / entry.path().filename());
        for (const QString& product : setup::productList())
            fs::create_symlink(kBuiltApplications.at(product.toStdString()), install / "bin" / product.toStdString());
        fs::create_symlink(PARAMSEXTRACTOR_PATH, install / "bin/paramsextractor");
        writeBytes(install / "bin/lrplugins/Vel7PluginParam.lrplugin/Info.lua", "module");
        writeBytes(install / "bin/lrplugins/Vel7HDR.lrplugin/Info.lua", "module");
        writeBytes(install / "hdrlumo/Vel7HDRLumoPro.cfg",
                   "<configuration>\n<group name=\"Language\">\n<key name=\"Language\" type=\"string\" value=\"en\"/>\n"
                   "</group>\n</configuration>\n");
        writeBytes(install / "pictures/1033/sample.jpg", "sample");
    }
    testsupport::RunResult run(const std::vector<std::string>& args) const
    {
        const testsupport::RunResult result = testsupport::runProgram(SETUPTOOL_PATH, args, root.path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The log goes to its file; standard error keeps to warnings.
        for (const char* level : {"] [info] ", "] [debug] ", "] [trace] "})
            EXPECT_EQ(result.err.find(level), std::string::npos) << result.err;
        return result;
    }
    // A real photograph, as the generator renders it.
    fs::path photograph(const std::string& depth) const
    {
        const testsupport::RunResult made = testsupport::runProgram(
            VZSAMPLES, {"--out", root.path().string(), "--size", "240x160", "--format", "tiff", "--depth", depth},
            root.path());
        EXPECT_EQ(made.exitCode, 0) << made.err;
        return root.path() / ("sample-240x160-" + depth + "bit.tif");
    }
    void runEveryInstalledFilter(const fs::path& hostFolder);

    testsupport::TestRoot root;
    fs::path hosts = root.path() / "hosts";
    fs::path install = root.path() / "install";
};

// The host finds every filter of the suite through the links in its folder
// and runs each on a real photograph.
void Setuptool::runEveryInstalledFilter(const fs::path& hostFolder)
{
    testhost::FilterHost host;
    ASSERT_FALSE(host.loadPluginFolder(hostFolder).empty());
    host.setAutomationSupported(false);
    std::set<std::string> listed, all;
    for (const auto& plugin : host.plugins()) {
        EXPECT_EQ(plugin->file().parent_path(), install / "bin/plugins") << "loaded through the installed link";
        for (const testhost::PluginEntryInfo& entry : plugin->listedEntries())
            listed.insert(entry.name);
        for (const testhost::PluginEntryInfo& entry : plugin->entries())
            all.insert(entry.name);
    }
    for (const QString& product : setup::productList())
        EXPECT_TRUE(listed.count(product.toStdString())) << product.toStdString();
    EXPECT_TRUE(listed.count("Merge to hdrlumo..."));
    for (const char* hidden : kHiddenFilters)
        EXPECT_TRUE(all.count(hidden) && !listed.count(hidden)) << hidden;

    const fs::path photo = photograph("8");
    ASSERT_NE(host.documents().open(photo), nullptr);
    const testhost::Document original = *host.documents().current();
    for (const auto& [product, corrections] : hostplugin_test::kApplicationCorrections) {
        SCOPED_TRACE(product);
        *host.documents().current() = original;
        testhost::FilterRunOptions options;
        testhost::Descriptor step;
        step.putText(key("conf"), corrections);
        options.descriptor = step;
        const testhost::FilterRunResult run = host.runFilter(product, options);
        ASSERT_EQ(run.lastResult(), 0);
        ASSERT_TRUE(run.descriptor);
        EXPECT_EQ(run.descriptor->integer(key("dRes")), 5106) << "the image comes back";
        if (*corrections)
            EXPECT_NE(host.documents().current()->pixels, original.pixels);
    }
    for (const char* hidden : kHiddenFilters) {
        SCOPED_TRACE(hidden);
        *host.documents().current() = original;
        ASSERT_EQ(host.runFilter(hidden).lastResult(), 0);
        EXPECT_NE(host.documents().current()->pixels, original.pixels);
    }

    // The merge filter brings a merged picture, as the merge leaves it in its
    // folder, into a 32-bit document.
    *host.documents().current() = original;
    ASSERT_TRUE(host.documents().changeDepth(32));
    testhost::Document& merged = *host.documents().current();
    std::vector<float> picture(merged.pixels.size() / sizeof(float));
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = 0.25f + float(original.pixels[i]) / 128.0f;
    const fs::path pictureFile = os::privateTempFolder() / "HDRLumoPro3_Tmp" / "merged.raw";
    writeBytes(pictureFile, std::string(reinterpret_cast<const char*>(picture.data()), picture.size() * sizeof(float)));
    testhost::FilterRunOptions mergeOptions;
    testhost::Descriptor mergeStep;
    mergeStep.putText(key("pRAW"), pictureFile.string());
    mergeOptions.descriptor = mergeStep;
    ASSERT_EQ(host.play("com.orv.Vel7.hdr.merge.filter", mergeOptions).lastResult(), 0);
    EXPECT_EQ(std::memcmp(host.documents().current()->pixels.data(), picture.data(), picture.size() * sizeof(float)), 0);
    fs::remove_all(pictureFile.parent_path());
}

TEST_F(Setuptool, InstallsIntoTheHostsItFindsAndLeavesNoTraceAfterUninstallAndReset)
{
    if (!testsupport::XServer::installed())
        VZ_NO_X_SERVER("no Xvfb on this machine for the palette's run");
    const testsupport::RunResult info = run({});
    const QJsonArray found =
        QJsonDocument::fromJson(QByteArray::fromBase64(QByteArray::fromStdString(info.out))).object()["system"]
            .toObject()["hosts"]
            .toArray();
    ASSERT_EQ(found.size(), 4) << info.out;
    const std::vector<fs::path> roots = {root.home(), root.machineRoot(), hosts};
    const auto before = snapshot(roots);

    const QString rootDir = QString::fromStdString(install.string());
    run({"--install", b64({{"hosts", found}, {"rootDir", rootDir}, {"language", 1}, {"isUpdate", "false"}})});
    run({"--config", b64({{"hosts", found}, {"rootDir", rootDir}, {"language", 1}, {"version", "7.0.4"}})});

    // The records meet their readers.
    for (const QString& product : setup::productList())
        EXPECT_EQ(vuz::toUtf8(vuz::getPluginPath(product.toStdString())), (install / "bin" / product.toStdString()).string());
    EXPECT_EQ(vuz::getVelConfigParameterValue(vuz::getVelZuradezudiConfigPath(), "Update", "Version"), "7.0.4");
    for (const fs::path& folder : {hosts / "cs6/Plug-ins", hosts / "common/Adobe/Plug-Ins/CC", hosts / "pse/Plug-ins"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(fs::read_symlink(folder / "Orv3/Vel Zuradezudi 7/colorlumo/VelZuradezudi.8bf.lnk"),
                  install / "bin/plugins/VelZuradezudi.8bf");
        EXPECT_TRUE(fs::is_symlink(folder / "Orv3/Vel Zuradezudi 7/hdrlumo/Vel7HDRMerge.8li.lnk"));
        EXPECT_TRUE(fs::is_symlink(folder / "Orv3/Vel Zuradezudi 7/quellapp/Vel7SkyFilter.8bf.lnk"));
    }
    runEveryInstalledFilter(hosts / "cs6/Plug-ins/Orv3/Vel Zuradezudi 7");

    // While the suite's programs run, the background report names each.
    {
        QStringList programs = setup::suiteExecutables();
        programs.replaceInStrings("VelZuradezudi7RezoverIvu", "Vel Zuradezudi 7 Rezover Ivu");
        std::vector<std::unique_ptr<testsupport::RunningProgram>> running;
        for (const QString& program : programs)
            running.push_back(std::make_unique<testsupport::RunningProgram>(root.path() / "running" / program.toStdString()));
        const QJsonArray background =
            QJsonDocument::fromJson(QByteArray::fromBase64(QByteArray::fromStdString(run({"--background"}).out)))
                .object()["background"]
                .toArray();
        for (const QString& name : setup::suiteExecutables())
            EXPECT_TRUE(background.contains(name)) << name.toStdString();
    }
    EXPECT_TRUE(fs::exists(root.configHome() / "Adobe/Lightroom/Modules/Vel7PluginParam.lrplugin/Vel7Tamberconfig.lua"));
    EXPECT_TRUE(fs::exists(root.machineRoot() / "Pictures/Vel 7 Perspective Samples/sample.jpg"));
    EXPECT_FALSE(fs::exists(install / "bin/lrplugins"));
    EXPECT_FALSE(fs::exists(install / "pictures"));

    // The applications have run: their database, caches.
    fs::create_directories(root.dataHome() / "Orv/Vel Zuradezudi 7");
    fs::copy_file(VZ_SEED_DATABASE, root.dataHome() / "Orv/Vel Zuradezudi 7/data.db",
                  fs::copy_options::overwrite_existing);
    writeBytes(root.dataHome() / "Orv/hdrlumo/cache/thumbnail", "");
    // The palette has run in this home, beside a host on an X server of its
    // own, and was closed by the host: what it leaves behind stays for the
    // uninstallation.
    {
        testsupport::XServer xserver{{"-screen", "0", "1280x800x24"}};
        ASSERT_FALSE(xserver.display().empty());
        testhost::PaletteHost host(xserver.display());
        ASSERT_NE(host.server().port(), 0);
        // The palette's message feed: refused at once on this machine, never the maker's server.
        writeBytes(root.configHome() / "Vel Zuradezudi 7" / "Vel Zuradezudi 7 Palette.conf",
                   "[General]\nmessageFeedUrl=https://127.0.0.1:1/feed.xml\n");
        host.launch(PALETTE_EXECUTABLE, {{"DISPLAY", xserver.display()},
                                         {"QT_QPA_PLATFORM", "xcb"},
                                         {"QT_XCB_GL_INTEGRATION", "none"},
                                         {"QT_QUICK_BACKEND", "software"}});
        ASSERT_TRUE(host.waitUntilReady(std::chrono::seconds(120)));
        ASSERT_EQ(host.close(std::chrono::seconds(120)), 0);
    }
    // The run left its mark in this home: the backup of the database it opened.
    EXPECT_FALSE(fs::is_empty(root.dataHome() / "Orv/Vel Zuradezudi 7/dbBackups"));

    run({"--uninstall", b64({})});
    run({"--resetConfig", "1"});
    const auto after = snapshot(roots);
    EXPECT_TRUE(after == before) << difference(after, before);
}

} // namespace
