// The palette's client of the host side: what each call answers when the
// host is gone or never answers, and the filter launches it sends.
#include "PaletteFixture.h"

#include "rpc/Kestrel2PhotoshopClient.h"
#include "settings/KestrelSettings.h"
#include "wrappers/wxConfig.h"

#include <testhost/PaletteHostServer.h>
#include <testsupport/QtMessageCapture.h>

#include <gtest/gtest.h>

using namespace orv::vel3::rpc;
using namespace std::chrono_literals;

namespace {

// The brackets keep the colons of the IPv6 loopback address apart from the one before the port.
std::string addressOf(const testhost::PaletteHostServer& host)
{
    return "[::1]:" + std::to_string(host.port());
}

TEST(HostClient, EveryCallHasItsDefaultWhenTheHostIsGone)
{
    testhost::PaletteHostServer host;
    // Read while the server is still running; after stop() the client is left with an address that
    // nobody answers.
    const std::string address = addressOf(host);
    host.stop();
    FilterSections sections;
    Kestrel2PhotoshopClient client(address, sections, HostClientOptions{host.hostSecret()});
    testsupport::QtMessageCapture messages;
    // The defaults differ by type: 0 for ids, false for yes or no questions, and -1 for an error
    // code, which keeps it apart from a code the host sent.
    EXPECT_EQ(client.StringIDToTypeID("someEvent"), 0u);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Failed to aquire StringIDToTypeID for someEvent"));
    EXPECT_EQ(client.GetPhotoshopWID(), 0);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Failed to acquire photoshop WID"));
    EXPECT_EQ(client.DiscardFilter(true), -1);
    EXPECT_FALSE(client.Ping(500));
    EXPECT_FALSE(client.IsHostElements());
    EXPECT_FALSE(client.IsSmartLayer());
    // Nothing is expected of these five calls except that they come back although there is no
    // host.
    client.CallMetaPreset("container", "preset");
    client.SelectMaskTool(true, false);
    client.ApplyFilter(true, false);
    client.ReportClientIsReady(1234);
    client.FocusPhotoshopWindow();
}

TEST(HostClient, AHostThatNeverAnswersHoldsACallOnlyUntilItsDeadline)
{
    testhost::PaletteHostServer host;
    for (const char* method : {"IsSmartLayer", "DiscardFilter", "Ping", "CallFilter"})
        host.setBehaviour(method, testhost::PaletteHostServer::Behaviour::Never);
    // CallFilter(0, 0, ...) needs a section and an entry to build its request from; with an index
    // out of range there would be no request to send.
    FilterSections sections{new FilterDescriptionList};
    sections[0]->filters.push_back(new FilterDescription);
    HostClientOptions options{host.hostSecret()};
    // Together with the 200 that Ping() is given below, these limits keep the four waits to about
    // a second.
    options.callDeadline = 200ms;
    options.launchDeadline = 300ms;
    Kestrel2PhotoshopClient client(addressOf(host), sections, options);
    EXPECT_FALSE(client.IsSmartLayer());
    EXPECT_EQ(client.DiscardFilter(true), -1);
    EXPECT_FALSE(client.Ping(200));
    const CallFilterReply reply = client.CallFilter(0, 0, 1, false, "d");
    EXPECT_FALSE(reply.is_brush());
    // All four requests did arrive, so the defaults above come from expired deadlines and not from
    // a failed connection.
    EXPECT_EQ(host.requests().size(), 4u);
    deleteSections(sections);
}

TEST(HostClient, AnsweredCallsCarryTheSecretAndTheHostsAnswers)
{
    testhost::PaletteHostServer host;
    host.setTypeId("wide", 0x1'8000'0001ull);
    PhotoshopWIDReply window;
    window.set_photoshop_wid(0x1'0000'0002ll);
    host.setReply("GetPhotoshopWID", window);
    // The replies set here differ from the client's defaults, true against false and 5 against -1,
    // so a failed call cannot pass for an answered one.
    BooleanMessage yes;
    yes.set_value(true);
    host.setReply("IsHostElements", yes);
    ErrorCodeReply code;
    code.set_error_code(5);
    host.setReply("DiscardFilter", code);
    FilterSections sections;
    Kestrel2PhotoshopClient client(addressOf(host), sections, HostClientOptions{host.hostSecret()});
    // Type ids are cut to their low 32 bits: 0x1'8000'0001 comes back as 0x8000'0001.
    EXPECT_EQ(client.StringIDToTypeID("wide"), 0x8000'0001u);
    // The window id, unlike a type id, keeps its bits above the 32nd.
    EXPECT_EQ(client.GetPhotoshopWID(), 0x1'0000'0002ll);
    EXPECT_TRUE(client.IsHostElements());
    EXPECT_EQ(client.DiscardFilter(false), 5);
    client.ReportClientIsReady(4321);
    // The client is given a port alone; the host receives a complete address.
    EXPECT_EQ(host.readyAddress(), "[::1]:4321");

    // Without the secret the host side answers nothing.
    Kestrel2PhotoshopClient stranger(addressOf(host), sections, HostClientOptions{"guess"});
    EXPECT_EQ(stranger.DiscardFilter(false), -1);
    // The one request is the earlier call with the right secret; the stranger's call was not
    // recorded.
    EXPECT_EQ(host.requests("DiscardFilter").size(), 1u);
}

// A brush-capable section "Brushes" (entries 0 to 3) and a plain one "Plain".
struct LaunchSections {
    // Gives the entries different settings, so that a request built from the wrong one shows. The
    // sections are released by the destructor.
    LaunchSections()
    {
        auto* brushes = new FilterDescriptionList;
        brushes->caption = QStringLiteral("Brushes ä/ö");
        for (std::uint32_t i = 0; i < 4; ++i) {
            auto* entry = new FilterDescription;
            // The top bit is set on purpose: widened as a signed number, 0x8000'0000 would become
            // 0xffff'ffff'8000'0000.
            entry->filterEventID = 0x8000'0000u + i;
            entry->completerEventID = 100 + i;
            entry->layerMode = 1;
            entry->additionalAction = i == 1 ? 1 : 0;
            entry->clearDescriptor = i == 0;
            brushes->filters.push_back(entry);
        }
        auto* field = brushes->lastEditData.add_data();
        field->set_id(9);
        field->set_value(std::string("a\0b", 3));
        auto* plain = new FilterDescriptionList;
        plain->caption = QStringLiteral("Plain");
        auto* only = new FilterDescription;
        // No completer id is set for this entry, and the cases below expect 0 for it.
        only->filterEventID = 42;
        only->layerMode = 1;
        plain->filters.push_back(only);
        *plain->lastEditData.add_data() = *field;
        sections = {brushes, plain};
    }
    ~LaunchSections() { deleteSections(sections); }
    FilterSections sections;
};

TEST(HostClient, FilterLaunchRequestsFollowTheSectionAndTheSettings)
{
    testsupport::TestRoot root;
    auto settings = std::make_shared<KestrelSettings>(QString::fromStdString((root.path() / "s.ini").string()),
                                                      QSettings::IniFormat);
    // The configuration is shared by the whole process, so the registration reaches the client
    // without being passed to it, and it is taken back at the end of the test.
    wrappers::wxConfigBase::Get()->RegisterSettings(settings);
    LaunchSections launch;
    // No host runs in this test. Requests are built locally, so neither creating the client nor
    // building may depend on a connection.
    Kestrel2PhotoshopClient client("[::1]:1", launch.sections, HostClientOptions{"secret"});

    // The members up to lastEditIndex are the input; the last four are what the request must
    // contain.
    struct Case {
        const char* name;
        int section;
        int index;
        std::uint32_t eventId;
        bool lastEdit;
        std::uint32_t lastEditIndex;
        LayerMode layerMode;
        bool startProcess;
        std::uint64_t sentEventId;
        int fields;
    };
    // Entry 0 starts the process, while a later entry of the brush section travels as ModeBrush
    // without starting it. For a last edit the stored index picks the event id: 3 gives
    // 0x8000'0003, but 9 names no entry and leaves the id of the launched one. The stored fields
    // go along where that index is 0 and stay behind for 3 and 9.
    const Case cases[] = {
        {"entry 0 of a brush section", 0, 0, 0x8000'0000u, false, 0, CurrentLayer, true, 0x8000'0000ull, 1},
        {"a brush variant", 0, 2, 0x8000'0002u, false, 0, ModeBrush, false, 0x8000'0002ull, 1},
        {"last edit of entry 3, from entry 0", 0, 0, 0x8000'0000u, true, 3, NewLayer, true, 0x8000'0003ull, 0},
        {"last edit of entry 3, from a variant", 0, 2, 0x8000'0002u, true, 3, ModeBrush, false, 0x8000'0003ull, 0},
        {"last edit of a brush section without index", 0, 0, 0x8000'0000u, true, 0, NewLayer, true, 0x8000'0000ull, 1},
        {"last edit of a stored index that names no entry", 0, 0, 0x8000'0000u, true, 9, NewLayer, true,
         0x8000'0000ull, 0},
        {"a plain section's last edit", 1, 0, 42, true, 0, NewLayer, true, 42, 1},
        {"a plain section", 1, 0, 42, false, 0, CurrentLayer, true, 42, 1},
    };
    for (const Case& c : cases) {
        // Set anew for each case, also for those of the plain section, so no index is left over
        // from the case before.
        launch.sections[0]->lastEditFilterIndex = c.lastEditIndex;
        const auto request = client.buildCallFilterRequest(c.section, c.index, c.eventId, c.lastEdit, "descr ü");
        ASSERT_TRUE(request) << c.name;
        const auto& options = request->launch_options();
        const auto& info = request->filter_info();
        EXPECT_EQ(options.layer_mode(), c.layerMode) << c.name;
        EXPECT_EQ(options.start_process(), c.startProcess) << c.name;
        // Ids above 2^31 travel zero-extended.
        EXPECT_EQ(info.filter_event_id(), c.sentEventId) << c.name;
        EXPECT_EQ(options.last_edit_data().data_size(), c.fields) << c.name;
        EXPECT_EQ(options.last_edit(), c.lastEdit) << c.name;
        EXPECT_FALSE(options.keep_layer()) << c.name;
        EXPECT_EQ(info.section(), std::uint64_t(c.section)) << c.name;
        // The completer id follows the launched entry even when the event id comes from the last
        // edit: from entry 2 with stored index 3 it is 102, not 103.
        EXPECT_EQ(info.completer_event_id(), c.section == 0 ? 100u + std::uint32_t(c.index) : 0u) << c.name;
        EXPECT_EQ(info.filter_caption(), launch.sections[std::size_t(c.section)]->caption.toStdString()) << c.name;
        EXPECT_EQ(info.parameter_descriptor(), "descr \xc3\xbc") << c.name;
        // Sizes are never negative, so a sum of 0 means that both lists are empty.
        EXPECT_EQ(info.filter_params_size() + info.ps_filter_parameters_size(), 0) << c.name;
    }
    const auto variant = client.buildCallFilterRequest(0, 1, 0x8000'0001u, false, "");
    EXPECT_EQ(variant->launch_options().additional_action(), ConvertStd32BitTo16Bit);
    EXPECT_FALSE(variant->launch_options().clear_descriptor());
    // The event id passed is 0, not that of entry 0, and the flag is still set: the entry is found
    // by its index.
    EXPECT_TRUE(client.buildCallFilterRequest(0, 0, 0, false, "")->launch_options().clear_descriptor());
    // Both calls go one past the end, with section 2 of two and entry 4 of four, and yield no
    // request instead of a partly filled one.
    EXPECT_FALSE(client.buildCallFilterRequest(2, 0, 0, false, ""));
    EXPECT_FALSE(client.buildCallFilterRequest(0, 4, 0, false, ""));

    // With no settings stored both flags are on; the stored choices turn them off.
    auto flags = [&] { return client.buildCallFilterRequest(1, 0, 42, false, "")->launch_options(); };
    // Each use of the lambda builds a new request, so a setting changed between two calls takes
    // effect. It returns the options by value because the request is gone when it ends.
    EXPECT_TRUE(flags().stamp_visible());
    EXPECT_TRUE(flags().apply_with_launch());
    // The two keys run in opposite directions: StampVisible is switched off by 1, ApplyWithLaunch
    // by 0.
    settings->setValue("StampVisible", 1);
    settings->setValue("ApplyWithLaunch", 0);
    EXPECT_FALSE(flags().stamp_visible());
    EXPECT_FALSE(flags().apply_with_launch());
    wrappers::wxConfigBase::Get()->RegisterSettings(nullptr);
}

TEST(HostClient, TheLaunchReachesTheHostAsBuilt)
{
    testhost::PaletteHostServer host;
    CallFilterReply brush;
    // An empty reply has false here, so true proves that the host's answer came through.
    brush.set_is_brush(true);
    host.setReply("CallFilter", brush);
    LaunchSections launch;
    Kestrel2PhotoshopClient client(addressOf(host), launch.sections, HostClientOptions{host.hostSecret()});
    EXPECT_TRUE(client.CallFilter(0, 2, 0x8000'0002u, false, "d").is_brush());
    const auto sent = host.requests("CallFilter");
    ASSERT_EQ(sent.size(), 1u);
    // The cast is unchecked; it holds because the list was filtered by the method that takes this
    // message type, and the assertion above guarantees an element.
    const auto& request = static_cast<const CallFilterRequest&>(*sent[0].message);
    EXPECT_EQ(request.filter_info().filter_event_id(), 0x8000'0002ull);
    // The fields travel although this is no last-edit launch, and the zero byte inside the value
    // survives the transfer.
    EXPECT_EQ(request.launch_options().last_edit_data().data(0).value(), std::string("a\0b", 3));
    client.CallMetaPreset("Vel Zuradezudi 7 Meta Presets", "key");
    ASSERT_EQ(host.requests("CallMetaPreset").size(), 1u);
    const auto& meta = static_cast<const MetaPresetRequest&>(*host.requests("CallMetaPreset")[0].message);
    EXPECT_EQ(meta.container_uuid(), "Vel Zuradezudi 7 Meta Presets");
    EXPECT_EQ(meta.preset_name(), "key");
}

} // namespace
