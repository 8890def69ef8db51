// Host detection over a fake parent process, and the procfs back end.
#include <hostDetector/HostDetector.h>

#include <QMetaProperty>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using hostDetector::HostInfo;

namespace {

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
    {"no parent", L"", L"", L"", 0, "Standalone", "Standalone", HostInfo::Standalone},
    {"unreadable parent", L"", L"unknown", L"", 0, "Standalone", "Standalone", HostInfo::Standalone},
};

} // namespace

TEST(HostDetection, TablesDecideTheHost)
{
    for (const auto& c : kCases) {
        const FakeParent parent(c.baseName, c.path, c.description, c.major);
        const HostInfo host = hostDetector::detectHost(parent);
        EXPECT_EQ(host.name(), QString::fromUtf8(c.name)) << c.label;
        EXPECT_EQ(host.hostApplication(), QString::fromUtf8(c.hostApplication)) << c.label;
        EXPECT_EQ(host.type(), c.type) << c.label;
        EXPECT_FALSE(host.fromCommandLine()) << c.label;
    }
}

TEST(HostDetection, PhotoshopLikeDetectionAloneMayFindNothing)
{
    const FakeParent shell(L"bash", L"/usr/bin/bash", L"", 0);
    const HostInfo host = hostDetector::detectPhotoshopLikeHost(shell);
    EXPECT_EQ(host.type(), HostInfo::InvalidHost);
    EXPECT_EQ(host.name(), "");
    EXPECT_EQ(host.hostApplication(), "");
    EXPECT_EQ(hostDetector::matchKnownHost({{"bash", "Shell"}}, shell), "Shell");
    EXPECT_EQ(hostDetector::matchKnownHost({}, shell), "Standalone");
}

TEST(HostDetection, TablesHoldEveryEntry)
{
    EXPECT_EQ(hostDetector::affinityExecutables().size(), 5u);
    EXPECT_EQ(hostDetector::photoshopNames().size(), 23u);
    EXPECT_EQ(hostDetector::photoshopNames().back(), "Photoshop");
    EXPECT_EQ(hostDetector::knownHosts().size(), 18u);
}

TEST(HostInfoValue, DefaultsAndText)
{
    const HostInfo invalid;
    EXPECT_EQ(invalid.type(), HostInfo::InvalidHost);
    EXPECT_EQ(invalid.name(), "Invalid");
    EXPECT_EQ(invalid.hostApplication(), "Invalid");
    EXPECT_FALSE(invalid.smartLayer());
    EXPECT_EQ(invalid.toString(), "[HostInfo: type: -1 name: Invalid]");

    HostInfo given("Editor", "Editor", HostInfo::Others, true);
    EXPECT_TRUE(given.fromCommandLine());
    EXPECT_EQ(given.toString(), "[HostInfo: type: 4 name: Editor]");
    given.setCurrentFilePath("/a/b.tif");
    given.setCurrentFileName("b.tif");
    given.setSmartLayer(true);
    const HostInfo copy = given;
    EXPECT_EQ(copy.currentFilePath(), "/a/b.tif");
    EXPECT_EQ(copy.currentFileName(), "b.tif");
    EXPECT_TRUE(copy.smartLayer());
}

TEST(HostInfoValue, GadgetPropertiesAsQmlSeesThem)
{
    const QMetaObject& meta = HostInfo::staticMetaObject;
    const std::vector<std::pair<const char*, bool>> expected{
        {"type", false}, {"name", false}, {"currentFileName", true}, {"currentFilePath", false}, {"smartLayer", true}};
    ASSERT_EQ(meta.propertyCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < meta.propertyCount(); ++i) {
        EXPECT_STREQ(meta.property(i).name(), expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(meta.property(i).isWritable(), expected[static_cast<std::size_t>(i)].second) << i;
    }
    HostInfo host("Editor", "Editor", HostInfo::Photoshop, false);
    ASSERT_TRUE(meta.property(2).writeOnGadget(&host, QStringLiteral("c.tif")));
    EXPECT_EQ(host.currentFileName(), "c.tif");
    EXPECT_EQ(meta.property(0).readOnGadget(&host).toInt(), 1);
    EXPECT_STREQ(QMetaType::fromType<HostInfo::HostType>().name(), "hostDetector::HostInfo::HostType");
}

TEST(ProcessInfo, ProcfsBackEndReadsThisProcess)
{
    EXPECT_EQ(hostDetector::getParentProcessId(), static_cast<std::uint32_t>(::getppid()));
    const auto self = static_cast<std::uint32_t>(::getpid());
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(hostDetector::getProcessImagePath(self), exe.wstring());
    EXPECT_EQ(hostDetector::getProcessBaseName(self), exe.stem().wstring());
    EXPECT_GT(hostDetector::getWorkingSetMB(), 0.0f);

    constexpr std::uint32_t noSuchProcess = 0x7ffffff0;
    EXPECT_EQ(hostDetector::getProcessImagePath(noSuchProcess), L"");
    EXPECT_EQ(hostDetector::getProcessBaseName(noSuchProcess), L"");
    EXPECT_EQ(hostDetector::getProcessImagePath(0), L"");
}

TEST(ProcessInfo, DetectionUnderTheTestRunnerIsNoHostEditor)
{
    const HostInfo host = hostDetector::detectHost();
    EXPECT_NE(host.type(), HostInfo::InvalidHost);
    EXPECT_NE(host.type(), HostInfo::Photoshop);
}
