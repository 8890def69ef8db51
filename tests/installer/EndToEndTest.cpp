// setuptool as the installation package runs it, from the installation root
// that the build lays out (cmake --install), on a sandboxed machine and home
// that hold none of the suite: the hosts it reports, install and config, the
// test host running every filter of the installation through the installed
// links on a real photograph, the background report of the suite's running
// programs, the installed palette beside the host showing a section per
// installed application and running each of them through the plug-in, then
// uninstall and reset, after which home, machine and host folders hold
// exactly what they held before.

#include "ApplicationCorrections.h"
#include "CommandObject.h"
#include "StaticTables.h"
#include "TreeSnapshot.h"

#include "testsupport/ChildProcess.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"
#include "testsupport/WaitUntil.h"
#include "testsupport/XServer.h"

#include <testhost/FilterHost.h>
#include <testhost/FilterRuns.h>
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
#include <QSettings>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include <testsupport/NoXServer.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using installer_test::difference;
using installer_test::snapshot;
using os::registry::Hive;
using testsupport::writeBytes;

using installer_test::b64;

constexpr HostKey key(const char (&code)[5])
{
    return HOST_FOURCC(code[0], code[1], code[2], code[3]);
}

const char* const kHiddenFilters[] = {"Vel7SkyFilter...",        "Vel7StrongNoiseFilter...", "Vel7ShadowsFilter...",
                                      "Vel7SkinFilter...",       "Vel7BackgroundFilter...",  "Vel7HotPixelsFilter...",
                                      "Vel7FineStructuresFilter..."};

// The palette's sections of the installed descriptions, in the palette's
// order, with the application each runs: HDR Lumo's single-image tone
// mapping has a section of its own, the meta-presets come last.
const char* const kSections[] = {"hdrlumo",  "hdrlumo",    "analoglumo", "colorlumo", "silverlumo",
                                 "quellapp", "veradoreza", "sharpenout", "tamberapp"};
constexpr int kSectionCount = 10;
constexpr int kTile = 43; // a folded section and the 1 px gap below it

bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit = 180s)
{
    return testsupport::waitUntil(condition, limit);
}

class Setuptool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A version of the first host (the one whose folder the palette is
        // read below: reported without a closing separator), one of the
        // second, the catalogue host with its preferences alone, as a fresh
        // installation leaves it. Nothing of the suite, and none of the
        // system's or the user's folders it may make (the user's cache and
        // pictures among them).
        const auto machine = [](const std::string& key, const char* name, const fs::path& value) {
            ASSERT_TRUE(os::registry::writeValue(Hive::LocalMachine, key, name, value.string(),
                                                 os::registry::WriteMode::CreateKey));
        };
        machine("SOFTWARE\\Adobe\\Photoshop\\60.0", "PluginPath", hosts / "cs6/Plug-ins");
        machine("SOFTWARE\\Adobe\\Photoshop Elements\\2020\\PluginPath", ".", hosts / "pse/Plug-ins");
        writeBytes(root.configHome() / "Adobe/Lightroom/Preferences/Lightroom Classic Preferences.agprefs", "");
        writeBytes(hosts / "cs6/Plug-ins/own.8bf", "the host's own");
        fs::create_directories(hosts / "pse/Plug-ins");
        testsupport::placeInstallationRoot(VZ_INSTALLATION_ROOT, install);
    }
    testsupport::RunResult run(const std::vector<std::string>& args) const
    {
        const testsupport::RunResult result =
            testsupport::runProgram((install / "bin/setuptool").string(), args, root.path());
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
    void loadInstalledPlugins(const fs::path& hostFolder);
    void runEveryInstalledFilter();
    void runEachApplicationFromThePalette();

    testsupport::TestRoot root;
    fs::path hosts = root.path() / "hosts";
    fs::path install = root.path() / "install";
    testhost::FilterHost host;
};

// The host finds every filter of the suite through the links in its folder.
void Setuptool::loadInstalledPlugins(const fs::path& hostFolder)
{
    ASSERT_FALSE(host.loadPluginFolder(hostFolder).empty());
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
}

// Each filter on a real photograph: the applications found by their recorded
// paths, the hidden filters, the merge filter.
void Setuptool::runEveryInstalledFilter()
{
    host.setAutomationSupported(false);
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
    ASSERT_TRUE(host.documents().closeCurrent());
}

// The installed palette beside the host, on an X server of its own: a folded
// section per installed description and the meta-presets; a click on each
// application's tile plays that application's entry of the filter plug-in,
// whose result comes back and becomes the section's last edit. Closed by the
// host, it leaves what it made behind for the uninstallation.
void Setuptool::runEachApplicationFromThePalette()
{
    testsupport::XServer xserver{{"-screen", "0", "1280x800x24"}};
    ASSERT_FALSE(xserver.display().empty());
    testhost::PaletteHost palette(xserver.display());
    ASSERT_NE(palette.server().port(), 0);
    host.setAutomationSupported(true);
    ASSERT_NE(host.documents().open(photograph("16")), nullptr);
    // The host's ids of the palette's entries ("VelZuradezudi7 <application>")
    // name the plug-in's entry of the application.
    std::map<std::string, std::string> scopes;
    for (const auto& plugin : host.plugins())
        for (const testhost::PluginEntryInfo& entry : plugin->listedEntries())
            scopes[entry.name] = entry.scope();
    palette.server().setFilterLauncher(
        testhost::pluginRun(host, testhost::paletteEntryScopes(host, palette.server()), palette.lastEditSink()));
    // The palette's message feed: refused at once on this machine, never the maker's server.
    writeBytes(root.configHome() / "Vel Zuradezudi 7" / "Vel Zuradezudi 7 Palette.conf",
               "[General]\nmessageFeedUrl=https://127.0.0.1:1/feed.xml\n");
    palette.launch((install / "bin/Vel Zuradezudi 7 Rezover Ivu").string(), {{"DISPLAY", xserver.display()},
                                                                              {"QT_QPA_PLATFORM", "xcb"},
                                                                              {"QT_XCB_GL_INTEGRATION", "none"},
                                                                              {"QT_QUICK_BACKEND", "software"}});
    ASSERT_TRUE(palette.waitUntilReady(120s));
    ASSERT_TRUE(palette.palette().call("setVisible", "true").ok);
    std::uint32_t window = 0;
    ASSERT_TRUE(waitUntil([&] {
        window = palette.display().findWindow("Kestrel Tool");
        return window && palette.display().isViewable(window);
    }));
    // Title bar, bottom bar, the sections and the gaps around them.
    ASSERT_EQ(palette.display().geometry(window).height, 28 + 24 + 42 * kSectionCount + (kSectionCount + 1))
        << "every installed application's section shows";

    std::set<std::string> ran;
    for (int section = 0; section < int(std::size(kSections)); ++section) {
        if (section == 1)
            continue; // HDR Lumo's second section runs it again
        SCOPED_TRACE(kSections[section]);
        const std::size_t steps = host.actions().size();
        const std::size_t launches = palette.server().requests("CallFilter").size();
        palette.display().click(window, 113, 24 + section * kTile + 21);
        ASSERT_TRUE(waitUntil([&] { return palette.server().requests("CallFilter").size() == launches + 1; }));
        // The launch is over once the palette waits for the next one.
        ASSERT_TRUE(waitUntil([&] {
            const auto mode = palette.palette().call("getKestrelMode", "");
            return mode.ok && mode.reply.empty();
        }));
        ASSERT_EQ(host.actions().size(), steps + 1) << "the application applied";
        EXPECT_EQ(host.actions().back().scope, scopes.at(kSections[section]));
        ran.insert(kSections[section]);
    }
    EXPECT_EQ(ran.size(), 8u);
    // Each section now holds its last edit, which the palette keeps.
    QSettings lastEdits(QString::fromStdString(
                            (root.dataHome() / "Orv/Vel Zuradezudi 7/Vel Zuradezudi 7 Palette/com.orv.Vel7.kestrel.lastedit.prefs")
                                .string()),
                        QSettings::IniFormat);
    EXPECT_EQ(lastEdits.childGroups().size(), 8) << lastEdits.childGroups().join(", ").toStdString();
    ASSERT_EQ(palette.close(120s), 0);
}

TEST_F(Setuptool, FromTheBuildsRootInstallsRunsAndLeavesNoTraceAfterUninstallAndReset)
{
    if (!testsupport::XServer::installed())
        VZ_NO_X_SERVER("no Xvfb on this machine for the palette's run");
    const std::vector<fs::path> roots = {root.home(), root.machineRoot(), hosts};
    const auto before = snapshot(roots);
    const testsupport::RunResult info = run({});
    const QJsonArray found =
        QJsonDocument::fromJson(QByteArray::fromBase64(QByteArray::fromStdString(info.out))).object()["system"]
            .toObject()["hosts"]
            .toArray();
    ASSERT_EQ(found.size(), 3) << info.out;

    // The hosts' folders as the detection reports them, without a closing separator.
    const QString rootDir = QString::fromStdString(install.string());
    run({"--install", b64({{"hosts", found}, {"rootDir", rootDir}, {"language", 1}, {"isUpdate", "false"}})});
    run({"--config", b64({{"hosts", found}, {"rootDir", rootDir}, {"language", 1}, {"version", "7.0.4"}})});

    // The records meet their readers.
    for (const QString& product : setup::productList())
        EXPECT_EQ(vuz::toUtf8(vuz::getPluginPath(product.toStdString())), (install / "bin" / product.toStdString()).string());
    EXPECT_EQ(vuz::getVelConfigParameterValue(vuz::getVelZuradezudiConfigPath(), "Update", "Version"), "7.0.4");
    EXPECT_EQ(os::registry::readValue(Hive::LocalMachine, "SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\Locations",
                                      "0_Path"),
              (hosts / "cs6/Plug-ins").string());
    for (const fs::path& folder : {hosts / "cs6/Plug-ins", hosts / "pse/Plug-ins"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(fs::read_symlink(folder / "Orv3/Vel Zuradezudi 7/colorlumo/VelZuradezudi.8bf.lnk"),
                  install / "bin/plugins/VelZuradezudi.8bf");
        EXPECT_TRUE(fs::is_symlink(folder / "Orv3/Vel Zuradezudi 7/hdrlumo/Vel7HDRMerge.8li.lnk"));
        EXPECT_TRUE(fs::is_symlink(folder / "Orv3/Vel Zuradezudi 7/quellapp/Vel7SkyFilter.8bf.lnk"));
        for (const QString& product : setup::productList())
            EXPECT_TRUE(fs::exists(folder / "Orv3/Vel Zuradezudi 7" / product.toStdString() /
                                   (product.toStdString() + ".config")))
                << "the palette's description of " << product.toStdString();
    }
    // The machine's data the root brought, moved; the catalogue host's presets.
    EXPECT_TRUE(fs::exists(root.machineRoot() / "Orv/Kestrel Palette/resource/acknowledgments.html"));
    EXPECT_FALSE(fs::exists(install / "appData"));
    EXPECT_TRUE(fs::exists(root.configHome() / "Adobe/Lightroom/External Editor Presets/tamberapp.lrtemplate"));

    ASSERT_NO_FATAL_FAILURE(loadInstalledPlugins(hosts / "cs6/Plug-ins/Orv3/Vel Zuradezudi 7"));
    ASSERT_NO_FATAL_FAILURE(runEveryInstalledFilter());
    // The applications that look for the engine's texture and shader folders
    // found them in the installation.
    for (const auto& entry : fs::directory_iterator(root.configHome() / "Orv/Vel Zuradezudi 7/logs")) {
        const std::string log = testsupport::readBytes(entry.path());
        EXPECT_EQ(log.find("Supposed folders doesn't exist"), std::string::npos) << entry.path();
    }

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

    ASSERT_NO_FATAL_FAILURE(runEachApplicationFromThePalette());
    // The runs left their marks in this home: the database and its backups.
    EXPECT_FALSE(fs::is_empty(root.dataHome() / "Orv/Vel Zuradezudi 7/dbBackups"));

    // What is there goes, what is not is no failure.
    for (const auto& removal : {run({"--uninstall", b64({})}), run({"--resetConfig", "1"})})
        EXPECT_EQ(removal.err.find("Failed to"), std::string::npos) << removal.err;
    // What a person finds then: everything as before, and beside it the log
    // files of the suite's programs in their folder, which stay as any
    // program's logs do.
    auto after = snapshot(roots);
    const fs::path logs = installer_test::logFolder(root);
    std::set<std::string> logFiles;
    for (auto it = after.begin(); it != after.end();) {
        const fs::path entry(it->first);
        const bool logFile = entry.parent_path() == logs && entry.extension() == ".log" && it->second != "<folder>";
        if (logFile)
            logFiles.insert(entry.filename().string());
        it = logFile ? after.erase(it) : std::next(it);
    }
    EXPECT_FALSE(logFiles.empty());
    for (const fs::path& holder : {logs, logs.parent_path(), logs.parent_path().parent_path()})
        if (const auto it = after.find(holder.string());
            it != after.end() && it->second == "<folder>" && !before.count(holder.string()))
            after.erase(it);
    EXPECT_TRUE(after == before) << difference(after, before);
}

} // namespace
