#include "PluginFixture.h"
#include "testsupport/WaitUntil.h"

#include <os/KnownFolders.h>
#include <os/Registry.h>
#include <vuz/PluginUtils.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace hostplugin_test {

// Each product must be a key of vuz::kPluginPathValueNames, as registerApplication() looks it up
// with at(), which throws for an unknown one.
const Export kExports[8] = {
    {"analoglumo", "analoglumo"}, {"colorlumo", "colorlumo"},   {"quellapp", "quellapp"},
    {"hdrlumo", "hdrlumo"},       {"sharpenout", "sharpenout"}, {"veradoreza", "veradoreza"},
    {"silverlumo", "silverlumo"}, {"tamberapp", "tamberapp"},
};

PluginFixture::PluginFixture()
{
    // The same path that applicationLog() reads; change both together.
    root.setEnv("VZ_SCRIPTED_APP_LOG", (root.path() / "application.log").string());
    // The software scene graph's texture cache, kept until exit, is known to
    // the leak checker of the applications only by its whole stack.
    if (const char* sanitizer = std::getenv("ASAN_OPTIONS"))
        root.setEnv("ASAN_OPTIONS", std::string(sanitizer) + ":fast_unwind_on_malloc=0");
    // Loaded last, so that the variables above are already set when the plug-in's code first runs.
    host.loadPlugin(PLUGIN_FILE);
}

PluginFixture::~PluginFixture()
{
    if (palette_) {
        // The error_code overloads keep a palette that has already ended from throwing out of the
        // destructor; wait() then reaps the child.
        std::error_code ignored;
        palette_->terminate(ignored);
        palette_->wait(ignored);
    }
}

void PluginFixture::registerApplication(const std::string& product, const fs::path& executable)
{
    // A failed assertion returns from this function only, so the calling test goes on with the
    // failure recorded.
    ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::LocalMachine, "Software\\WOW6432Node\\Orv\\Vel Zuradezudi 7",
                                         vuz::kPluginPathValueNames.at(product), executable.string(),
                                         os::registry::WriteMode::CreateKey));
}

void PluginFixture::useScriptedApplication(const std::string& script)
{
    root.setEnv("VZ_SCRIPTED_APP", script);
    for (const Export& e : kExports)
        registerApplication(e.product, SCRIPTED_APP);
}

std::string PluginFixture::applicationLog() const
{
    // A file that was never written reads as "", which tests take as proof that no application
    // started.
    std::ifstream in(root.path() / "application.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

testhost::Document& PluginFixture::openDocument(int width, int height, int depth)
{
    testhost::Document document;
    document.title = "Pattern";
    document.depth = depth;
    document.width = width;
    document.height = height;
    // Three channels of depth / 8 bytes: 80x80 takes 19200 bytes at depth 8 and 38400 at 16. The
    // cast comes first so that the product is computed in size_t.
    document.pixels.resize(static_cast<std::size_t>(width) * height * 3 * (depth / 8));
    for (std::size_t i = 0; i < document.pixels.size(); ++i)
        document.pixels[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return host.documents().add(std::move(document));
}

void PluginFixture::startPalette()
{
    const fs::path palette = root.path() / "palette" / "Vel Zuradezudi 7 Rezover Ivu";
    fs::create_directories(palette.parent_path());
    // The process takes its name from the copied file, and being a child of the test process makes
    // it this host's own palette.
    fs::copy_file("/bin/sleep", palette, fs::copy_options::overwrite_existing);
    palette_.emplace(palette.string(), "600");
}

std::vector<fs::path> PluginFixture::leftFiles() const
{
    std::vector<fs::path> files;
    const fs::path folder = os::privateTempFolder();
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("TestFile", 0) == 0 || name.rfind("TempColorProfileFile", 0) == 0)
            files.push_back(entry.path());
    }
    return files;
}

namespace {

// The log files below a folder whose names start with the prefix (or do not).
std::string logsBelow(const fs::path& folder, const std::string& prefix, bool withPrefix)
{
    std::string text;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        // Keeps a .log file when "starts with the prefix" equals withPrefix, so the two callers
        // split the logs between them without overlap.
        if (entry.path().extension() != ".log" || (entry.path().filename().string().rfind(prefix, 0) == 0) != withPrefix)
            continue;
        std::ifstream in(entry.path());
        text += "== " + entry.path().filename().string() + "\n";
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return text;
}

} // namespace

std::string PluginFixture::pluginLog() const
{
    return logsBelow(root.home(), "PhotoshopUtilsVel7", true);
}

std::string PluginFixture::applicationLogs() const
{
    return logsBelow(root.home(), "PhotoshopUtilsVel7", false);
}

// The largest gap of a single sample, times 255: 0.2 against 0.6 gives 102. The loops follow a's
// size, so b must be at least as large.
double largestDifference(const testhost::Document& a, const testhost::Document& b)
{
    double most = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int p = 0; p < 3; ++p)
                most = std::max(most, std::abs(a.sample(x, y, p) - b.sample(x, y, p)) * 255.0);
    return most;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    return testsupport::waitUntil(condition, limit);
}

testhost::Descriptor descriptorWith(std::initializer_list<std::pair<HostKey, std::int32_t>> integers)
{
    testhost::Descriptor descriptor;
    for (const auto& [k, value] : integers)
        descriptor.putInteger(k, value);
    return descriptor;
}

} // namespace hostplugin_test
