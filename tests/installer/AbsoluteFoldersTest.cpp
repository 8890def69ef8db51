// setuptool as the package runs it, each run from a working folder of the
// sandbox's own, given what a machine's store or a package may name without
// an absolute folder: a newer host version without a folder of common files,
// host folders and installation roots that are empty or relative. Nothing is
// ever written relative to the working folder, at the file system's root or
// anywhere else outside the sandbox.

#include "CommandObject.h"
#include "TreeSnapshot.h"

#include "testsupport/RunProgram.h"
#include "testsupport/TestRoot.h"

#include <os/Registry.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <set>

namespace {

namespace fs = std::filesystem;
using installer_test::difference;
using installer_test::snapshot;
using os::registry::Hive;
using testsupport::writeBytes;

using installer_test::b64;

QString text(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// What the installation package leaves in a root: the plug-ins with a
// palette description, the applications, the machine's data, sample pictures
// and a catalogue host's module.
void stage(const fs::path& installRoot)
{
    writeBytes(installRoot / "bin/plugins/VelZuradezudi.8bf", "filter");
    writeBytes(installRoot / "bin/plugins/automation/Vel7HDRMerge.8li", "automation");
    writeBytes(installRoot / "bin/plugins/hdrlumo.config", "hdr config");
    for (const char* application :
         {"tamberapp", "silverlumo", "colorlumo", "analoglumo", "hdrlumo", "quellapp", "veradoreza", "sharpenout"}) {
        writeBytes(installRoot / "bin" / application, "#!/bin/sh\n");
        fs::permissions(installRoot / "bin" / application, fs::perms::owner_all);
    }
    writeBytes(installRoot / "bin/lrplugins/Vel7PluginParam.lrplugin/Info.lua", "module");
    writeBytes(installRoot / "appData/Kestrel Palette/resource/acknowledgments.html", "thanks");
    writeBytes(installRoot / "pictures/1033/sample.jpg", "picture");
}

// The names at the file system's root: nothing is made there.
std::set<std::string> atTheFileSystemsRoot()
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator("/"))
        names.insert(entry.path().filename().string());
    return names;
}

class AbsoluteFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(work);
        fs::create_directories(elsewhere);
        fs::create_directories(hosts / "ps/Plug-ins");
        stage(installRoot);
        // Every run logs into the programs' log folder, which stays: there
        // from the start, it is left out of the comparisons.
        fs::create_directories(installer_test::logFolder(root));
    }
    // setuptool run in the folder; what it prints is kept outside the sandbox's folders.
    testsupport::RunResult run(const std::vector<std::string>& args, const fs::path& folder) const
    {
        std::vector<std::string> inFolder = {"-c", "cd \"$1\" && shift && exec \"$@\"", "sh", folder.string(),
                                             SETUPTOOL_PATH};
        inFolder.insert(inFolder.end(), args.begin(), args.end());
        return testsupport::runProgram("/bin/sh", inFolder, root.path());
    }
    // Everything of the sandbox but the programs' logs and the staged root.
    installer_test::Tree sandbox() const
    {
        return snapshot({root.home(), root.machineRoot(), hosts, work, elsewhere}, {installer_test::logFolder(root)});
    }

    testsupport::TestRoot root;
    fs::path work = root.path() / "work";
    fs::path elsewhere = root.path() / "elsewhere";
    fs::path hosts = root.path() / "hosts";
    fs::path installRoot = root.path() / "vz7";
};

// A version from 100 on, on a machine whose store names no folder of common
// files: the report gives it the machine's shared folder, the install links
// the plug-ins there and not in the working folder, the records name it, and
// an uninstall from another folder takes it all away again, the folders the
// installation made for it among them.
TEST_F(AbsoluteFolders, ANewerHostVersionIsInstalledInTheMachinesSharedFolderAndGoesWithTheUninstall)
{
    ASSERT_TRUE(os::registry::writeValue(Hive::LocalMachine, "SOFTWARE\\Adobe\\Photoshop\\130.0", "PluginPath", "x",
                                         os::registry::WriteMode::CreateKey));
    const auto roots = atTheFileSystemsRoot();
    const auto before = sandbox();

    const auto report = run({}, work);
    ASSERT_EQ(report.exitCode, 0) << report.err;
    const QJsonArray found = QJsonDocument::fromJson(QByteArray::fromBase64(QByteArray::fromStdString(report.out)))
                                 .object()["system"]
                                 .toObject()["hosts"]
                                 .toArray();
    ASSERT_EQ(found.size(), 1) << report.out;
    const fs::path shared = root.machineRoot() / "Common Files/Adobe/Plug-Ins/CC";
    EXPECT_EQ(found[0].toObject()["pluginPath"].toString(), text(shared) + "/");

    const QJsonObject params{{"hosts", found}, {"rootDir", text(installRoot)}, {"language", 1}, {"version", "7.0.4"}};
    for (const char* command : {"--install", "--config"}) {
        const auto done = run({command, b64(params)}, work);
        EXPECT_EQ(done.exitCode, 0) << command << ": " << done.err;
    }
    EXPECT_EQ(fs::read_symlink(shared / "Orv3/Vel Zuradezudi 7/hdrlumo/VelZuradezudi.8bf.lnk"),
              installRoot / "bin/plugins/VelZuradezudi.8bf");
    EXPECT_TRUE(fs::is_empty(work)) << "nothing in the working folder";
    EXPECT_EQ(os::registry::readValue(Hive::LocalMachine, "SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\Locations",
                                      "0_Path"),
              shared.string() + "/");

    for (const std::vector<std::string>& removal :
         {std::vector<std::string>{"--uninstall", b64({})}, std::vector<std::string>{"--resetConfig", "1"}}) {
        const auto done = run(removal, elsewhere);
        EXPECT_EQ(done.exitCode, 0) << done.err;
    }
    // The machine's store still declares the host; the rest is as before.
    const auto after = sandbox();
    EXPECT_TRUE(after == before) << difference(after, before);
    EXPECT_FALSE(fs::exists(root.machineRoot() / "Common Files"));
    EXPECT_EQ(atTheFileSystemsRoot(), roots);
}

// Host folders that are empty or relative, as a package may send them: no
// host gets anything, the run says why, and neither the working folder nor
// the file system's root holds anything of the suite.
TEST_F(AbsoluteFolders, AHostFolderThatIsNotAbsoluteGetsNothingInstalled)
{
    const auto roots = atTheFileSystemsRoot();
    const QJsonArray relative{QJsonObject{{"appName", "relative"}, {"pluginPath", "Plug-ins"}, {"type", 0}},
                              QJsonObject{{"appName", "empty"}, {"pluginPath", ""}, {"type", 1}},
                              QJsonObject{{"appName", "catalogue"}, {"pluginPath", "Adobe/Lightroom/"}, {"type", 2}}};
    const auto done =
        run({"--install", b64({{"hosts", relative}, {"rootDir", text(installRoot)}, {"language", 1}})}, work);
    EXPECT_EQ(done.exitCode, 0) << done.err;
    for (const char* host : {"relative", "empty", "catalogue"})
        EXPECT_NE(done.err.find(std::string("The host ") + host + " names no absolute plug-in folder"),
                  std::string::npos)
            << done.err;
    EXPECT_TRUE(fs::is_empty(work)) << "nothing in the working folder";
    EXPECT_EQ(atTheFileSystemsRoot(), roots);
}

// An installation root that is missing, empty or relative is refused before
// anything changes: a relative one would be taken in the working folder (and
// its staging folders removed there), an empty one at the file system's
// root, and the records would start the applications from there. The run
// ends with a code of its own and says why.
TEST_F(AbsoluteFolders, AnInstallationRootThatIsNotAbsoluteIsRefusedAndNothingChanges)
{
    stage(work / "vz7");
    const QJsonArray hostsFound{
        QJsonObject{{"appName", "Photoshop CS6"}, {"pluginPath", text(hosts / "ps/Plug-ins")}, {"type", 0}}};
    struct Case {
        const char* name;
        QJsonObject params;
    };
    const std::vector<Case> cases = {
        {"relative", {{"hosts", hostsFound}, {"rootDir", "vz7"}, {"language", 1}}},
        {"empty", {{"hosts", hostsFound}, {"rootDir", ""}, {"language", 1}}},
        {"missing", {{"hosts", hostsFound}, {"language", 1}}},
    };
    const auto roots = atTheFileSystemsRoot();
    const auto before = sandbox();
    for (const Case& c : cases) {
        for (const std::string command : {"install", "config"}) {
            SCOPED_TRACE(std::string(c.name) + " " + command);
            QJsonObject params = c.params;
            params["version"] = "7.0.4";
            const auto done = run({"--" + command, b64(params)}, work);
            EXPECT_EQ(done.exitCode, 2) << done.err;
            EXPECT_NE(done.err.find("is not an absolute folder: the " + command +
                                    " command is refused and nothing is changed"),
                      std::string::npos)
                << done.err;
            const auto after = sandbox();
            EXPECT_TRUE(after == before) << difference(after, before);
        }
    }
    const auto samples = run({"--samples", b64({{"rootDir", "vz7"}, {"lang", 1}})}, work);
    EXPECT_EQ(samples.exitCode, 2) << samples.err;
    const auto after = sandbox();
    EXPECT_TRUE(after == before) << difference(after, before);
    EXPECT_EQ(atTheFileSystemsRoot(), roots);
}

} // namespace
