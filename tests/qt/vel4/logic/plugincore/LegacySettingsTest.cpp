/*
 * Checks that an old output setting is read as text from the current user's registry key, with an
 * empty string whenever there is nothing to read.
 */
#include "common/RawImageUtils.h"
#include "testsupport/TestRoot.h"

#include "os/Registry.h"

#include <gtest/gtest.h>

using vel::plugin::common::readLegacyOutputRazodivazSetting;

TEST(LegacyOutputRazodivazSetting, ReadsTextValuesOfTheCurrentUser)
{
    testsupport::TestRoot root;
    const char* key = "SOFTWARE\\Orv\\Whetline 3: (2) Rovezo Zovizevav Irivuz\\Settings";
    // Nothing has been written to the key yet, and reading yields an empty string instead of an
    // error.
    EXPECT_EQ(readLegacyOutputRazodivazSetting("InkjetUDResolution1"), "");
    ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::CurrentUser, key, "InkjetUDResolution1", "720",
                                         os::registry::WriteMode::CreateKey));
    ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::CurrentUser, key, "Empty", "",
                                         os::registry::WriteMode::CreateKey));
    EXPECT_EQ(readLegacyOutputRazodivazSetting("InkjetUDResolution1"), "720");
    // A value stored as empty text and one that does not exist give the same answer, so callers
    // cannot tell them apart.
    EXPECT_EQ(readLegacyOutputRazodivazSetting("Empty"), "");
    EXPECT_EQ(readLegacyOutputRazodivazSetting("Missing"), "");
    // The machine's store is not read.
    ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::LocalMachine, key, "LabUDResolution1", "300",
                                         os::registry::WriteMode::CreateKey));
    EXPECT_EQ(readLegacyOutputRazodivazSetting("LabUDResolution1"), "");
}
