// An application for the plug-in's tests that does what a script in its
// environment says, including what real applications never do (exit 0
// without a status, a success status with exit code 1):
//   VZ_SCRIPTED_APP="status=success|brush|none exit=N invert layer=0|1 smartobject name=N next=N"
// It appends its command line, its working folder, whether the per-run
// secret came in its environment, the stored corrections it was served and
// when (steady clock, nanoseconds) its main began and ended to
// VZ_SCRIPTED_APP_LOG.
#include "host/PhotoshopClient.h"
#include <testsupport/HostReady.h>

#include <rpc/PeerSecret.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace rpc = orv::vel4::rpc;

namespace {

std::map<std::string, std::string> script()
{
    std::map<std::string, std::string> words{{"status", "success"}, {"exit", "0"}, {"layer", "1"}};
    const char* text = std::getenv("VZ_SCRIPTED_APP");
    std::istringstream in(text ? text : "");
    for (std::string word; in >> word;) {
        const auto equals = word.find('=');
        words[word.substr(0, equals)] = equals == std::string::npos ? "1" : word.substr(equals + 1);
    }
    return words;
}

} // namespace

namespace {

long long steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

int main(int argc, char** argv)
{
    const long long started = steadyNanoseconds();
    auto words = script();
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    if (argc < 3 || std::string(argv[1]) != "-h")
        return 3;
    const char* log = std::getenv("VZ_SCRIPTED_APP_LOG");
    if (argc > 3 && std::string(argv[3]) == "--aboutMode") {
        if (log)
            std::ofstream(log, std::ios::app) << "args: " << commandLine << "\n";
        return std::stoi(words["exit"]);
    }
    rpc::PhotoshopClient client("[::1]:" + std::string(argv[2]));

    if (!testsupport::waitForHostReady(client, std::chrono::milliseconds(20), std::chrono::milliseconds(30000)))
        return 4;
    const auto info = client.getImageInfo();
    if (log) {
        const char* secret = std::getenv(rpc::kPeerSecretEnvironmentVariable);
        std::ofstream(log, std::ios::app) << "args: " << commandLine << "\n"
                                          << "folder: " << std::filesystem::current_path().string() << "\n"
                                          << "secret in environment: " << (secret && *secret ? 1 : 0) << "\n"
                                          << "params: " << info.params().data() << "\n"
                                          << "depth: " << info.depth() << "\n";
    }
    if (words.count("invert")) {
        const std::size_t size = std::size_t(info.width()) * info.height() * 3 * (info.depth() / 8);
        std::fstream file(info.input_image_path(), std::ios::in | std::ios::out | std::ios::binary);
        std::string pixels(size, '\0');
        if (!file.read(pixels.data(), std::streamsize(size)))
            return 5;
        for (char& c : pixels)
            c = static_cast<char>(~c);
        file.seekp(0);
        file.write(pixels.data(), std::streamsize(size));
    }
    client.setFilterParameters("scripted:" + info.params().data(), words["name"]);
    client.setLayerOption(std::stoi(words["layer"]), words.count("smartobject") > 0, "", 0, 0, words["next"]);
    if (words["status"] != "none")
        client.setReturnStatus(words["status"] == "brush");
    if (log)
        std::ofstream(log, std::ios::app) << "main: " << started << " " << steadyNanoseconds() << "\n";
    return std::stoi(words["exit"]);
}
