/*
 * Tests how a display profile path is set by hand or looked up for a window, and how it ends up in
 * the parameters. The first half feeds the manager scripted lookup results and checks path, change
 * count and log line. The second half starts Xvfb, puts profiles on root windows through a small
 * xcb client and lets the X11 source find them. That client and the source share nothing but the
 * server, so each change is synced before a lookup. DISPLAY has to be set before the source or a
 * default-built manager is used.
 */
#include "ColorProfileManager.h"
#include "PluginCoreFixtures.h"
#include "common/IDisplayProfileSource.h"
#include "common/X11DisplayProfile.h"

#include "testsupport/LogCapture.h"
#include "testsupport/TestRoot.h"
#include "testsupport/XServer.h"

#include "orv/ColorSpace.h"
#include "vuz/Utf8.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <testsupport/NoXServer.h>

namespace {

using vel::plugin::logic::ColorProfileManager;
using vel::plugin::logic::IDisplayProfileSource;
using vel::plugin::logic::NativeWindowHandle;
using vel::plugin::logic::X11DisplayProfileSource;
using Outcome = IDisplayProfileSource::Lookup::Outcome;

// These two messages tell the kinds of miss apart; rewording the manager's log lines means
// changing them here as well.
constexpr const char* kNoScreen = "window does not seem to belong to any screen";
constexpr const char* kNoProfile = "unable to get the ICC profile from the device context";

// Hands out queued answers in order and records which windows were asked for. A test must queue
// one answer per expected lookup, because front() on an empty deque is undefined.
class FakeDisplayProfileSource : public IDisplayProfileSource {
public:
    Lookup profileForWindow(NativeWindowHandle window) override
    {
        windows.push_back(window);
        Lookup next = answers.front();
        answers.pop_front();
        return next;
    }
    std::deque<Lookup> answers;
    std::vector<NativeWindowHandle> windows;
};

std::string text(const Orv::Dictionary& parameters, const std::string& key)
{
    const Orv::Value value = parameters.GetValueForKey(key);
    EXPECT_TRUE(value.IsTypeEqual(Orv::Value::kString)) << key;
    return value.AsString();
}

Orv::Dictionary parametersOf(const ColorProfileManager& manager)
{
    Orv::Dictionary parameters;
    manager.addToParameters(parameters);
    return parameters;
}

std::string fileBytes(const std::wstring& path)
{
    return testsupport::readBytes(std::filesystem::path(vuz::toUtf8(path)));
}

// The count is passed along because profile data contains zero bytes, at which a string built from
// the bare pointer would end.
std::string asString(const Orv::ByteArray& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.Bytes()), bytes.Count());
}

class ColorProfileManagerTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the log capture is in place before the manager
    // exists, and source is filled before manager receives it. The scoped connection is declared
    // after manager, so it disconnects first on teardown.
    ColorProfileManagerTest() : source(std::make_shared<FakeDisplayProfileSource>()), manager(source)
    {
        connection = manager.changed.connect([this] { ++changes; });
    }

    testsupport::LogCapture log;
    std::shared_ptr<FakeDisplayProfileSource> source;
    ColorProfileManager manager;
    boost::signals2::scoped_connection connection;
    int changes = 0;
};

TEST_F(ColorProfileManagerTest, DisplayKeysOnlyWhileAPathIsSet)
{
    EXPECT_TRUE(parametersOf(manager).Empty());

    // Two characters outside ASCII show the conversion to UTF-8: ü becomes the bytes c3 bc and the
    // euro sign e2 82 ac.
    manager.setColorProfilePath(L"/profiles/Büro \u20ac.icc");
    const Orv::Dictionary parameters = parametersOf(manager);
    EXPECT_EQ(parameters.Count(), 2u);
    EXPECT_EQ(text(parameters, "DisplayICCProfile"), "Custom");
    EXPECT_EQ(text(parameters, "DisplayICCProfilePath"), "/profiles/B\xc3\xbcro \xe2\x82\xac.icc");

    // Clearing the path is announced like setting it, which makes the two changes expected below.
    manager.setColorProfilePath(L"");
    EXPECT_TRUE(parametersOf(manager).Empty());
    EXPECT_EQ(changes, 2);
}

TEST_F(ColorProfileManagerTest, SettingTheSamePathAnnouncesItAgain)
{
    manager.setColorProfilePath(L"/a.icc");
    manager.setColorProfilePath(L"/a.icc");
    // The returned path is the member itself; handing it back keeps it.
    source->answers.push_back({Outcome::NoScreen, {}});
    // The queued miss adds no announcement of its own, so the three changes are the three setter
    // calls.
    manager.setColorProfilePath(manager.setupColorProfileFromWindow(1));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(text(parametersOf(manager), "DisplayICCProfilePath"), "/a.icc");
}

struct WindowCase {
    std::string name;
    IDisplayProfileSource::Lookup lookup;
    std::wstring expectedPath;
    int changes;
    const char* logLine; // expected debug line, or null for none
};

// The base fixture is a plain Test, so the parameter comes in through WithParamInterface while the
// scripted source, log and counter are inherited.
class ColorProfileFromWindowTest : public ColorProfileManagerTest,
                                   public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ColorProfileFromWindowTest, FoundProfileReplacesThePathAndAMissOnlyLogs)
{
    manager.setColorProfilePath(L"/previous.icc");
    // Setting the earlier path has already been announced, so the counter and the log start over
    // before the lookup under test.
    changes = 0;
    log.clear();
    source->answers.push_back(GetParam().lookup);

    const std::wstring& returned = manager.setupColorProfileFromWindow(0x2a00007);
    EXPECT_EQ(returned, GetParam().expectedPath);
    EXPECT_EQ(source->windows, std::vector<NativeWindowHandle>{0x2a00007});
    EXPECT_EQ(changes, GetParam().changes);
    EXPECT_EQ(text(parametersOf(manager), "DisplayICCProfilePath"), vuz::toUtf8(GetParam().expectedPath));
    if (GetParam().logLine)
        EXPECT_TRUE(log.contains(spdlog::level::debug, GetParam().logLine));
    else
        EXPECT_FALSE(log.containsText(kNoScreen) || log.containsText(kNoProfile));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColorProfileFromWindowTest,
    ::testing::Values(WindowCase{"Found", {Outcome::Found, L"/screen.icc"}, L"/screen.icc", 1, nullptr},
                      WindowCase{"NoScreen", {Outcome::NoScreen, {}}, L"/previous.icc", 0, kNoScreen},
                      WindowCase{"NoProfile", {Outcome::NoProfile, {}}, L"/previous.icc", 0, kNoProfile},
                      // A source that claims success without a file is a miss.
                      WindowCase{"FoundWithoutPath", {Outcome::Found, {}}, L"/previous.icc", 0, kNoProfile}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

// The product's default source, with no usable X display (tests run offscreen).
TEST(ColorProfileManagerWithoutDisplay, KeepsThePathAndLogsNoScreen)
{
    testsupport::TestRoot root;
    // The cast gives both list elements one type, without which the range could not be deduced.
    // The null entry stands for DISPLAY being unset.
    for (const char* display : {static_cast<const char*>(nullptr), ":9871"}) {
        root.setEnv("DISPLAY", display ? std::optional<std::string>(display) : std::nullopt);
        // Captured afresh in each round, so the message of the first display cannot satisfy the
        // check for the second.
        testsupport::LogCapture log;
        ColorProfileManager manager;
        manager.setColorProfilePath(L"/kept.icc");
        int changes = 0;
        auto connection = manager.changed.connect([&] { ++changes; });
        EXPECT_EQ(manager.setupColorProfileFromWindow(0x400001), L"/kept.icc") << (display ? display : "unset");
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(log.contains(spdlog::level::debug, kNoScreen));
    }
}

// ---- Against a real X server (Xvfb), skipped when there is none ------------

using testsupport::XServer;

// What a display's own tools do: windows, and profiles on root windows.
class XClient {
public:
    // xcb_connect returns an object even when connecting fails, and that one has to be
    // disconnected too. ok() tells the two apart and must be checked before the other calls.
    explicit XClient(const std::string& display) : connection(xcb_connect(display.c_str(), nullptr)) {}
    ~XClient() { xcb_disconnect(connection); }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool ok() const { return !xcb_connection_has_error(connection); }

    // Walks index steps along the screens in the setup data. The index must name an existing
    // screen, since running off the list is not reported. The result belongs to the connection and
    // must not be freed.
    xcb_screen_t* screen(int index) const
    {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < index && it.rem; ++i)
            xcb_screen_next(&it);
        return it.data;
    }

    // The position is relative to the root window, which is the parent. The id is chosen on the
    // client side, so the window exists for other connections only once the server has handled the
    // request; hence the sync before the id is returned.
    NativeWindowHandle createWindow(int screenIndex, int x, int y, int width, int height)
    {
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_screen_t* s = screen(screenIndex);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, s->root, static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual, 0,
                          nullptr);
        sync();
        return window;
    }

    void setProfile(int screenIndex, const std::string& name, const std::string& bytes)
    {
        // Format 8 makes the length a count of bytes, and replace mode discards whatever profile
        // the property held before.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen(screenIndex)->root, atom(name),
                            XCB_ATOM_CARDINAL, 8, static_cast<std::uint32_t>(bytes.size()), bytes.data());
        sync();
    }

    void removeProfile(int screenIndex, const std::string& name)
    {
        xcb_delete_property(connection, screen(screenIndex)->root, atom(name));
        sync();
    }

private:
    // The 0 for only-if-exists makes the server create a name it does not know yet. The reply is
    // allocated by xcb and freed here; a failed request yields XCB_ATOM_NONE.
    xcb_atom_t atom(const std::string& name)
    {
        auto* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return result;
    }

    // The input focus itself is of no interest. The server handles a connection's requests in
    // order, so once this reply arrives everything sent earlier has taken effect and is visible to
    // other connections.
    void sync() { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    xcb_connection_t* connection;
};

// Xinerama with two heads, both at the origin as Xvfb lays them out:
// 640x480 (head 0) inside 800x600 (head 1).
class X11DisplayProfileTest : public ::testing::Test {
protected:
    // One server serves the whole suite, which saves a start per test but lets root window
    // properties survive from one test to the next.
    static void SetUpTestSuite()
    {
        server = new XServer({"+xinerama", "-screen", "0", "640x480x24", "-screen", "1", "800x600x24"});
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        if (!XServer::installed())
            VZ_NO_X_SERVER("no Xvfb to run an X server");
        ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
        root.setEnv("DISPLAY", server->display());
        client = std::make_unique<XClient>(server->display());
        ASSERT_TRUE(client->ok());
        // A profile set by an earlier test would still be on the shared root window and could turn
        // an expected miss into a hit.
        client->removeProfile(0, "_ICC_PROFILE");
        client->removeProfile(0, "_ICC_PROFILE_1");
    }

    static XServer* server;
    testsupport::TestRoot root;
    std::unique_ptr<XClient> client;
    // Two different profiles, so the bytes of the written file tell which property was read.
    const std::string srgb = asString(Orv::ColorSpace::sRGBColorSpace()->GetICCProfileData());
    const std::string wide = asString(plugincoretest::wideGamutProfile());
};

XServer* X11DisplayProfileTest::server = nullptr;

TEST_F(X11DisplayProfileTest, ProfileOfTheScreenReachesTheParametersAsAFile)
{
    client->setProfile(0, "_ICC_PROFILE", wide);
    const NativeWindowHandle window = client->createWindow(0, 10, 10, 200, 100);
    ColorProfileManager manager;
    int changes = 0;
    auto connection = manager.changed.connect([&] { ++changes; });

    // Copied, not bound as a reference: the manager's own path changes with later lookups, and the
    // first value is still needed for comparison.
    const std::wstring first = manager.setupColorProfileFromWindow(window);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(fileBytes(first), wide);
    EXPECT_EQ(text(parametersOf(manager), "DisplayICCProfilePath"), vuz::toUtf8(first));
    EXPECT_EQ(changes, 1);

    // The same profile keeps its file; a new one replaces it.
    EXPECT_EQ(manager.setupColorProfileFromWindow(window), first);
    client->setProfile(0, "_ICC_PROFILE", srgb);
    const std::wstring second = manager.setupColorProfileFromWindow(window);
    EXPECT_NE(second, first);
    EXPECT_EQ(fileBytes(second), srgb);
    EXPECT_FALSE(std::filesystem::exists(vuz::toUtf8(first)));
    // All three lookups found a profile, and the second counts although its path stayed the same.
    EXPECT_EQ(changes, 3);
}

TEST_F(X11DisplayProfileTest, HeadNumberChoosesTheProperty)
{
    client->setProfile(0, "_ICC_PROFILE", srgb);
    client->setProfile(0, "_ICC_PROFILE_1", wide);
    X11DisplayProfileSource source;
    // Mostly outside head 0, so head 1 shows most of it.
    const auto onSecond = source.profileForWindow(client->createWindow(0, 600, 400, 150, 150));
    ASSERT_EQ(onSecond.outcome, Outcome::Found);
    EXPECT_EQ(fileBytes(onSecond.path), wide);
    // This window lies fully inside both heads, so the overlap is equal and head 0 wins. The
    // earlier one shares only 40 x 80 pixels with head 0 but all its 150 x 150 with head 1.
    const auto onFirst = source.profileForWindow(client->createWindow(0, 10, 10, 100, 100));
    ASSERT_EQ(onFirst.outcome, Outcome::Found);
    EXPECT_EQ(fileBytes(onFirst.path), srgb);
}

TEST_F(X11DisplayProfileTest, MissesKeepThePreviousPath)
{
    testsupport::LogCapture log;
    ColorProfileManager manager;
    manager.setColorProfilePath(L"/kept.icc");
    const NativeWindowHandle onScreen = client->createWindow(0, 10, 10, 100, 100);

    // No property, then bytes that are no profile.
    EXPECT_EQ(manager.setupColorProfileFromWindow(onScreen), L"/kept.icc");
    client->setProfile(0, "_ICC_PROFILE", "not a profile");
    EXPECT_EQ(manager.setupColorProfileFromWindow(onScreen), L"/kept.icc");
    EXPECT_TRUE(log.contains(spdlog::level::debug, kNoProfile));

    // With a valid profile in place a miss can only come from the window, and the cleared log
    // makes the absence of the other message meaningful.
    client->setProfile(0, "_ICC_PROFILE", srgb);
    log.clear();
    // Beyond both heads, and a window id the server does not know.
    EXPECT_EQ(manager.setupColorProfileFromWindow(client->createWindow(0, 900, 700, 50, 50)), L"/kept.icc");
    EXPECT_EQ(manager.setupColorProfileFromWindow(0x7ffffff), L"/kept.icc");
    EXPECT_EQ(manager.setupColorProfileFromWindow(0), L"/kept.icc");
    EXPECT_FALSE(log.containsText(kNoProfile));
    EXPECT_TRUE(log.contains(spdlog::level::debug, kNoScreen));
}

// Separate X screens: each root window holds the profile of its own screen.
TEST(X11DisplayProfileScreens, WindowOnTheSecondScreenReadsItsRoot)
{
    if (!XServer::installed())
        VZ_NO_X_SERVER("no Xvfb to run an X server");
    // Without Xinerama the screens keep separate root windows, so both profiles go under the
    // unnumbered property name.
    XServer server({"-screen", "0", "640x480x24", "-screen", "1", "800x600x24"});
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    testsupport::TestRoot root;
    root.setEnv("DISPLAY", server.display());
    XClient client(server.display());
    ASSERT_TRUE(client.ok());
    const std::string srgb = asString(Orv::ColorSpace::sRGBColorSpace()->GetICCProfileData());
    const std::string wide = asString(plugincoretest::wideGamutProfile());
    client.setProfile(0, "_ICC_PROFILE", srgb);
    client.setProfile(1, "_ICC_PROFILE", wide);

    X11DisplayProfileSource source;
    // The window covers 700 to 750 by 500 to 550, inside the second screen but beyond the 640 x
    // 480 of the first.
    const auto found = source.profileForWindow(client.createWindow(1, 700, 500, 50, 50));
    ASSERT_EQ(found.outcome, Outcome::Found);
    EXPECT_EQ(fileBytes(found.path), wide);
}

} // namespace
