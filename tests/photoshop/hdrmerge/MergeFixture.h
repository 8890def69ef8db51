#pragma once

// The merge plug-in and the filter plug-in in the test host's process, with
// the scripted merge application (or the real one) registered as hdrlumo.
#include "../PluginFixture.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hdrmerge_test {

inline constexpr const char* kMergeCommand = "Merge to hdrlumo...";

// One entry of a conversion reply as the application received it.
struct ReplyEntry {
    unsigned error = 0;
    std::string converted;
    std::string original;
};

class MergeFixture : public hostplugin_test::PluginFixture {
protected:
    MergeFixture();

    // The scripted application with its script, registered as hdrlumo.
    void useScriptedMerge(const std::string& script);
    // A new document: a generated photograph of that depth, saved at path
    // (empty: never saved) under that title.
    testhost::Document& addDocument(int depth, const std::string& title, const std::string& path = {},
                                    int colorMode = -1);
    std::int32_t runMerge(const std::optional<testhost::Descriptor>& descriptor = std::nullopt,
                          std::optional<testhost::Descriptor>* recorded = nullptr);

    std::string mergeLog() const;
    // The replies in the order they reached the application.
    std::vector<std::vector<ReplyEntry>> replies() const;
    // The copies of the converted files the application kept.
    std::filesystem::path keptFolder() const { return root.path() / "kept"; }
    static std::filesystem::path runFolder();
};

} // namespace hdrmerge_test
