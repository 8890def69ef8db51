#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testsupport {

// Whether this run is meant to have an X server: ctest gives every test
// VZ_TESTS_NEED_X_SERVER=1 (CI and scripts/test.sh always have Xvfb), so
// that a window test whose server is missing or does not start fails there
// instead of passing unseen as skipped.
inline bool xServerExpected()
{
    const char* expected = std::getenv("VZ_TESTS_NEED_X_SERVER");
    return expected && std::string_view(expected) == "1";
}

} // namespace testsupport

// Ends the current test for want of an X server: a failure where the run is
// meant to have one, a skip elsewhere (a test started by hand on a machine
// without Xvfb).
#define VZ_NO_X_SERVER(why)                                                                                           \
    return GTEST_MESSAGE_((why), testsupport::xServerExpected() ? ::testing::TestPartResult::kFatalFailure            \
                                                                : ::testing::TestPartResult::kSkip)                   \
           << (testsupport::xServerExpected() ? ", in a run meant to have one" : "")
