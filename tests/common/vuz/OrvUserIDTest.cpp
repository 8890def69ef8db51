/*
 * Checks how the user id is read from the current user's registry key, created when it is missing
 * and replaced when its size is wrong. The registry is backed by a settings file below the test's
 * own config folder, so tests can remove that file or block it to bring about each state. A log
 * capture beside it shows which of these states are reported and which pass silently.
 */
#include "vuz/OrvUserID.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <os/Registry.h>
#include <testsupport/LogCapture.h>
#include <testsupport/TestRoot.h>

namespace fs = std::filesystem;
using os::registry::Hive;

namespace {

constexpr const char* kKey = "Software\\Orv";

class OrvUserIDTest : public ::testing::Test {
protected:
    // A failed assertion leaves only this helper, not the test that called it.
    static void store(const std::string& value)
    {
        ASSERT_TRUE(os::registry::writeValue(Hive::CurrentUser, kKey, "UserID", value,
                                             os::registry::WriteMode::CreateKey));
    }
    static std::optional<std::string> stored() { return os::registry::readValue(Hive::CurrentUser, kKey, "UserID"); }

    // Expects the text form of a random UUID: 36 characters, lower-case hex digits and four
    // hyphens. Position 14 holds the version digit 4, and position 19 the variant, one of 8, 9, a
    // or b. The length is asserted first, so the fixed positions exist.
    static void expectRandomUuid(const std::string& id)
    {
        ASSERT_EQ(id.size(), 36u) << id;
        for (size_t i = 0; i < id.size(); ++i) {
            if (i == 8 || i == 13 || i == 18 || i == 23)
                EXPECT_EQ(id[i], '-') << id;
            else
                EXPECT_NE(std::string("0123456789abcdef").find(id[i]), std::string::npos) << id;
        }
        EXPECT_EQ(id[14], '4') << id;
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    }

    testsupport::TestRoot root;
    testsupport::LogCapture log;
};

TEST_F(OrvUserIDTest, CleanAccountGetsOneLastingId)
{
    EXPECT_EQ(vuz::ReadOrvUserIDFromStorage(), "");
    // A key that does not exist at all is the normal first start and is not reported, unlike a key
    // without the value.
    EXPECT_TRUE(log.lines().empty());

    const std::string id = vuz::getOrCreateUserID();
    expectRandomUuid(id);
    // The maker's key is the file that QSettings("Orv") reads.
    EXPECT_TRUE(fs::exists(root.configHome() / "Orv.conf"));
    EXPECT_EQ(stored(), id);
    EXPECT_EQ(vuz::getOrCreateUserID(), id);
    EXPECT_EQ(vuz::ReadOrvUserIDFromStorage(), id);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(OrvUserIDTest, NewIdsDiffer)
{
    const std::string first = vuz::getOrCreateUserID();
    // Overwrites the first id, so the next call cannot simply return it from storage.
    store("");
    const std::string second = vuz::getOrCreateUserID();
    expectRandomUuid(second);
    EXPECT_NE(first, second);
}

TEST_F(OrvUserIDTest, WrongSizedValueIsReportedAndReplaced)
{
    struct Case {
        std::optional<std::string> value; // absent: the key without the value
        std::string report;
    };
    // Sizes in the report include a terminating null: 35 characters are reported as 36, and a
    // valid id of 36 characters needs 37. An absent value is reported with size 0 and code 2.
    const std::vector<Case> cases = {
        {std::string(35, 'a'), "(36 instead 37). Result error code: 0"},
        {std::string(37, 'a'), "(38 instead 37). Result error code: 0"},
        {std::nullopt, "(0 instead 37). Result error code: 2"},
    };
    for (const auto& c : cases) {
        // Removes the id that the previous case stored; the case without a value would otherwise
        // find it.
        fs::remove(root.configHome() / "Orv.conf");
        if (c.value)
            store(*c.value);
        else
            ASSERT_TRUE(os::registry::writeValue(Hive::CurrentUser, kKey, "Other", "1",
                                                 os::registry::WriteMode::CreateKey));
        // Ensures that the report found below comes from this read.
        log.clear();
        EXPECT_EQ(vuz::ReadOrvUserIDFromStorage(), "");
        EXPECT_TRUE(log.contains(spdlog::level::warn,
                                 "Invalid size for OrvUserID value retrieved from registry " + c.report))
            << c.report;

        const std::string id = vuz::getOrCreateUserID();
        expectRandomUuid(id);
        EXPECT_EQ(stored(), id);
    }
}

TEST_F(OrvUserIDTest, RefusedWriteIsReportedAndIdStillReturned)
{
    // A folder where the settings file should be: it can be neither read nor replaced.
    fs::create_directories(root.configHome() / "Orv.conf");
    const std::string first = vuz::getOrCreateUserID();
    expectRandomUuid(first);
    EXPECT_TRUE(log.contains(spdlog::level::err, "Failed writing UserID to registry: "));
    // Nothing could be stored, so each call makes a new id.
    EXPECT_NE(vuz::getOrCreateUserID(), first);
}

} // namespace
