#pragma once

#include "ProcessTools.h"

#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <QString>
#include <QStringList>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// An application started with the test option in a window on an X server of
// the test's own, and the Python script that drives it from outside through
// its UI automation server, as a person would.
namespace startuptest {

// Every log file below the folder whose name starts with the prefix, one after the other.
std::string logsOf(const std::filesystem::path& folder, const std::string& logPrefix);

// An application executable of a table over the applications, by its short name.
struct ApplicationProgram {
    const char* name;
    const char* program;
};
void PrintTo(const ApplicationProgram& application, std::ostream* out);

// A generated 8-bit JPEG photograph of that size ("900x600") in the folder,
// made by the sample generator at that path; empty when it could not be made.
std::filesystem::path generatedPhoto(const std::string& generator, const std::filesystem::path& folder,
                                     const std::string& size);

// A generated 600 x 400 JPEG photograph named "photo.jpg" in the folder,
// with the notice that a first JPEG brings switched off for the root's
// applications (it would lie over their windows); empty when it could not
// be made.
std::filesystem::path photoWithoutNotice(testsupport::TestRoot& root, const std::string& generator,
                                         const std::filesystem::path& folder);

class AutomatedRun {
public:
    // The test's environment points at a new X server of that screen size
    // ("1280x800"), Qt Quick's software renderer (no GLX driver to leave
    // allocations behind), the automation token and the screenshot folder.
    AutomatedRun(testsupport::TestRoot& root, std::string token, std::string logPrefix,
                 const std::string& screen = "1280x800");
    AutomatedRun(const AutomatedRun&) = delete;
    AutomatedRun& operator=(const AutomatedRun&) = delete;

    // Whether the X server accepts clients.
    bool ready() const { return !m_server.display().empty(); }
    // The X server's display (":<number>").
    const std::string& display() const { return m_server.display(); }
    // Starts the program on the X server with the test option on a free
    // port, followed by the arguments, and waits until its server listens;
    // false when it does not within two minutes. Its standard error goes to
    // errors(). The application ends with this object, whichever way the test
    // leaves. The overrides change its environment (ChildProcess).
    bool start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& overrides = QProcessEnvironment());
    // Runs the script with the server's address ("--url"), the screenshot
    // folder ("--folder") and the arguments after them.
    testsupport::RunResult drive(const std::string& python, const std::string& script,
                                 const std::vector<std::string>& arguments = {}) const;

    ChildProcess& application() { return *m_application; }
    unsigned short port() const { return m_port; }
    const std::filesystem::path& shots() const { return m_shots; }
    // The application's log so far.
    std::string log() const { return logsOf(m_root.path(), m_logPrefix); }
    // What it wrote to its standard error.
    std::string errors() const;

private:
    testsupport::TestRoot& m_root;
    std::string m_token;
    std::string m_logPrefix;
    testsupport::XServer m_server;
    std::filesystem::path m_shots;
    std::unique_ptr<ChildProcess> m_application;
    unsigned short m_port = 0;
};

// A driven test of an application on a photograph: the run on an X server
// of its own (its automation token given) and photoWithoutNotice made by the
// generator in the root's "photos".
template <typename Parameter>
class PhotographRunTest : public testing::TestWithParam<Parameter> {
protected:
    PhotographRunTest(std::string token, std::string generator)
        : token(std::move(token)), generator(std::move(generator))
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::XServer::installed()) << "no Xvfb to run an X server";
        run = std::make_unique<AutomatedRun>(root, token, "");
        ASSERT_TRUE(run->ready()) << "Xvfb did not start";
        photo = photoWithoutNotice(root, generator, root.path() / "photos");
        ASSERT_FALSE(photo.empty()) << "no photograph was made";
    }

    std::string token;
    std::string generator;
    testsupport::TestRoot root;
    std::unique_ptr<AutomatedRun> run;
    std::filesystem::path photo;
};

} // namespace startuptest
