#include "MergeFixture.h"

#include <os/KnownFolders.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace hdrmerge_test {

MergeFixture::MergeFixture()
{
    host.loadPlugin(MERGE_PLUGIN_FILE);
    root.setEnv("VZ_SCRIPTED_MERGE_LOG", (root.path() / "merge.log").string());
    root.setEnv("VZ_SCRIPTED_MERGE_KEEP", keptFolder().string());
    fs::create_directories(keptFolder());
}

void MergeFixture::useScriptedMerge(const std::string& script)
{
    root.setEnv("VZ_SCRIPTED_MERGE", script);
    registerApplication("hdrlumo", SCRIPTED_MERGE);
}

testhost::Document& MergeFixture::addDocument(int depth, const std::string& title, const std::string& path,
                                              int colorMode)
{
    testhost::Document document = testhost::generatedDocument(128, 96, depth, title);
    document.path = path;
    document.colorMode = colorMode;
    return host.documents().add(std::move(document));
}

std::int32_t MergeFixture::runMerge(const std::optional<testhost::Descriptor>& descriptor,
                                    std::optional<testhost::Descriptor>* recorded)
{
    return host.runAutomation(kMergeCommand, descriptor, recorded);
}

std::string MergeFixture::mergeLog() const
{
    return testsupport::readBytes(root.path() / "merge.log");
}

std::vector<std::vector<ReplyEntry>> MergeFixture::replies() const
{
    std::vector<std::vector<ReplyEntry>> all;
    std::istringstream in(mergeLog());
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("reply:"))
            continue;
        std::vector<ReplyEntry> reply;
        std::istringstream words(line.substr(6));
        for (std::string word; words >> word;) {
            const auto first = word.find('|');
            const auto second = word.find('|', first + 1);
            reply.push_back({static_cast<unsigned>(std::stoul(word.substr(0, first))),
                             word.substr(first + 1, second - first - 1), word.substr(second + 1)});
        }
        all.push_back(reply);
    }
    return all;
}

fs::path MergeFixture::runFolder()
{
    return os::privateTempFolder() / "HDRLumoPro3_Tmp";
}

} // namespace hdrmerge_test

// The sanitizer's record of the thread storage that plug-ins make on first use
// is misread at the process's end (its leak check then stops with a crash of
// its own) once a second plug-in with thread-local values is loaded. The
// check still scans that storage without the record.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
