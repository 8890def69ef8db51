/*
 * Checks which registry key and hive RegistrySettings uses for each kind of access. The first test
 * hands it a RecordingReader, which notes the calls and returns fixed answers, so routing is seen
 * without a store. The others use the built-in reader over a TestRoot, where .conf files hold the
 * keys: those below configHome for the user, those below machineRoot for the machine. Narrow reads
 * and the writes go to the user's key, wide reads to the machine's.
 */
#include "testsupport/TestRoot.h"
#include "vuz/RegistrySettings.h"

#include <gtest/gtest.h>
#include <os/Registry.h>
#include <vector>

namespace fs = std::filesystem;
using vel::photoshop::RegistrySettings;

namespace {

// One noted access. Written values are not kept, so these records prove where a call went and not
// what it stored.
struct Call {
    std::string op;
    bool currentUser;
    std::string subKey;
    std::string name;
};

class RecordingReader : public vel::photoshop::ISettingsReader {
public:
    explicit RecordingReader(std::vector<Call>& calls) : m_calls(calls) {}
    std::string readString(bool cu, const std::string& k, const std::string& n) override
    {
        m_calls.push_back({"readString", cu, k, n});
        // The narrow and wide answers differ on purpose: the "w" that readWStringAsString returns
        // in the test shows that it went through the wide read.
        return "s";
    }
    std::wstring readWString(bool cu, const std::string& k, const std::string& n) override
    {
        m_calls.push_back({"readWString", cu, k, n});
        return L"w";
    }
    bool writeString(bool cu, const std::string& k, const std::string& n, const std::string&) override
    {
        m_calls.push_back({"writeString", cu, k, n});
        return true;
    }
    bool writeDword(bool cu, const std::string& k, const std::string& n, std::uint32_t) override
    {
        m_calls.push_back({"writeDword", cu, k, n});
        return true;
    }

private:
    // Refers to the test's own list, because the reader itself is handed over to RegistrySettings.
    // The list must outlive the reader, so the test declares it before the settings.
    std::vector<Call>& m_calls;
};

} // namespace

TEST(RegistrySettings, RoutesUserAccessToTheProductKeyAndMachineReadsToTheWow64Branch)
{
    std::vector<Call> calls;
    RegistrySettings settings(std::make_unique<RecordingReader>(calls), "Orv", "Vel Zuradezudi 7");
    settings.readString("a");
    settings.readWString("b");
    EXPECT_EQ(settings.readWStringAsString("c"), "w");
    settings.writeString("d", "x");
    settings.writeDword("e", 1);

    const std::string user = "Software\\Orv\\Vel Zuradezudi 7";
    const std::string machine = "Software\\WOW6432Node\\Orv\\Vel Zuradezudi 7";
    const std::vector<std::tuple<std::string, bool, std::string>> expected = {
        {"readString", true, user},   {"readWString", false, machine}, {"readWString", false, machine},
        {"writeString", true, user},  {"writeDword", true, user},
    };
    // Must stop the test on a mismatch, since the loop indexes expected by the size of calls.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].op, std::get<0>(expected[i])) << i;
        EXPECT_EQ(calls[i].currentUser, std::get<1>(expected[i])) << i;
        EXPECT_EQ(calls[i].subKey, std::get<2>(expected[i])) << i;
    }
}

TEST(RegistrySettings, AnEmptyProductLetsTheMakerBeTheWholeKeyPath)
{
    testsupport::TestRoot root;
    ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::CurrentUser, "Software\\Orv\\Legacy", "old", "value",
                                         os::registry::WriteMode::CreateKey));
    // "Orv" with a product gains the Software prefix, but with an empty product the maker is taken
    // as it stands, with no prefix and no trailing backslash.
    RegistrySettings settings("Software\\Orv\\Legacy", "");
    EXPECT_EQ(settings.keyPath(), "Software\\Orv\\Legacy");
    EXPECT_EQ(settings.readString("old"), "value");
}

TEST(RegistrySettings, MachineValuesComeOnlyFromTheWow64Branch)
{
    testsupport::TestRoot root;
    testsupport::writeBytes(root.machineRoot() / "Orv/Vel Zuradezudi 7.conf", "[General]\nHDRLumoPath=/opt/vz/hdrlumo\n");
    RegistrySettings settings("Orv", "Vel Zuradezudi 7");
    EXPECT_EQ(settings.readWString("HDRLumoPath"), L"/opt/vz/hdrlumo");
    // A missing value reads as empty text, so a caller cannot tell it from a value stored empty.
    EXPECT_EQ(settings.readWString("Missing"), L"");
    // The user's file of the same name is a different store.
    testsupport::writeBytes(root.configHome() / "Orv/Vel Zuradezudi 7.conf", "[General]\nHDRLumoPath=user\n");
    // The name now exists in both stores with different values: the wide read still gives the
    // machine's path and the narrow read the user's text.
    EXPECT_EQ(settings.readWString("HDRLumoPath"), L"/opt/vz/hdrlumo");
    EXPECT_EQ(settings.readString("HDRLumoPath"), "user");
}

TEST(RegistrySettings, WritesNeedAnExistingKeyAndReadBackExactly)
{
    testsupport::TestRoot root;
    RegistrySettings settings("Orv", "Vel Zuradezudi 7");
    const fs::path file = root.configHome() / "Orv/Vel Zuradezudi 7.conf";
    // The key does not exist yet. Both writes must report failure and leave no file behind, unlike
    // writeValue with CreateKey.
    EXPECT_FALSE(settings.writeString("a", "abc"));
    EXPECT_FALSE(settings.writeDword("n", 7));
    EXPECT_FALSE(fs::exists(file));

    // A bare section is enough for the key to exist, and from here on the same writes succeed.
    testsupport::writeBytes(file, "[General]\n");
    EXPECT_TRUE(settings.writeString("a", "abc"));
    // The number is above 2147483647, so a signed 32-bit conversion on the way would read back as
    // negative. The narrow read returns it as decimal text.
    EXPECT_TRUE(settings.writeDword("n", 4000000000u));
    EXPECT_EQ(settings.readString("a"), "abc");
    EXPECT_EQ(settings.readString("n"), "4000000000");
    EXPECT_EQ(settings.readString("missing"), "");
}
