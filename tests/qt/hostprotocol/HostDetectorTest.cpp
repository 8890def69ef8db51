// The host record, and the procfs back end of host detection; the detection
// tables are tested with the other constant tables.
#include <hostDetector/HostDetector.h>

#include <QMetaProperty>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using hostDetector::HostInfo;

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
