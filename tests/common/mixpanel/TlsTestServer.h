#pragma once

// A throwaway certificate authority made by the test, and "openssl s_server"
// on 127.0.0.1 with a certificate it signed.

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace services_test {

// The authority and two server certificates: "good" for 127.0.0.1, "other"
// for another name. ok is false when openssl is missing or failed.
class ThrowawayAuthority {
public:
    explicit ThrowawayAuthority(const std::filesystem::path& folder);
    std::string path(const std::string& name) const { return (m_folder / name).string(); }

    std::string openssl;
    bool ok = false;

private:
    bool run(const std::vector<std::string>& args) const;
    bool certificate(const std::string& name, const std::string& extension) const;

    std::filesystem::path m_folder;
};

// Serving: each request gets a status page. Echoing: what arrives is written
// to the output and nothing is answered. Files: a request for "/name" gets
// the file of that name in the folder.
class TlsServer {
public:
    enum class Mode { Serving, Echoing, Files };

    TlsServer(const ThrowawayAuthority& authority, const std::string& certificate, Mode mode,
              const std::filesystem::path& folder = {});
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    // Empty when the server did not start.
    const std::string& port() const { return m_port; }
    // What the server printed so far: its start-up lines and, echoing, what it received.
    std::string output() const;

private:
    pid_t m_pid = 0;
    int m_input = -1; // kept open: the server ends at the end of its input
    std::filesystem::path m_output;
    std::string m_port;
};

} // namespace services_test
