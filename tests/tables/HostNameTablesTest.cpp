// The host-detection tables and the match rules they decide, over a fake
// parent process.
#include <hostDetector/HostDetector.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using hostDetector::HostInfo;

namespace {

// A process source that knows one parent. It answers only for the id it hands out itself and for
// that parent's own path; anything else gets an empty string or 0, so a detector that asks about
// the wrong process or file finds nothing and its case fails.
class FakeParent final : public hostDetector::ProcessSource {
public:
    FakeParent(std::wstring baseName, std::wstring path, std::wstring description, unsigned major)
        : baseName_(std::move(baseName)), path_(std::move(path)), description_(std::move(description)), major_(major)
    {
    }
    std::uint32_t parentProcessId() const override { return 4242; }
    std::wstring imagePath(std::uint32_t pid) const override { return pid == 4242 ? path_ : L""; }
    std::wstring baseName(std::uint32_t pid) const override { return pid == 4242 ? baseName_ : L""; }
    std::wstring fileDescription(const std::wstring& path) const override
    {
        return path == path_ ? description_ : L"";
    }
    unsigned majorVersion(const std::wstring& path) const override { return path == path_ ? major_ : 0; }

private:
    std::wstring baseName_, path_, description_;
    unsigned major_;
};

// One row: the four facts the fake parent reports, then the three values expected from the
// detection. An empty string or a major of 0 is what the source gives when a fact is not known.
struct DetectionCase {
    const char* label;
    std::wstring baseName;
    std::wstring path;
    std::wstring description;
    unsigned major;
    const char* name;
    const char* hostApplication;
    HostInfo::HostType type;
};

// Photoshop names are searched in table order and the first one contained in the path wins,
// case-sensitively: "Adobe Photoshop 2024" is not listed, so only the last entry, "Photoshop",
// fits. Affinity instead compares the whole base name in lower case, so "PHOTO" matches and
// "photoeditor" does not. A major version above 1 is appended to the name the table gives: "photo"
// with 2 becomes "AffinityPhoto2", and "Affinity Photo 2", whose table name already ends in 2,
// becomes "AffinityPhoto22". The remaining hosts are looked up last, by path or description.
const DetectionCase kCases[] = {
    {"numbered before the general name", L"Photoshop", L"/opt/Adobe Photoshop CC 2019/Photoshop", L"", 20,
     "Adobe Photoshop CC 2019", "Photoshop", HostInfo::Photoshop},
    {"unlisted year falls to the last entry", L"Photoshop", L"/opt/Adobe Photoshop 2024/Photoshop", L"", 25,
     "Photoshop", "Photoshop", HostInfo::Photoshop},
    {"elements", L"PhotoshopElementsEditor", L"/opt/Adobe Photoshop Elements 2022/PhotoshopElementsEditor", L"",
     0, "Adobe Photoshop Elements 2022", "Photoshop", HostInfo::Photoshop},
    {"lower-case photoshop is no match", L"editor", L"/opt/photoshop/editor", L"", 0, "Standalone", "Standalone",
     HostInfo::Standalone},
    {"any photo executable, version 1", L"Photo", L"/opt/vendor/Photo", L"", 1, "AffinityPhoto", "AffinityPhoto",
     HostInfo::Photoshop},
    {"photo executable, version 2", L"photo", L"/opt/vendor/photo", L"", 2, "AffinityPhoto2", "AffinityPhoto",
     HostInfo::Photoshop},
    {"photo executable without version", L"PHOTO", L"/opt/vendor/PHOTO", L"", 0, "AffinityPhoto", "AffinityPhoto",
     HostInfo::Photoshop},
    {"numbered affinity name gets the version appended", L"Affinity Photo 2", L"/opt/Affinity Photo 2", L"", 2,
     "AffinityPhoto22", "AffinityPhoto", HostInfo::Photoshop},
    {"unnumbered palette-host description", L"host", L"/opt/host", L"Orv Lumetra", 0, "Orv Lumetra 1", "Lumetra",
     HostInfo::Lumetra},
    {"numbered palette host in the path", L"lumetra", L"/opt/Orv Lumetra 3/lumetra", L"", 0, "Orv Lumetra 3",
     "Lumetra", HostInfo::Lumetra},
    {"lightroom first in table order", L"app", L"/opt/Lightroom/Capture One/app", L"", 0, "Lightroom", "Lightroom",
     HostInfo::Lightroom},
    {"lower-case lightroom is no match", L"lightroom", L"/opt/lightroom/lightroom", L"", 0, "Standalone",
     "Standalone", HostInfo::Standalone},
    {"longer key first", L"viewer", L"/opt/ACDSee Pro 9/viewer", L"", 0, "ACDSee Pro", "Standalone",
     HostInfo::Others},
    {"other host by description", L"x", L"/opt/x", L"Capture One 23", 0, "Capture One", "Standalone",
     HostInfo::Others},
    {"base name that merely contains photo", L"photoeditor", L"/opt/photoeditor", L"", 2, "Standalone",
     "Standalone", HostInfo::Standalone},
    {"store edition gets its version appended", L"Affinity Photo 2 MAS", L"/opt/Affinity Photo 2 MAS", L"", 3,
     "AffinityPhoto23", "AffinityPhoto", HostInfo::Photoshop},
    {"elements without the maker's name", L"editor", L"/opt/Photoshop Elements 2021/editor", L"", 0,
     "Photoshop Elements 2021", "Photoshop", HostInfo::Photoshop},
    {"photoshop before lightroom", L"x", L"/opt/Lightroom/Adobe Photoshop 2022/x", L"", 0, "Adobe Photoshop 2022",
     "Photoshop", HostInfo::Photoshop},
    {"unlisted palette-host version", L"lumetra", L"/opt/Orv Lumetra 8/lumetra", L"", 0, "Orv Lumetra 1", "Lumetra",
     HostInfo::Lumetra},
    {"longer acdsee name first", L"acdsee", L"/opt/ACDSee Ultimate 2023/acdsee", L"", 0, "ACDSee Ultimate",
     "Standalone", HostInfo::Others},
    {"unlisted raw-editor year", L"raw", L"/opt/ON1 Photo RAW 2023/raw", L"", 0, "ON1 Photo RAW", "Standalone",
     HostInfo::Others},
    {"lightroom by description alone", L"lr", L"/opt/lr/lr", L"Adobe Lightroom Classic", 0, "Lightroom",
     "Lightroom", HostInfo::Lightroom},
    {"no parent", L"", L"", L"", 0, "Standalone", "Standalone", HostInfo::Standalone},
    {"unreadable parent", L"", L"unknown", L"", 0, "Standalone", "Standalone", HostInfo::Standalone},
};

} // namespace

// Runs each row through the full detection. Name, application and type are checked one by one
// because they do not follow from each other: "ACDSee Pro" is reported under its own name and with
// the type Others, yet its application is "Standalone".
TEST(HostDetection, TablesDecideTheHost)
{
    for (const auto& c : kCases) {
        const FakeParent parent(c.baseName, c.path, c.description, c.major);
        const HostInfo host = hostDetector::detectHost(parent);
        EXPECT_EQ(host.name(), QString::fromUtf8(c.name)) << c.label;
        EXPECT_EQ(host.hostApplication(), QString::fromUtf8(c.hostApplication)) << c.label;
        EXPECT_EQ(host.type(), c.type) << c.label;
        // These hosts come from the parent process, so none may claim to be given on the command
        // line.
        EXPECT_FALSE(host.fromCommandLine()) << c.label;
    }
}

// On its own this step answers a parent it does not know with InvalidHost and empty names, not
// with Standalone, so "nothing found" stays distinct from a real result. The Standalone fallback
// comes from matchKnownHost.
TEST(HostDetection, PhotoshopLikeDetectionAloneMayFindNothing)
{
    const FakeParent shell(L"bash", L"/usr/bin/bash", L"", 0);
    const HostInfo host = hostDetector::detectPhotoshopLikeHost(shell);
    EXPECT_EQ(host.type(), HostInfo::InvalidHost);
    EXPECT_EQ(host.name(), "");
    EXPECT_EQ(host.hostApplication(), "");
    // The table is an argument, so a made-up row is enough to show that the row's second value is
    // returned; with an empty table no row can match and the fallback is left.
    EXPECT_EQ(hostDetector::matchKnownHost({{"bash", "Shell"}}, shell), "Shell");
    EXPECT_EQ(hostDetector::matchKnownHost({}, shell), "Standalone");
}

// A run the host's filter plug-in started is a host run whatever the host's
// executable is called: a host the tables know keeps its name.
TEST(HostDetection, ThePlugInsHostIsAHostOfThePlugInsKindWhateverItsName)
{
    // A host no table knows is named after its executable, here "vztesthost", and counts as
    // Photoshop. When the parent has gone there is no base name to use either, and both name and
    // application become "Photoshop".
    const struct {
        const char* label;
        std::wstring baseName, path;
        const char* name;
        const char* hostApplication;
    } cases[] = {
        {"the test host from the build folder", L"vztesthost", L"/work/build/test/platform/hostsdk/testhost/vztesthost",
         "vztesthost", "Photoshop"},
        {"a known host", L"Photoshop", L"/opt/Adobe Photoshop 2022/Photoshop", "Adobe Photoshop 2022", "Photoshop"},
        {"an affinity host", L"photo", L"/opt/affinity/photo", "AffinityPhoto", "AffinityPhoto"},
        {"a parent that has gone", L"", L"", "Photoshop", "Photoshop"},
    };
    for (const auto& c : cases) {
        // No description and version 0 in these rows, so base name and path alone decide, and
        // "photo" stays "AffinityPhoto" with nothing appended.
        const FakeParent parent(c.baseName, c.path, L"", 0);
        const HostInfo host = hostDetector::detectPluginHost(parent);
        EXPECT_EQ(host.type(), HostInfo::Photoshop) << c.label;
        EXPECT_EQ(host.name(), QString::fromUtf8(c.name)) << c.label;
        EXPECT_EQ(host.hostApplication(), QString::fromUtf8(c.hostApplication)) << c.label;
        EXPECT_FALSE(host.fromCommandLine()) << c.label;
    }
}

// Pins the tables row by row, since detectHost takes the first match and a moved row can change
// its answer. The Affinity table is a std::map, which sorts itself, so for that one only the
// content counts.
TEST(HostDetection, TablesHoldTheirRowsInOrder)
{
    // Builds a row whose search key is also the name reported. "Orv Lumetra" is the one row below
    // that needs two different texts.
    const auto same = [](const char* name) { return std::pair<QString, QString>(name, name); };
    // The keys have to be in lower case, because the base name is lowered before the lookup; a key
    // with a capital letter could not be found.
    EXPECT_EQ(hostDetector::kAffinityPhotoProcessNames, (std::map<QString, QString>{
                                                           {"photo", "AffinityPhoto"},
                                                           {"affinity photo", "AffinityPhoto"},
                                                           {"affinity photo 2", "AffinityPhoto2"},
                                                           {"affinity photo 2 affinity store", "AffinityPhoto2"},
                                                           {"affinity photo 2 mas", "AffinityPhoto2"},
                                                       }));
    // Longer names stand before the names they contain: "Adobe Photoshop CC" after its numbered
    // years, and "Photoshop", which is part of all the others, at the very end. Put first, it
    // would catch every Photoshop path and the year would be lost.
    EXPECT_EQ(hostDetector::kPhotoshopHostNames,
              (std::vector<QString>{
                  "Adobe Photoshop CC 2017", "Adobe Photoshop CC 2018", "Adobe Photoshop CC 2019",
                  "Adobe Photoshop CC 2020", "Adobe Photoshop CC 2021", "Adobe Photoshop CC 2022",
                  "Adobe Photoshop CC 2023", "Adobe Photoshop 2020", "Adobe Photoshop 2021", "Adobe Photoshop 2022",
                  "Adobe Photoshop 2023", "Adobe Photoshop CC", "Adobe Photoshop Elements 2020",
                  "Adobe Photoshop Elements 2021", "Adobe Photoshop Elements 2022", "Adobe Photoshop Elements 2023",
                  "Adobe Photoshop Elements", "Photoshop Elements 2020", "Photoshop Elements 2021",
                  "Photoshop Elements 2022", "Photoshop Elements 2023", "Photoshop Elements", "Photoshop"}));
    // The same rule holds here: "ACDSee" follows "ACDSee Pro" and "ACDSee Ultimate", and the bare
    // "Orv Lumetra" follows its seven numbered rows. That bare row turns an unlisted "Orv Lumetra
    // 8" into "Orv Lumetra 1". Lightroom before Capture One decides a path that holds both names.
    EXPECT_EQ(hostDetector::kOtherHostNames,
              (hostDetector::KnownHostTable{
                  same("Orv Lumetra 1"), same("Orv Lumetra 2"), same("Orv Lumetra 3"), same("Orv Lumetra 4"),
                  same("Orv Lumetra 5"), same("Orv Lumetra 6"), same("Orv Lumetra 7"),
                  {"Orv Lumetra", "Orv Lumetra 1"}, same("ACDSee Pro"), same("ACDSee Ultimate"), same("ACDSee"),
                  same("ON1 Photo RAW 2017"), same("ON1 Photo RAW 2018"), same("ON1 Photo RAW 2019"),
                  same("ON1 Photo RAW 2020"), same("ON1 Photo RAW"), same("Lightroom"), same("Capture One")}));
}

