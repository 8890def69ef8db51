// The palette's service as the host side calls it over the loopback
// address: every handler against the real controller and the stand-in
// window of the palette.
#include "PaletteFixture.h"
#include "RootViewFixture.h"

#include "filters/FilterListModel.h"

#include "rpc/Kestrel2LogicServerImpl.h"
#include "settings/KestrelSettings.h"
#include "statistics/StatisticsSender.h"
#include "window/WindowFocusObserver.h"
#include "wrappers/KestrelController.h"
#include "wrappers/wxConfig.h"
#include "wrappers/wxStandardPaths.h"

#include <testhost/PaletteLogicClient.h>
#include <testsupport/QtMessageCapture.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QWindow>

#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <functional>
#include <future>

using namespace orv::vel3::rpc;
using wrappers::KestrelController;

namespace {

using palettetest::eventually;

// The service is built with this secret and each well-behaved client hands over the same one. The
// refusal test tries a copy whose last letter differs only in case, so changing this text means
// changing that one too.
constexpr const char* kSecret = "palette-secret";

// Runs a call on a thread of its own while this thread serves the GUI's
// events, as the palette's GUI thread does while the host side calls.
template <class F> auto offGuiThread(F call)
{
    // The launch policy must be named. With the default policy the call may be deferred, and a
    // deferred future never reports ready from wait_for, so the loop below would spin forever.
    auto result = std::async(std::launch::async, call);
    // Serving events between short waits is what lets a handler finish when it waits for work on
    // this thread. Blocking in get() straight away would leave both sides waiting for each other.
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QCoreApplication::processEvents();
    // By now the call has ended, so its by-reference captures stayed valid throughout. An
    // exception thrown in the call comes out here, on the test's own thread.
    return result.get();
}

// Everything is built in the constructor, where gtest's ASSERT macros can't be used. A view or
// server that fails to come up therefore leaves null pointers, which tests check before they rely
// on them.
class LogicService : public ::testing::Test {
protected:
    LogicService()
    {
        // Section 0 holds ids 11 and 12; section 1 holds 12 again and 13.
        for (const auto& ids : {std::vector<std::uint32_t>{11, 12}, std::vector<std::uint32_t>{12, 13}}) {
            // Sections and their entries are plain pointers held in the fixture's lists;
            // deleteSections in the destructor is their counterpart.
            auto* section = new FilterDescriptionList;
            // The size is read before the push at the end of the loop, so the captions are
            // "Section 0" and "Section 1". The last-edit file uses the caption in its keys, and a
            // test below reads such a key.
            section->caption = QStringLiteral("Section %1").arg(sections.size());
            section->tabNames = {QStringLiteral("Favorites")};
            section->descNames = {QStringLiteral("Filters"), QStringLiteral("Presets")};
            section->applicationId = 4;
            for (std::uint32_t id : ids) {
                auto* entry = new FilterDescription;
                entry->idString = QStringLiteral("event%1").arg(id);
                entry->filterEventID = id;
                section->filters.push_back(entry);
            }
            sections.push_back(section);
        }
        // An explicit file and the INI format keep these settings out of the platform's native
        // store.
        settings = std::make_shared<KestrelSettings>(QString::fromStdString((root.path() / "palette.conf").string()),
                                                     QSettings::IniFormat);
        // The configuration is reached through a static Get(), so this registration would outlive
        // the fixture. The destructor registers null to undo it.
        wrappers::wxConfigBase::Get()->RegisterSettings(settings);
        controller = std::make_unique<KestrelController>(sections, std::make_shared<StatisticsSender>());

        model = std::make_unique<FilterListModel>(sections, settings);
        palette = palettetest::loadRootView(engine, *settings, *controller, *model);
        // The child windows are looked up only if the view loaded. A failed load or a changed
        // object name shows as a null pointer in the first test's assertion.
        splash = palette ? palette->findChild<QWindow*>("kestrelSplashScreen") : nullptr;
        progress = palette ? palette->findChild<QWindow*>("kestrelProgressBar") : nullptr;
        controller->setRootWindows(palette, 0, splash, progress);

        // The service gets a plain pointer, so the controller must outlive it. The order of the
        // members below sees to that.
        service = std::make_unique<Kestrel2LogicServerImpl>(controller.get(), kSecret);
        grpc::ServerBuilder builder;
        // Port 0 lets the system choose a free port, so runs side by side don't collide. The
        // number chosen is written to port once the server has started, and address() is of use
        // only after that.
        builder.AddListeningPort("[::1]:0", grpc::InsecureServerCredentials(), &port);
        // gRPC doesn't take ownership of a registered service; it must live until the server is
        // gone.
        builder.RegisterService(service.get());
        server = builder.BuildAndStart();
    }

    ~LogicService() override
    {
        // This comes before the server's Shutdown, which waits for calls in progress. A handler
        // waiting for the GUI thread, which is this very thread, would otherwise hold up the
        // shutdown.
        service->beginShutdown();
        server->Shutdown();
        wrappers::wxConfigBase::Get()->RegisterSettings(nullptr);
        deleteSections(sections);
    }

    // The brackets keep the colons of the IPv6 address apart from the one before the port.
    std::string address() const { return "[::1]:" + std::to_string(port); }

    // Members are initialised in this order and destroyed in reverse. The root is there before
    // installUserDatabase runs, the engine with its view goes before the model and controller, and
    // the server goes before the service it calls into.
    testsupport::TestRoot root;
    std::filesystem::path database = palettetest::installUserDatabase();
    FilterSections sections;
    std::shared_ptr<KestrelSettings> settings;
    std::unique_ptr<KestrelController> controller;
    std::unique_ptr<FilterListModel> model;
    QQmlApplicationEngine engine;
    // These three point at windows that belong to the loaded view; the fixture never deletes them.
    QWindow* palette = nullptr;
    QWindow* splash = nullptr;
    QWindow* progress = nullptr;
    std::unique_ptr<Kestrel2LogicServerImpl> service;
    int port = 0;
    std::unique_ptr<grpc::Server> server;
};

// The rows of the table run in order against one palette and build on each other: a state set by
// one row is read by the next, and showing the palette in one row is what makes setVisibleIfOpened
// act in later ones.
TEST_F(LogicService, EveryHandlerDoesWhatTheHostAsksAndAnswersOk)
{
    ASSERT_TRUE(server);
    ASSERT_TRUE(palette && splash && progress);
    testhost::PaletteLogicClient host(address(), kSecret);
    settings->setValue("Stored", 7);
    orv::vel3::rpc::LastEditData edit;
    // Both spies are set up before the first call. Rows take their own signal out of favorites
    // with takeFirst, so a leftover can't satisfy a later row, while closing keeps counting over
    // the whole table.
    QSignalSpy favorites(controller.get(), &KestrelController::favoriteTabUpdated);
    QSignalSpy closing(controller.get(), &KestrelController::closeApplication);

    // A row without done is judged by its reply and log line alone. A row without logLine instead
    // checks that no setVisible call was logged.
    struct Case {
        const char* method;
        std::string argument;
        std::string reply; // in protobuf text form; fields at their default are not sent
        const char* logLine;
        std::function<bool()> done; // what the call has done, once its posted work ran
    };
    // 18446744073709551615 is 2^64 - 1, the unsigned form of -1, and reads as KPStateNone. State 0
    // gives an empty reply, being the default. Found filters are logged as section and index: 12
    // is in both sections and the first match wins, giving (0,1), while 13 gives (1,1). 4294967309
    // is 2^32 + 13 and is cut to 13, so it finds the same entry. The last number in a SaveLastEdit
    // line is the count of fields handed over, and the favourites signal carries the section's
    // index.
    const Case cases[] = {
        {"getKestrelMode", "", "", "remotecall getKestrelMode -> KPStateSelectFilter", nullptr},
        {"requestStateChange", "18446744073709551615", "", "remotecall requestStateChange 18446744073709551615",
         [&] { return controller->state() == KestrelController::KPStateNone; }},
        {"getKestrelMode", "", "state: 18446744073709551615", "remotecall getKestrelMode -> KPStateNone", nullptr},
        {"requestStateChange", "2", "", nullptr, [&] { return controller->state() == KestrelController::KPStateApplyFilter; }},
        {"getKestrelMode", "", "state: 2", "remotecall getKestrelMode -> KPStateApplyFilter", nullptr},
        {"getSetting", "never stored", "value: 1", "remotecall getSetting -> 1", nullptr},
        {"getSetting", "Stored", "value: 7", "remotecall getSetting -> 7", nullptr},
        {"findFilterObject", "12", "", "remotecall findFilterObject 12 -> std::pair(0,1)", nullptr},
        {"findFilterObject", "13", "", "remotecall findFilterObject 13 -> std::pair(1,1)", nullptr},
        {"findFilterObject", "4294967309", "", "remotecall findFilterObject 4294967309 -> std::pair(1,1)", nullptr},
        {"findFilterObject", "99", "error_code: -1", "remotecall findFilterObject 99 -> std::pair(-1,-1)", nullptr},
        {"UpdateFavoritesTab", "13", "", "remotecall UpdateFavoritesTab 13",
         [&] { return !favorites.isEmpty() && favorites.takeFirst().at(0).toInt() == 1; }},
        {"FilterHandler", "11", "stamp_visible: true", "remotecall FilterHandler -> stamp_visible: true", nullptr},
        // The test host hands over one field for a run's settings unless given its own.
        {"SaveLastEdit", "12", "", "remotecall SaveLastEdit std::pair(0,1) 12 1",
         [&] { return !favorites.isEmpty() && favorites.takeFirst().at(0).toInt() == 0; }},
        {"SaveLastEdit", "13:7=soft,8=", "", "remotecall SaveLastEdit std::pair(1,1) 13 2",
         [&] {
             // Id 13 lies in section 1, so its edit is kept there. The argument "13:7=soft,8="
             // gives two fields, and the second counts although its value is empty.
             const auto& data = sections[1]->lastEditData;
             return !favorites.isEmpty() && favorites.takeFirst().at(0).toInt() == 1 && data.data_size() == 2 &&
                    data.data(0).id() == 7 && data.data(0).value() == "soft" && data.data(1).id() == 8 &&
                    data.data(1).value().empty();
         }},
        {"SaveLastEdit", "12:", "", "remotecall SaveLastEdit std::pair(0,1) 12 0",
         [&] { return !favorites.isEmpty() && favorites.takeFirst().at(0).toInt() == 0; }},
        {"SaveLastEdit", "99", "", "Failed to write last edit config for section -1", [&] { return favorites.isEmpty(); }},
        {"Ping", "", "", "remotecall Ping", nullptr},
        {"ShowSplashScreen", "", "", "remotecall ShowSplashScreen",
         [&] { return splash->isVisible() && splash->property("opened").toBool(); }},
        {"ShowProgressBar", "Saving", "", "remotecall ShowProgressBar Title: Saving",
         [&] { return progress->isVisible() && progress->title() == "Saving"; }},
        {"UpdateProgressBar", "0.25", "", "remotecall UpdateProgressBar Progress: 0.25",
         [&] { return progress->property("progress").toDouble() == 0.25; }},
        {"HideProgressBar", "", "", "remotecall HideProgressBar",
         [&] { return !progress->isVisible(); }},
        // The palette was never opened: nothing happens and nothing is logged.
        {"setVisibleIfOpened", "true", "", nullptr, [&] { return !palette->isVisible(); }},
        {"setVisible", "true", "", "remotecall setVisible true",
         [&] { return palette->isVisible() && palette->property("opened").toBool() && !splash->isVisible(); }},
        {"setVisibleIfOpened", "false", "", "remotecall setVisible false", [&] { return !palette->isVisible(); }},
        {"setVisibleIfOpened", "true", "", "remotecall setVisible true", [&] { return palette->isVisible(); }},
        {"setVisible", "false", "", "remotecall setVisible false", [&] { return !palette->isVisible(); }},
        {"LocalizeString", "Apply", "value: \"Apply\"", nullptr, nullptr},
        {"closeKestrel", "", "", "remotecall closeKestrel", [&] { return closing.count() == 1; }},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row keeps an equal line of an earlier row from passing for this
        // one; "remotecall setVisible true" is expected twice in the table.
        testsupport::QtMessageCapture messages;
        const auto outcome = offGuiThread([&] { return host.call(c.method, c.argument); });
        // A failed call ends the test, since the rows after it would start from the wrong state.
        ASSERT_TRUE(outcome.ok) << c.method << " " << outcome.error;
        EXPECT_EQ(outcome.reply, c.reply) << c.method << " " << c.argument;
        // A reply may arrive before the work it posted to the GUI thread has run, so the effect is
        // polled for instead of read once.
        if (c.done) {
            EXPECT_TRUE(eventually(c.done)) << c.method << " " << c.argument;
        }
        if (c.logLine) {
            EXPECT_TRUE(messages.contains(QtDebugMsg, QString::fromLatin1(c.logLine))) << c.method << " " << c.argument;
        } else {
            for (const auto& [type, text] : messages.messages())
                EXPECT_FALSE(text.startsWith("remotecall setVisible")) << c.method << ": " << text.toStdString();
        }
    }
    EXPECT_TRUE(WindowFocusObserver::instance().isEnabled());
}

// A request carries either a text id or a number, and each handler reads only its own kind. The
// call still succeeds; the handler just sees the default of the field that wasn't set.
TEST_F(LogicService, AnIdOfTheOtherKindReadsAsZero)
{
    testhost::PaletteLogicClient host(address(), kSecret);
    RequestWithID byText;
    byText.set_string_id("12");
    ErrorCodeReply found;
    // The text "12" isn't turned into the number 12, which would have been found in section 0. The
    // handler looks for 0, which no entry has, and answers -1.
    ASSERT_TRUE(offGuiThread([&] { return host.stub().findFilterObject(host.context().get(), byText, &found); }).ok());
    EXPECT_EQ(found.error_code(), -1);

    // The stored 5 would show up if the number 12 were turned into a key. The expected 1 is the
    // same answer a setting that was never stored gets.
    settings->setValue("12", 5);
    RequestWithID byNumber;
    byNumber.set_uint_id(12);
    SettingsData value;
    ASSERT_TRUE(offGuiThread([&] { return host.stub().getSetting(host.context().get(), byNumber, &value); }).ok());
    EXPECT_EQ(value.value(), 1u);
}

TEST_F(LogicService, ACallerWithoutThePalettesSecretIsRefusedAndChangesNothing)
{
    // The second secret has the right length and differs in its last letter only, so a comparison
    // that ignores case or stops early would let it in.
    for (const char* secret : {"", "palette-secreT"}) {
        testhost::PaletteLogicClient stranger(address(), secret);
        // The list of methods comes from the client, so a method added there is tried here without
        // a change to this test.
        for (const std::string& method : testhost::PaletteLogicClient::methods()) {
            const auto outcome = offGuiThread([&] { return stranger.call(method, "1"); });
            EXPECT_FALSE(outcome.ok) << method;
        }
    }
    // Work that a refused call had posted by mistake would run here, before the state and the
    // window are looked at.
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->state(), KestrelController::KPStateSelectFilter);
    EXPECT_FALSE(palette->isVisible());
}

// Only the palette's own states are taken; any other number is refused with
// the call's error and the state stays.
TEST_F(LogicService, AStateOutsideThePalettesStatesIsRefused)
{
    testhost::PaletteLogicClient host(address(), kSecret);
    // The starting state is one that no cut-off number below leads to. Cut to 32 bits, 4294967296
    // becomes 0, KPStateSelectFilter, and 4294967298 becomes 2, KPStateApplyFilter; taking either
    // would move the state away from this one and be seen.
    controller->setState(KestrelController::KPStateFilterSelected);
    // Beyond 32 bits too: a state's low half with anything above it, and -1
    // without its sign extension.
    for (const char* state : {"3", "7", "4294967294", "2147483648", "4294967298", "4294967296", "4294967295",
                              "18446744069414584320"}) {
        testsupport::QtMessageCapture messages;
        const auto outcome = offGuiThread([&] { return host.call("requestStateChange", state); });
        EXPECT_FALSE(outcome.ok) << state;
        EXPECT_EQ(outcome.error, "no palette state") << state;
        EXPECT_EQ(controller->state(), KestrelController::KPStateFilterSelected) << state;
        // The warning must name the number as it was sent, all 64 bits of it, not a shortened
        // form.
        EXPECT_TRUE(messages.contains(QtWarningMsg, QStringLiteral("Refused requestStateChange to %1").arg(state)))
            << state;
    }
    // A valid state is still taken after the refusals. It is read straight after the reply with no
    // polling, so the change must be done by then.
    EXPECT_TRUE(offGuiThread([&] { return host.call("requestStateChange", "0"); }).ok);
    EXPECT_EQ(controller->state(), KestrelController::KPStateSelectFilter);
}

TEST_F(LogicService, SaveLastEditIsOnFileAndInTheSectionBeforeTheReply)
{
    testhost::PaletteLogicClient host(address(), kSecret);
    StoreLastEditRequest request;
    request.set_filter_id(13);
    auto* field = request.mutable_last_edit_value()->add_data();
    field->set_id(1001);
    // The length has to be given: 5 letters, a zero byte and 6 letters make 12. Without it the
    // string would end at the zero byte and the test would lose its point.
    field->set_value(std::string("bytes\0inside", 12));
    Empty reply;
    ASSERT_TRUE(offGuiThread([&] { return host.stub().SaveLastEdit(host.context().get(), request, &reply); }).ok());
    // No event of the GUI thread has run since: the work was done before the answer.
    ASSERT_EQ(sections[1]->lastEditData.data_size(), 1);
    EXPECT_EQ(sections[1]->lastEditData.data(0).value(), std::string("bytes\0inside", 12));
    QSettings file(wrappers::wxStandardPathsBase::GetLastEditConfigPath().toQString(), QSettings::IniFormat);
    // The key is made of the section's caption, the idString of the section's first entry and the
    // field's id. That is why it says event12 although the edit was saved for filter 13.
    EXPECT_EQ(file.value("Section 1/event12/1001").toByteArray(), QByteArray("bytes\0inside", 12));
}

// A host that hands over more than the last-edit file can hold: each edit
// that would take the file beyond the size a settings file may have is
// refused on its own with a status the host sees, the file stays readable
// and the last edits before it stay, in the sections and across a restart.
TEST_F(LogicService, ALastEditTooLargeToKeepIsRefusedAndTheEarlierOnesStay)
{
    testhost::PaletteLogicClient host(address(), kSecret);
    const std::string soft = "soft";
    const std::string text(2'500'000, 't');
    // Fewer bytes than the file may hold, but each is written as an escape
    // of three in the file.
    const std::string binary(1'500'000, '\x01');
    // Each save writes the one field 5, so a second save for the same filter replaces the value of
    // the first instead of adding to it.
    const auto save = [&](std::uint32_t filter, const std::string& value) {
        StoreLastEditRequest request;
        request.set_filter_id(filter);
        auto* field = request.mutable_last_edit_value()->add_data();
        field->set_id(5);
        field->set_value(value);
        Empty reply;
        return offGuiThread([&] { return host.stub().SaveLastEdit(host.context().get(), request, &reply); });
    };
    const std::filesystem::path file = wrappers::wxStandardPathsBase::GetLastEditConfigPath().toQString().toStdString();
    // The limit is 4 << 20, or 4194304 bytes. The binary value takes 3 * 1500000 = 4500000 and is
    // refused alone. One text of 2500000 fits beside "soft", but two need 5000000, so the fourth
    // call is refused. The fifth fits again because the new text takes the place of the old one of
    // the same section and isn't counted on top of it.
    const struct {
        const char* name;
        std::uint32_t filter;
        // A reference saves copying megabytes into the table; the strings above outlive it.
        const std::string& value;
        bool kept;
    } calls[] = {
        {"a small edit", 13, soft, true},
        {"an edit that grows in the file", 13, binary, false},
        {"a large edit beside the small one", 11, text, true},
        {"a large edit in place of the small one", 13, text, false},
        {"the large edit again in its own place", 11, text, true},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        const grpc::Status status = save(c.filter, c.value);
        if (c.kept) {
            EXPECT_TRUE(status.ok()) << status.error_message();
        } else {
            EXPECT_EQ(status.error_code(), grpc::StatusCode::RESOURCE_EXHAUSTED);
            EXPECT_NE(status.error_message().find("is not kept"), std::string::npos) << status.error_message();
        }
        // Checked after refused calls as well, since a refusal must not leave an oversized file
        // behind.
        EXPECT_LE(std::filesystem::file_size(file), std::uintmax_t(4 << 20));
    }
    // An ASSERT in here leaves only the lambda, so a failure before the restart doesn't keep the
    // check after it from running.
    const auto stays = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(sections[0]->lastEditData.data_size(), 1);
        EXPECT_EQ(sections[0]->lastEditData.data(0).value(), text);
        ASSERT_EQ(sections[1]->lastEditData.data_size(), 1);
        EXPECT_EQ(sections[1]->lastEditData.data(0).value(), "soft");
    };
    stays("before a restart");
    // With the sections emptied, whatever the second check finds can only have been read from the
    // file by the new controller.
    for (FilterDescriptionList* section : sections)
        section->lastEditData.Clear();
    const KestrelController restarted(sections, std::make_shared<StatisticsSender>());
    stays("after a restart");
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".refused"), std::string::npos) << entry.path();
}

// Adds whole pieces only, so a character of several bytes is never split and the result may fall
// short of the size asked for. The piece must not be empty, or the loop would not end.
std::string repeated(const std::string& piece, std::size_t bytes)
{
    std::string text;
    while (text.size() + piece.size() <= bytes)
        text += piece;
    return text;
}

// A title of megabytes is kept, shown and logged only as far as the progress
// window's one line can show it: its first characters, never half of one.
TEST_F(LogicService, AProgressTitleIsKeptAndLoggedOnlyAsFarAsItsWindowShows)
{
    ASSERT_TRUE(progress);
    testhost::PaletteLogicClient host(address(), kSecret);
    // The limits count UTF-16 units: 256 for the window and 80 for the log. That is 128 or 40
    // times "ab", 256 or 80 two-byte characters, and 128 or 40 of the four-byte ones, which take
    // two units each. A shortened log line ends with the size of the whole title in bytes, 2 << 20
    // being 2097152. A short title gets no such ending.
    const struct {
        const char* name;
        std::string title;
        QString shown;  // what the window keeps of it
        QString logged; // what the log line shows after "Title: "
    } cases[] = {
        {"a short title", "Saving", "Saving", "Saving"},
        {"2 MB of letters", repeated("ab", 2 << 20), QString("ab").repeated(128),
         QString("ab").repeated(40) + "... (2097152 bytes)"},
        {"2 MB of two-byte characters", repeated("\xc3\xa9", 2 << 20), QString(u'\u00e9').repeated(256),
         QString(u'\u00e9').repeated(80) + "... (2097152 bytes)"},
        // Each a pair of UTF-16 units, which stays whole.
        {"1 MB of four-byte characters", repeated("\xf0\x9f\x98\x80", 1 << 20),
         QString::fromUtf8("\xf0\x9f\x98\x80").repeated(128),
         QString::fromUtf8("\xf0\x9f\x98\x80").repeated(40) + "... (1048576 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::QtMessageCapture messages;
        ProgressBarInitData request;
        request.set_title(c.title);
        Empty reply;
        ASSERT_TRUE(
            offGuiThread([&] { return host.stub().ShowProgressBar(host.context().get(), request, &reply); }).ok());
        // From the second case on the window is already visible, so it is the title that shows the
        // new call has taken effect.
        ASSERT_TRUE(eventually([&] { return progress->isVisible() && progress->title() == c.shown; }))
            << progress->title().size();
        const auto* label = progress->findChild<QObject*>("progressTitle");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("text").toString(), c.shown);
        const QString line = "remotecall ShowProgressBar Title: " + c.logged;
        // Without this flag the loop would pass when no such line was logged at all.
        bool logged = false;
        for (const auto& [type, text] : messages.messages()) {
            if (text.startsWith("remotecall ShowProgressBar")) {
                EXPECT_EQ(text, line);
                logged = true;
            }
        }
        EXPECT_TRUE(logged);
    }
}

TEST_F(LogicService, AHandlerThatWaitsForTheGuiThreadGivesUpOnceShutdownHasBegun)
{
    testhost::PaletteLogicClient host(address(), kSecret);
    // The GUI thread does not serve events here, as when it waits in the server's shutdown.
    auto pending = std::async(std::launch::async, [&] { return host.call("setVisibleIfOpened", "true"); });
    // Still pending after 300 ms means the handler is really waiting for this thread, so the
    // release below is put down to beginShutdown.
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    service->beginShutdown();
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Giving up is no error to the caller: the call is answered as ok though its work was not
    // done.
    EXPECT_TRUE(pending.get().ok);
    // The abandoned work does not run later.
    palette->setProperty("opened", true);
    // With "opened" set, the abandoned work would show the palette if it were still queued, so the
    // window staying hidden proves that it was dropped.
    QCoreApplication::processEvents();
    EXPECT_FALSE(palette->isVisible());
}

} // namespace
