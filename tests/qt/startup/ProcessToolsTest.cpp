// The helpers through which the start-up tests read what their programs log.
#include "ProcessTools.h"

#include <testsupport/TestRoot.h>

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace startuptest;

namespace {

void append(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::app) << text;
}

// An earlier run's log in the folder, and one the new run goes on writing
// because it started within the same second: neither's earlier lines are
// the new run's.
TEST(LogsSince, HoldsOnlyWhatTheLogsGainedAfterIt)
{
    testsupport::TestRoot root;
    const fs::path logs = root.path() / "logs";
    append(logs / "App.2026.01.01-10.00.00.log", "earlier run: First frame shown\n");
    append(logs / "App.2026.01.01-10.00.05.log", "run of the same second: started\n");

    const LogsSince since(root.path(), "App.");
    EXPECT_EQ(since.text(), "");

    append(logs / "App.2026.01.01-10.00.05.log", "new run: started\n");
    append(logs / "App.2026.01.01-10.00.09.log", "new file: First frame shown\n");
    append(logs / "Other.2026.01.01-10.00.09.log", "another program\n");
    const std::string text = since.text();
    EXPECT_NE(text.find("new run: started\n"), std::string::npos) << text;
    EXPECT_NE(text.find("new file: First frame shown\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("earlier run"), std::string::npos) << text;
    EXPECT_EQ(text.find("run of the same second"), std::string::npos) << text;
    EXPECT_EQ(text.find("another program"), std::string::npos) << text;
}

} // namespace
