#include "ReportFixture.h"

#include "os/Registry.h"

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

extern char** environ;

namespace fs = std::filesystem;

namespace crashtest {

int runCrasher(const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{CRASHER_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, CRASHER_PATH, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

fs::path databaseOf(const std::string& name)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    return fs::path(dataHome ? dataHome : "") / "Orv" / "Vel Zuradezudi 7" / name / "crash_reports";
}

std::vector<fs::path> reportsIn(const fs::path& folder)
{
    std::vector<fs::path> reports;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        reports.push_back(it->path());
    std::sort(reports.begin(), reports.end());
    return reports;
}

nlohmann::json readReport(const fs::path& report)
{
    std::ifstream in(report / "report.json");
    return nlohmann::json::parse(in, nullptr, false);
}

std::map<std::string, std::string> zipEntries(const fs::path& archive)
{
    std::map<std::string, std::string> entries;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            continue;
        std::string content(stat.size, '\0');
        if (zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)) {
            zip_fread(file, content.data(), stat.size);
            zip_fclose(file);
        }
        entries[stat.name] = content;
    }
    zip_discard(zip);
    return entries;
}

std::vector<fs::path> archivesIn(const fs::path& report)
{
    std::vector<fs::path> archives;
    for (const auto& file : reportsIn(report)) {
        if (file.extension() == ".zip")
            archives.push_back(file);
    }
    return archives;
}

void writeServiceSettings(const std::string& address, const std::string& key, bool allowSending)
{
    using namespace os::registry;
    const char* path = "Software\\Orv\\Vel Zuradezudi 7\\CrashReports";
    writeValue(Hive::CurrentUser, path, "ServiceAddress", address, WriteMode::CreateKey);
    writeValue(Hive::CurrentUser, path, "ServiceKey", key, WriteMode::CreateKey);
    writeValue(Hive::CurrentUser, path, "AllowSending", allowSending ? "true" : "false", WriteMode::CreateKey);
}

HttpRecorder::HttpRecorder(int status) : m_status(status)
{
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(m_socket, 8);
    socklen_t length = sizeof(address);
    getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

HttpRecorder::~HttpRecorder()
{
    m_stop = true;
    m_thread.join();
    close(m_socket);
}

std::string HttpRecorder::address() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/reports";
}

std::vector<std::string> HttpRecorder::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

namespace {

// A whole request: the head and as many body bytes as Content-Length says.
bool complete(const std::string& request)
{
    const auto headEnd = request.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return false;
    const auto field = request.find("Content-Length: ");
    if (field == std::string::npos || field > headEnd)
        return true;
    const auto length = std::stoul(request.substr(field + 16));
    return request.size() >= headEnd + 4 + length;
}

} // namespace

void HttpRecorder::serve()
{
    while (!m_stop) {
        pollfd waiting{m_socket, POLLIN, 0};
        if (poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = accept(m_socket, nullptr, nullptr);
        if (client < 0)
            continue;
        std::string request;
        char buffer[65536];
        while (!complete(request)) {
            pollfd readable{client, POLLIN, 0};
            if (poll(&readable, 1, 5000) <= 0)
                break;
            const ssize_t n = read(client, buffer, sizeof(buffer));
            if (n <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(n));
            // curl asks before sending a large body.
            if (request.find("Expect: 100-continue") != std::string::npos &&
                request.find("\r\n\r\n") == request.size() - 4 && request.find("HTTP/1.1 100") == std::string::npos) {
                const std::string go = "HTTP/1.1 100 Continue\r\n\r\n";
                write(client, go.data(), go.size());
            }
        }
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        const std::string answer =
            "HTTP/1.1 " + std::to_string(m_status) + " Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        write(client, answer.data(), answer.size());
        close(client);
    }
}

} // namespace crashtest
