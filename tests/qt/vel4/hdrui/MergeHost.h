#pragma once

// The host's side of a merge over the host protocol's server on the
// loopback address: its open documents, the output folder, and a converter
// that records every request, fails the documents it is told to with their
// codes, writes the copies it names and can hold its answer back.

#include "PhotoshopFilterPlugin.pb.h"

#include <hostutils/PluginServer.h>
#include <rpc/PeerSecret.h>
#include <testsupport/RunProgram.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace hdrtest {

class MergeHost {
public:
    MergeHost(const std::vector<std::string>& documents, bool smartLayer, const std::filesystem::path& output)
    {
        namespace rpc = orv::vel4::rpc;
        int index = 0;
        for (const std::string& path : documents) {
            server.addPsDocument({static_cast<std::uint32_t>(index++), path});
        }
        server.setHdrOutputDir(output.string());
        server.setTIFFConverterCallback([this, output](std::vector<std::string> files) {
            std::unique_lock lock(mutex);
            requests.push_back(files);
            changed.notify_all();
            changed.wait(lock, [this] { return !held; });
            std::vector<rpc::TIFFConvertedImage> results;
            for (const std::string& file : files) {
                const auto failure = failing.find(file);
                if (failure != failing.end()) {
                    results.push_back({failure->second, file, std::string()});
                    continue;
                }
                if (const auto name = named.find(file); name != named.end()) {
                    results.push_back({0u, file, name->second});
                    continue;
                }
                // A host writes the copy it names.
                const std::filesystem::path copy = output / (std::filesystem::path(file).stem().string() + ".tif");
                if (const auto source = contents.find(file); source != contents.end())
                    std::filesystem::copy_file(source->second, copy,
                                               std::filesystem::copy_options::overwrite_existing);
                else
                    testsupport::writeBytes(copy, "II*");
                results.push_back({0u, file, copy.string()});
            }
            return results;
        });
        rpc::PluginRunOptions options;
        options.smartLayer = smartLayer;
        server.setRunOptions(options, true, smartLayer);
        ::setenv(rpc::kPeerSecretEnvironmentVariable, server.peerSecret().c_str(), 1);
    }
    ~MergeHost() { release(); }

    QStringList arguments() const { return {QStringLiteral("--host=%1").arg(server.getPort()), "--showUI=1"}; }
    int port() const { return server.getPort(); }

    std::vector<std::vector<std::string>> takeRequests()
    {
        std::lock_guard lock(mutex);
        return std::exchange(requests, {});
    }
    // Until release, a request is taken and recorded but not answered.
    void hold()
    {
        std::lock_guard lock(mutex);
        held = true;
    }
    void release()
    {
        std::lock_guard lock(mutex);
        held = false;
        changed.notify_all();
    }

    // Set before the requests come: the documents that fail, with their codes;
    // the files whose bytes a document's copy gets (else a stub); paths the
    // host names as copies without writing anything there.
    std::map<std::string, unsigned> failing;
    std::map<std::string, std::filesystem::path> contents;
    std::map<std::string, std::string> named;

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    std::vector<std::vector<std::string>> requests;
    orv::vel4::rpc::PluginServer server;
};

} // namespace hdrtest
