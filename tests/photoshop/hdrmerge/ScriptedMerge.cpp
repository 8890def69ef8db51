// A merge application for the HDR-merge plug-in's tests that does what a
// script in its environment says, including what the real one never does
// (two conversion requests at once, texts it was never offered, no success,
// exit 1 after success):
//   VZ_SCRIPTED_MERGE="ask=0,2 ask=1 text=T together result=plain|smart size=WxH name=N params=P
//                      next=N status=success|brush|none exit=N"
// ask names offered documents by index, text a literal request text; every
// ask or text is one request, sent in order or, with together, all at once.
// It appends what it was offered and every reply to VZ_SCRIPTED_MERGE_LOG
// and copies each converted file into the folder VZ_SCRIPTED_MERGE_KEEP.
// Each request's round trip is logged in nanoseconds ("request: N").
#include "host/PhotoshopClient.h"

#include <rpc/PeerSecret.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
namespace rpc = orv::vel4::rpc;

namespace {

struct Script {
    std::vector<std::vector<std::string>> requests; // index texts ("#0") or literal texts
    std::map<std::string, std::string> words{{"status", "success"}, {"exit", "0"}, {"size", "64x48"}};
};

Script readScript()
{
    Script script;
    const char* text = std::getenv("VZ_SCRIPTED_MERGE");
    std::istringstream in(text ? text : "");
    for (std::string word; in >> word;) {
        const auto equals = word.find('=');
        const std::string key = word.substr(0, equals);
        const std::string value = equals == std::string::npos ? "1" : word.substr(equals + 1);
        if (key == "ask") {
            std::vector<std::string> request;
            std::istringstream indices(value);
            for (std::string index; std::getline(indices, index, ',');)
                request.push_back("#" + index);
            script.requests.push_back(request);
        } else if (key == "text") {
            script.requests.push_back({value});
        } else {
            script.words[key] = value;
        }
    }
    return script;
}

std::mutex logMutex;

void log(const std::string& line)
{
    std::lock_guard lock(logMutex);
    if (const char* file = std::getenv("VZ_SCRIPTED_MERGE_LOG"))
        std::ofstream(file, std::ios::app) << line << "\n";
}

// The raw picture of a merged result: three 32-bit floats a pixel.
void writeRawResult(const fs::path& file, int width, int height)
{
    std::vector<float> samples(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(i % 3 + 1) * 0.25f;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 || std::string(argv[1]) != "-h" || std::string(argv[3]) != "--showUI")
        return 3;
    Script script = readScript();
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    log("args: " + commandLine);
    const char* secret = std::getenv(rpc::kPeerSecretEnvironmentVariable);
    log(std::string("secret in environment: ") + (secret && *secret ? "1" : "0"));

    rpc::PhotoshopClient client("[::1]:" + std::string(argv[2]));
    const rpc::MergeInfo info = client.getMergeInfo();
    std::vector<std::string> offered;
    std::string listed;
    for (const auto& document : info.ps_documents()) {
        offered.push_back(document.path());
        listed += (listed.empty() ? "" : "|") + document.path();
    }
    log("documents: " + listed);
    log("outputDir: " + info.outputdir());

    std::vector<std::string> firstConverted;
    const auto send = [&](std::vector<std::string> texts) {
        for (std::string& text : texts)
            if (text.starts_with("#"))
                text = offered.at(std::stoul(text.substr(1)));
        const auto asked = std::chrono::steady_clock::now();
        const rpc::TIFFConversionReply reply = client.convertToTIFF(texts);
        const std::chrono::nanoseconds roundTrip = std::chrono::steady_clock::now() - asked;
        log("request: " + std::to_string(roundTrip.count()));
        std::string line = "reply:";
        for (const auto& image : reply.convertedimages())
            line += " " + std::to_string(image.error()) + "|" + image.convertedfilepath() + "|" + image.originalfilepath();
        log(line);
        std::lock_guard lock(logMutex);
        // The files go with the run's folder: a copy stays for the test.
        const char* keep = std::getenv("VZ_SCRIPTED_MERGE_KEEP");
        for (const auto& image : reply.convertedimages()) {
            if (image.error() != 0)
                continue;
            if (firstConverted.empty())
                firstConverted.push_back(image.convertedfilepath());
            std::error_code ignored;
            if (keep)
                fs::copy_file(image.convertedfilepath(), fs::path(keep) / fs::path(image.convertedfilepath()).filename(),
                              fs::copy_options::overwrite_existing, ignored);
        }
    };
    if (script.words.count("together")) {
        std::vector<std::thread> threads;
        for (const auto& request : script.requests)
            threads.emplace_back(send, request);
        for (auto& thread : threads)
            thread.join();
    } else {
        for (const auto& request : script.requests)
            send(request);
    }

    const std::string result = script.words["result"];
    const std::string name = script.words.count("name") ? script.words["name"] : "Merged.tif";
    int width = 0;
    int height = 0;
    std::sscanf(script.words["size"].c_str(), "%dx%d", &width, &height);
    const fs::path output = fs::path(info.outputdir()) / name;
    std::error_code ignored;
    if (result == "plain" && !firstConverted.empty())
        fs::copy_file(firstConverted.front(), output, fs::copy_options::overwrite_existing, ignored);
    else if (result == "smart")
        writeRawResult(output, width, height);

    client.setFilterParameters(script.words["params"], "");
    client.setLayerOption(0, result == "smart", name, result == "smart" ? width : 0, result == "smart" ? height : 0,
                          script.words["next"]);
    if (script.words["status"] != "none")
        client.setReturnStatus(script.words["status"] == "brush");
    log("end");
    return std::stoi(script.words["exit"]);
}
