// vzfilterthumbs on filter files of the tests' own: the picture of the
// default preset, the default chosen among the presets, and refusals that
// name the file.
#include <orv/Image.h>
#include <testsupport/OrvRef.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class FilterThumbs : public ::testing::Test {
protected:
    testsupport::TestRoot root;
    fs::path output() const { return root.path() / "pictures"; }

    fs::path file(const std::string& name, const std::string& text)
    {
        const fs::path path = root.path() / name;
        std::ofstream(path) << text;
        return path;
    }
    testsupport::RunResult draw(const std::vector<fs::path>& files)
    {
        std::vector<std::string> args{output().string()};
        for (const fs::path& f : files)
            args.push_back(f.string());
        return testsupport::runProgram(VZFILTERTHUMBS_PATH, args, root.path());
    }
    std::string bytes(const std::string& picture) const
    {
        std::ifstream in(output() / picture, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// A vignette filter of the color-filter application with the given presets.
std::string vignette(const std::string& presets)
{
    return R"({"applicationId": 2, "name": "Vignette", "engineKey": "Vignette", "scheme": {"items": []},
               "presets": [)" + presets + "]}";
}

TEST_F(FilterThumbs, DrawTheDefaultPresetOfEachFileOnTheSample)
{
    const auto run = draw({file("colorlumo-none.json", vignette(R"({"name": "Off", "dictionary": {"vigStrength": 0}})")),
                           file("colorlumo-first.json", vignette(R"({"name": "Dark", "dictionary": {"vigStrength": -100}},
                                                                    {"name": "Off", "dictionary": {"vigStrength": 0}})")),
                           file("colorlumo-chosen.json", vignette(R"({"name": "Off", "dictionary": {"vigStrength": 0}},
                                                                     {"name": "Dark", "isDefault": true,
                                                                      "dictionary": {"vigStrength": -100}})"))});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Orv::ImageStatus status;
    const testsupport::OrvRef<Orv::Image> picture(
        Orv::LoadFullImage((output() / "colorlumo-chosen.jpg").string(), Orv::Dictionary(), status, nullptr));
    ASSERT_TRUE(picture) << status.message;
    EXPECT_EQ(picture->Size().width, 180);
    EXPECT_EQ(picture->Size().height, 120);
    EXPECT_NE(bytes("colorlumo-first.jpg"), bytes("colorlumo-none.jpg"));
    EXPECT_EQ(bytes("colorlumo-chosen.jpg"), bytes("colorlumo-first.jpg"));
}

TEST_F(FilterThumbs, RefuseAFileTheyCannotDrawAndSayWhichOne)
{
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"hdrlumo-x.json", R"({"applicationId": 4, "engineKey": "X", "presets": []})", "no filter stack"},
        {"colorlumo-broken.json", "{not json", "parse"},
        {"colorlumo-keyless.json", R"({"applicationId": 2, "presets": []})", "engineKey"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = draw({file(c.name, c.text)});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(c.name), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

} // namespace
