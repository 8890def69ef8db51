/*
 * Makes a short-lived certificate authority by running openssl, and runs "openssl s_server" as a
 * child process with a certificate that authority signed. The authority has to exist first, since
 * the server takes its program path, certificate and key from it. The child prints to a file,
 * which the constructor polls for the chosen port and output() reads again later.
 */
#include "TlsTestServer.h"

#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace services_test {

namespace {

std::string findProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    // "<=" lets a trailing ':' yield one last empty entry. An empty entry leaves just the name,
    // looked up in the current folder.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = dirs.find(':', start);
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (fs::exists(candidate))
            return candidate.string();
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

} // namespace

ThrowawayAuthority::ThrowawayAuthority(const fs::path& folder) : openssl(findProgram("openssl")), m_folder(folder)
{
    // The steps are chained with &&, so nothing runs after the first failure, and the leaf
    // certificates come after the ca.pem and ca.key that sign them.
    ok = !openssl.empty() && run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                  "-keyout", path("ca.key"), "-out", path("ca.pem"), "-days", "1", "-subj",
                                  "/CN=Throwaway test authority"});
    ok = ok && certificate("good", "subjectAltName=IP:127.0.0.1") &&
         certificate("other", "subjectAltName=DNS:other.example");
}

bool ThrowawayAuthority::run(const std::vector<std::string>& args) const
{
    return testsupport::runProgram(openssl, args, m_folder).exitCode == 0;
}

bool ThrowawayAuthority::certificate(const std::string& name, const std::string& extension) const
{
    // The subject alternative name goes in through an extension file at the signing step; the
    // signing request holds just the common name.
    testsupport::writeBytes(m_folder / (name + ".ext"), extension + "\n");
    return run({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                path(name + ".key"), "-out", path(name + ".csr"), "-subj", "/CN=" + name}) &&
           run({"x509", "-req", "-in", path(name + ".csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
                "-CAcreateserial", "-out", path(name + ".pem"), "-days", "1", "-extfile", path(name + ".ext")});
}

TlsServer::TlsServer(const ThrowawayAuthority& authority, const std::string& certificate, Mode mode,
                     const fs::path& folder)
    : m_output(authority.path(certificate + "-server-" + std::to_string(::getpid()) + ".txt"))
{
    // Port 0 lets the system pick a free port, so parallel test runs don't collide.
    std::vector<std::string> argv{authority.openssl, "s_server", "-accept", "127.0.0.1:0", "-cert",
                                  authority.path(certificate + ".pem"), "-key", authority.path(certificate + ".key")};
    if (mode == Mode::Serving)
        argv.push_back("-www");
    if (mode == Mode::Files)
        argv.push_back("-WWW");
    std::vector<char*> raw;
    for (auto& arg : argv)
        raw.push_back(arg.data());
    // posix_spawn needs a null-terminated array. The pointers refer into argv, which must not
    // change from here on.
    raw.push_back(nullptr);
    int input[2];
    if (::pipe2(input, O_CLOEXEC) != 0)
        return;
    m_input = input[1];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The folder change comes after the output file is opened, but before openssl opens the
    // certificate and key, so relative paths to those would be looked up in the served folder.
    if (mode == Mode::Files)
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (posix_spawn(&m_pid, raw[0], &actions, nullptr, raw.data(), environ) != 0)
        m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    const std::regex accepting(R"(ACCEPT 127\.0\.0\.1:([0-9]+))");
    for (int i = 0; m_pid != 0 && i < 200 && m_port.empty(); ++i) {
        std::smatch match;
        const std::string text = output();
        if (std::regex_search(text, match, accepting))
            m_port = match[1];
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

TlsServer::~TlsServer()
{
    // Process id 0 means no child was started, and kill(0, ...) would signal the test's own
    // process group. The wait reaps the child before its input is closed.
    if (m_pid != 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_input >= 0)
        ::close(m_input);
}

std::string TlsServer::output() const
{
    return testsupport::readBytes(m_output);
}

} // namespace services_test
