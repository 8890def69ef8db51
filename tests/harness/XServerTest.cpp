// The X server of the tests' own: it stays as its clients left it, and a
// program connecting to it is served whatever other clients come and go.
#include <testsupport/NoXServer.h>
#include <testsupport/ScreenGrab.h>
#include <testsupport/XServer.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <optional>
#include <thread>
#include <xcb/xcb.h>

namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

struct Free {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

xcb_window_t rootOf(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t atom(xcb_connection_t* connection, const std::string& name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

class XServerRun : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::XServer::installed())
            VZ_NO_X_SERVER("no Xvfb to run an X server");
        server = std::make_unique<testsupport::XServer>(std::vector<std::string>{"-screen", "0", "64x48x24"});
        ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
    }
    Connection connect() const { return Connection(xcb_connect(server->display().c_str(), nullptr)); }

    std::unique_ptr<testsupport::XServer> server;
};

TEST_F(XServerRun, WhatTheLastClientLeftIsThereForTheNextOne)
{
    const std::string text = "left by a client that has gone";
    {
        const Connection first = connect();
        ASSERT_EQ(xcb_connection_has_error(first.get()), 0);
        xcb_change_property(first.get(), XCB_PROP_MODE_REPLACE, rootOf(first.get()), atom(first.get(), "VZ_TEST_MARK"),
                            XCB_ATOM_STRING, 8, static_cast<uint32_t>(text.size()), text.data());
        // The request has reached the server once its reply has.
        std::free(xcb_get_input_focus_reply(first.get(), xcb_get_input_focus(first.get()), nullptr));
    }
    // A reset on the first one's leaving would have deleted the root's properties.
    const Connection next = connect();
    ASSERT_EQ(xcb_connection_has_error(next.get()), 0);
    const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        next.get(),
        xcb_get_property(next.get(), 0, rootOf(next.get()), atom(next.get(), "VZ_TEST_MARK"), XCB_ATOM_STRING, 0, 64),
        nullptr));
    ASSERT_TRUE(property);
    EXPECT_EQ(std::string(static_cast<const char*>(xcb_get_property_value(property.get())),
                          static_cast<std::size_t>(xcb_get_property_value_length(property.get()))),
              text);
}

// A test that takes screenshots while the program it started is still
// connecting: each screenshot is a client that comes and goes.
TEST_F(XServerRun, AProgramConnectsWhileScreenshotsComeAndGo)
{
    std::atomic<bool> stop = false;
    std::atomic<int> tries = 0;
    std::atomic<int> shots = 0;
    std::thread screenshots([&] {
        while (!stop) {
            if (!testsupport::grabScreen(server->display()).isNull())
                ++shots;
            ++tries;
        }
    });
    // The connections go on until the screenshots have come and gone a few
    // times beside them: on a busy machine the thread taking them may not
    // even have started by the time a fixed number of connections is done.
    constexpr int kConnections = 200;
    constexpr int kScreenshots = 10;
    int connections = 0;
    int refused = 0;
    std::string firstError;
    while (connections < kConnections || tries < kScreenshots) {
        const Connection program = connect();
        const Reply<xcb_get_input_focus_reply_t> answer(
            xcb_get_input_focus_reply(program.get(), xcb_get_input_focus(program.get()), nullptr));
        ++connections;
        if (const int error = xcb_connection_has_error(program.get()); error != 0 || !answer) {
            if (refused++ == 0)
                firstError = "connection " + std::to_string(connections) + ": xcb error " + std::to_string(error);
        }
    }
    stop = true;
    screenshots.join();
    EXPECT_EQ(shots, tries.load()) << "screenshots failed beside the connections";
    EXPECT_EQ(refused, 0) << "of " << connections << " connections; " << firstError;
}

// A window test that finds no X server: failed in the runs meant to have
// one (ctest's, which CI's are), skipped where nobody said so.
TEST(NoXServer, FailsWhereTheRunIsMeantToHaveOneAndSkipsElsewhere)
{
    struct Case {
        std::optional<std::string> expected;
        testing::TestPartResult::Type outcome;
    };
    const Case cases[] = {
        {"1", testing::TestPartResult::kFatalFailure},
        {"0", testing::TestPartResult::kSkip},
        {std::nullopt, testing::TestPartResult::kSkip},
    };
    const char* const before = std::getenv("VZ_TESTS_NEED_X_SERVER");
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    for (const Case& one : cases) {
        if (one.expected)
            setenv("VZ_TESTS_NEED_X_SERVER", one.expected->c_str(), 1);
        else
            unsetenv("VZ_TESTS_NEED_X_SERVER");
        testing::TestPartResultArray results;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            [] { VZ_NO_X_SERVER("no X server"); }();
        }
        const std::string label = one.expected.value_or("unset");
        ASSERT_EQ(results.size(), 1) << label;
        EXPECT_EQ(results.GetTestPartResult(0).type(), one.outcome) << label;
        EXPECT_NE(std::string(results.GetTestPartResult(0).message()).find("no X server"), std::string::npos);
    }
    if (kept)
        setenv("VZ_TESTS_NEED_X_SERVER", kept->c_str(), 1);
    else
        unsetenv("VZ_TESTS_NEED_X_SERVER");
#ifdef VZ_TESTS_NEED_X_SERVER_ON
    // ctest gives every test the expectation.
    EXPECT_TRUE(testsupport::xServerExpected());
#endif
}

} // namespace
