#pragma once

// The filter plug-in in the test host's process: applications registered
// where the plug-in looks them up, documents, the palette's process and
// what a run leaves behind.
#include <testhost/FilterHost.h>
#include <testsupport/TestRoot.h>

#include <boost/process.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hostplugin_test {

inline constexpr HostKey key(const char (&code)[5])
{
    return HOST_FOURCC(code[0], code[1], code[2], code[3]);
}

// The entry of each application and the product name it passes on.
struct Export {
    const char* entryName; // the filter's name in the resources
    const char* product;
};
extern const Export kExports[8];

class PluginFixture : public testing::Test {
protected:
    PluginFixture();
    ~PluginFixture() override;

    // Makes the product's registered executable this file.
    void registerApplication(const std::string& product, const std::filesystem::path& executable);
    // The scripted application, registered for every product, with its script.
    void useScriptedApplication(const std::string& script);
    // What the scripted application wrote about its runs; empty when none ran.
    std::string applicationLog() const;

    // A new current RGB document with a pattern of samples.
    testhost::Document& openDocument(int width, int height, int depth = 8);
    // Runs a process with the palette's executable name until the fixture ends.
    void startPalette();
    // The temporary files of runs still in the private temporary folder.
    std::vector<std::filesystem::path> leftFiles() const;
    // Everything the plug-in logged in this process.
    std::string pluginLog() const;
    // Everything else logged below the home: the applications' logs.
    std::string applicationLogs() const;

    testsupport::TestRoot root;
    testhost::FilterHost host;

private:
    std::optional<boost::process::child> palette_;
};

// Whether the condition comes true within the limit, asked every 50 ms.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// The largest difference of two documents' samples, in 8-bit code values.
double largestDifference(const testhost::Document& a, const testhost::Document& b);

// A descriptor of a recorded step with these integers.
testhost::Descriptor descriptorWith(std::initializer_list<std::pair<HostKey, std::int32_t>> integers);

} // namespace hostplugin_test
