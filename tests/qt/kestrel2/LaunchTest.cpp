// Launches from the palette's buttons as the host side sees them: the real
// controller and host client against the test host's service, the real
// popup queue, and the usage events at a capturing server.
#include "PaletteEntries.h"
#include "PhotoshopFilterPlugin.pb.h"
#include "PaletteFixture.h"
#include "RootViewFixture.h"

#include "filters/FilterListModel.h"

#include "../../common/mixpanel/ServicesEnvironment.h"

#include "filters/MetaPresetList.h"
#include "rpc/Kestrel2PhotoshopClient.h"
#include "settings/KestrelSettings.h"
#include "statistics/StatisticsSender.h"
#include "wrappers/KestrelController.h"
#include "wrappers/wxConfig.h"
#include "wrappers/wxStandardPaths.h"

#include <testhost/FilterRuns.h>
#include <testhost/HostDocument.h>
#include <testhost/PaletteHostServer.h>
#include <testsupport/LoopbackHttpServer.h>
#include <testsupport/QtMessageCapture.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

using namespace orv::vel3::rpc;
using namespace std::chrono_literals;
using wrappers::KestrelController;

namespace {

using palettetest::entry;
using palettetest::eventually;
using palettetest::lastCallFilter;

// The palette's popup queue as the views use it.
struct Popups {
    // The queue is reached through property and method names only, so renaming "visible",
    // "content" or "close" there breaks these helpers at run time and not when compiling.
    QObject* queue = KestrelController::popupQueue();
    bool visible() const { return queue->property("visible").toBool(); }
    QString property(const char* name) const
    {
        // Without a popup there is no content object. The empty string returned then makes a
        // comparison fail instead of dereferencing null.
        const auto* content = queue->property("content").value<QObject*>();
        return content ? content->property(name).toString() : QString();
    }
    // 0 is the OK button, -1 the close button.
    void close(int button) const { QMetaObject::invokeMethod(queue, "close", Q_ARG(int, button)); }
};

// Builds the host's scripted answer to CallFilter. The second flag says that no new layer was made
// and is needed by one test, hence the default.
CallFilterReply brushReply(bool brush, bool noNewLayer = false)
{
    CallFilterReply reply;
    reply.set_is_brush(brush);
    reply.set_no_new_layer(noNewLayer);
    return reply;
}

BooleanMessage boolean(bool value)
{
    BooleanMessage message;
    message.set_value(value);
    return message;
}

// The real client, controller, model and root view all work on the same section lists, which the
// fixture owns. Tests change those lists directly and expect the controller to see it.
class Launch : public ::testing::Test {
protected:
    Launch()
    {
        // Comes first so that the statistics sender, made further down, starts in an environment
        // that already points at the capturing server.
        services_test::useLoopbackServices(root, statistics.authority());
        // Section 0 can brush (entry 0 and two variants), section 1 cannot,
        // section 2 holds the meta-presets.
        auto* brush = new FilterDescriptionList;
        brush->caption = QStringLiteral("Quell");
        // The application id ties a section to its presets in the user database: presets added for
        // 4 become favourites of this section, those added for 1 belong to the next.
        brush->applicationId = 4;
        // The numbers are what the host receives as filter_event_id, so entry i of this section is
        // expected as 100 + i.
        brush->filters = {entry(100, "Quell"), entry(101, "Hot Pixels"), entry(102, "Skin")};
        auto* plain = new FilterDescriptionList;
        plain->caption = QStringLiteral("Color Lumo");
        plain->applicationId = 1;
        plain->filters = {entry(200, "Color Lumo")};
        sections = {brush, plain, parseMetaPresetList(builtInMetaPresetDocument(), "en_us")};
        for (FilterDescriptionList* section : sections) {
            section->tabNames = {QStringLiteral("Favorites")};
            section->descNames = {QStringLiteral("Filters"), QStringLiteral("Presets")};
        }

        settings = std::make_shared<KestrelSettings>(QString::fromStdString((root.path() / "palette.conf").string()),
                                                     QSettings::IniFormat);
        // This registration is global to the process. The destructor takes it back with a null
        // pointer, so that later code does not find this fixture's settings.
        wrappers::wxConfigBase::Get()->RegisterSettings(settings);
        // The client is given the port the test host listens on and the host's own secret, so the
        // host must be constructed before it.
        client = std::make_unique<Kestrel2PhotoshopClient>("[::1]:" + std::to_string(host.port()), sections,
                                                           HostClientOptions{host.hostSecret()});
        controller = std::make_unique<KestrelController>(sections, std::make_shared<StatisticsSender>());
        // The controller gets a plain pointer and does not own the client. The client is declared
        // before the controller and so is destroyed after it.
        controller->setPhotoshopClient(client.get());
        model = std::make_unique<FilterListModel>(sections, settings);
        palette = palettetest::loadRootView(engine, *settings, *controller, *model);
        controller->setRootWindows(palette, 0, nullptr, nullptr);
        // The palette has to be visible at the start, since the tests check that a launch hides it
        // and brings it back.
        palette->setVisible(true);
    }

    ~Launch() override
    {
        wrappers::wxConfigBase::Get()->RegisterSettings(nullptr);
        // The lists were allocated with new or by the parser and are held as plain pointers, so
        // they are released here by hand.
        deleteSections(sections);
    }

    // The usage events received, decoded.
    std::vector<QJsonObject> events() const
    {
        // Decodes all requests received so far, in order, on every call. A test that wants just
        // its own events calls statistics.clear() first, as the table of launches does.
        std::vector<QJsonObject> decoded;
        for (const auto& request : statistics.requests())
            decoded.push_back(
                QJsonDocument::fromJson(QByteArray::fromStdString(services_test::trackedJson(request))).object());
        return decoded;
    }

    // Members are constructed in this order. The root comes first, the database is installed after
    // it, and both exist before the constructor's body makes the controller.
    testsupport::TestRoot root;
    std::filesystem::path database = palettetest::installUserDatabase();
    testsupport::LoopbackHttpServer statistics;
    testhost::PaletteHostServer host;
    FilterSections sections;
    std::shared_ptr<KestrelSettings> settings;
    std::unique_ptr<Kestrel2PhotoshopClient> client;
    std::unique_ptr<KestrelController> controller;
    std::unique_ptr<FilterListModel> model;
    QQmlApplicationEngine engine;
    QWindow* palette = nullptr;
};

TEST_F(Launch, EachButtonSendsItsLaunchAndEndsInTheStateTheHostAnswers)
{
    // Entry 0 of the brush section follows the host's answer: true leads to ApplyFilter, false to
    // SelectFilter. Variant 2 ends in ApplyFilter although the answer is false. The ordinary
    // section has a single filter, so index 3 still sends id 200. The last edit clicks index 0 but
    // sends 102, because the stored index is 2.
    const struct {
        const char* name;
        int section;
        int index;
        const char* descriptor;
        std::uint32_t storedIndex; // of the brush section's last edit
        bool isBrush;              // the host's answer to CallFilter
        std::uint64_t eventId;     // sent
        std::uint64_t sentSection;
        KestrelController::State state;
        const char* event; // the usage event, if any
        const char* eventName;
    } cases[] = {
        {"entry 0 of a brush section", 0, 0, "", 0, true, 100, 0, KestrelController::KPStateApplyFilter, nullptr, ""},
        {"entry 0, the host not brushing", 0, 0, "", 0, false, 100, 0, KestrelController::KPStateSelectFilter,
         nullptr, ""},
        // A variant's result is whether the layer is a plain one.
        {"a brush variant", 0, 2, "variant", 0, false, 102, 0, KestrelController::KPStateApplyFilter,
         "Session Started", "Skin"},
        {"an ordinary section's filter, sent as entry 0", 1, 3, "filter of color", 0, true, 200, 1,
         KestrelController::KPStateApplyFilter, nullptr, ""},
        {"a last edit whose stored index is 2", 0, 0, "LastEdit", 2, false, 102, 0,
         KestrelController::KPStateApplyFilter, "Session Started", "Skin"},
        {"a meta-preset", 2, 6, "MetaPreset", 0, true, 0, 0, KestrelController::KPStateSelectFilter, "Meta Presets",
         "Purple Haze"},
    };
    // Marked in an application after the palette started.
    palettetest::addPreset(database, 4, "Night Sky", true);
    // The ids 4 and 1 are those of sections 0 and 1, which is why the check below looks for "Night
    // Sky" in the first and "Warm Light" in the second.
    palettetest::addPreset(database, 1, "Warm Light", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The host keeps its requests over all cases, so each case compares with the counts taken
        // before its click. The statistics server is cleared instead, which makes the first event
        // the one of this case.
        const std::size_t filtersBefore = host.requests("CallFilter").size();
        const std::size_t presetsBefore = host.requests("CallMetaPreset").size();
        statistics.clear();
        // Set anew for each case, so that an index left by an earlier launch does not decide the
        // next one.
        sections[0]->lastEditFilterIndex = c.storedIndex;
        host.setReply("CallFilter", brushReply(c.isBrush));
        QSignalSpy favourites(controller.get(), &KestrelController::favoriteTabUpdated);

        // None of these cases asks the user anything, so the launch has ended when the call
        // returns and the state can be checked at once.
        controller->onFilterButton(c.section, c.index, QString::fromUtf8(c.descriptor));

        EXPECT_EQ(controller->state(), c.state);
        EXPECT_FALSE(controller->isFilterCallInProgress());
        EXPECT_TRUE(palette->isVisible());
        // The section's favourites are read again (the meta-presets have none).
        if (c.section != 2) {
            ASSERT_EQ(favourites.size(), 1);
            EXPECT_EQ(favourites[0][0].toInt(), c.section);
            const auto& marked = sections[std::size_t(c.section)]->favorites;
            EXPECT_TRUE(std::any_of(marked.begin(), marked.end(), [&](const auto& favourite) {
                return favourite.first == (c.section == 0 ? "Night Sky" : "Warm Light");
            }));
        }
        // A meta-preset goes out through a call of its own. The CallFilter count must stay as it
        // was, or the preset would have been launched twice.
        if (QLatin1String(c.descriptor) == QLatin1String("MetaPreset")) {
            ASSERT_EQ(host.requests("CallMetaPreset").size(), presetsBefore + 1);
            EXPECT_EQ(host.requests("CallFilter").size(), filtersBefore);
            // Requests are kept as base class pointers. The cast is right because the method name
            // used for the lookup fixes the message type.
            const auto& meta = static_cast<const MetaPresetRequest&>(*host.requests("CallMetaPreset").back().message);
            EXPECT_EQ(meta.container_uuid(), "Vel Zuradezudi 7 Meta Presets");
            EXPECT_EQ(meta.preset_name(), c.eventName);
        } else {
            ASSERT_EQ(host.requests("CallFilter").size(), filtersBefore + 1);
            const CallFilterRequest sent = lastCallFilter(host);
            EXPECT_EQ(sent.filter_info().filter_event_id(), c.eventId);
            EXPECT_EQ(sent.filter_info().section(), c.sentSection);
            EXPECT_EQ(sent.filter_info().parameter_descriptor(), c.descriptor);
            // The flag follows from the descriptor: true for "LastEdit" and false for the other
            // texts in the table.
            EXPECT_EQ(sent.launch_options().last_edit(), QLatin1String(c.descriptor) == QLatin1String("LastEdit"));
        }
        if (c.event) {
            ASSERT_TRUE(statistics.waitForRequests(1, 10s));
            const QJsonObject event = events().at(0);
            EXPECT_EQ(event["event"].toString(), c.event);
            const QJsonObject properties = event["properties"].toObject();
            // The name is sent under a different property for each kind of event, so the section
            // picks the key.
            EXPECT_EQ(properties[c.section == 2 ? "Meta Preset" : "PresetName"].toString(), c.eventName);
            if (c.section == 2)
                EXPECT_EQ(properties["Type of Layer"].toString(), "Regular");
            EXPECT_EQ(properties["token"].toString().toStdString(), services_test::kSandboxToken);
        }
    }
    // The last edit of entry 2 is what a saved edit now belongs to.
    EXPECT_EQ(controller->lastLaunchedFilterIndex(), 6);
}

// The test host runs the application on its open document, which then holds
// what the application made of it (this one inverts it); an application that
// cannot run leaves the document as it was and the host says so.
TEST_F(Launch, TheTestHostRunsTheApplicationOnItsDocumentAsTheHostsPlugInDoes)
{
    const auto log = root.path() / "runs.txt";
    const testhost::Document photograph = testhost::generatedDocument(320, 240, 8, "Photograph");
    testhost::HostDocument document(photograph);
    std::ostringstream told;
    // The launcher works on the document and the stream of this test, so both are declared before
    // it and live until the last launch is over.
    host.setFilterLauncher(testhost::applicationRun(APPLICATION, document, {.log = log, .messages = &told}));
    // The script says brush on purpose, while the application reports brush_mode=0. The state
    // checked below tells which of the two was used.
    host.setReply("CallFilter", brushReply(true));
    controller->onFilterButton(1, 0, "Presets@Warm Light");
    const std::string report = testsupport::readBytes(log);
    EXPECT_NE(report.find("exit code: 0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("return status: successfull=1 brush_mode=0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("run result: 0\n"), std::string::npos) << report;
    // The application's answer, not the script's, decides.
    EXPECT_EQ(controller->state(), KestrelController::KPStateSelectFilter);
    std::vector<std::uint8_t> inverted = photograph.pixels;
    // Samples are one byte at this depth, so 200 becomes 55. The complement is computed as an int,
    // hence the cast. No byte equals its own complement, so the number of changed bytes must be
    // the full size of the pixel data.
    for (std::uint8_t& sample : inverted)
        sample = std::uint8_t(~sample);
    EXPECT_EQ(document.current().pixels, inverted);
    EXPECT_NE(told.str().find("applied: " + std::to_string(inverted.size()) + " bytes changed"), std::string::npos)
        << told.str();

    // Replaces the launcher with one whose program does not exist. The document must stay
    // inverted: a second run of the application would have turned it back into the original, which
    // the comparison would notice.
    host.setFilterLauncher(testhost::applicationRun(root.path() / "missing", document, {.messages = &told}));
    controller->onFilterButton(1, 0, "Presets@Warm Light");
    EXPECT_EQ(document.current().pixels, inverted);
    EXPECT_NE(told.str().find("The launch of missing on \"Photograph\" could not start: the document is unchanged."),
              std::string::npos)
        << told.str();
}

// What a launch applied is the entry's last edit, which the host hands to
// the palette as a host does; the last edit's launch runs with it again.
TEST_F(Launch, TheTestHostHandsAnAppliedLaunchsSettingsOverAsTheLastEditAndRunsThemAgain)
{
    testhost::HostDocument document(testhost::generatedDocument(160, 120, 8, "Photograph"));
    std::vector<StoreLastEditRequest> handed;
    host.setFilterLauncher(testhost::applicationRun(
        APPLICATION, document, {.lastEdits = [&](const StoreLastEditRequest& request) { handed.push_back(request); }}));
    host.setReply("CallFilter", brushReply(false));
    // Returns the value of the sole "conf" field, and "none" for any other shape, so that an
    // unexpected edit shows up in the failure text. An index out of range throws through at().
    const auto corrections = [&](std::size_t at) {
        const auto& fields = handed.at(at).last_edit_value().data();
        return fields.size() == 1 && fields[0].id() == testhost::fourCharCode("conf") ? fields[0].value() : "none";
    };
    controller->onFilterButton(1, 0, "");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].filter_id(), 200u);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. Nothing stands between the two colons because the first launch was given no earlier
    // settings.
    EXPECT_EQ(corrections(0).rfind("inverted::", 0), 0u) << corrections(0);

    // As the palette keeps it when the host hands it over.
    QSettings file(wrappers::wxStandardPathsBase::GetLastEditConfigPath().toQString(), QSettings::IniFormat);
    // The second launch has settings to run with only after this call, since the test host merely
    // reports the edit to the callback.
    controller->saveLastEditSettings(file, 1, handed[0].last_edit_value());
    controller->onFilterButton(1, 0, "LastEdit");
    ASSERT_EQ(handed.size(), 2u);
    // The part after "inverted:" is what the launch was given. If the first value were
    // "inverted::x", the second would have to begin with "inverted:inverted::x:".
    EXPECT_EQ(corrections(1).rfind("inverted:" + corrections(0) + ":", 0), 0u) << corrections(1);

    // A launch that applies nothing is no last edit.
    host.setFilterLauncher(testhost::applicationRun(
        root.path() / "missing", document,
        {.lastEdits = [&](const StoreLastEditRequest& request) { handed.push_back(request); }}));
    controller->onFilterButton(1, 0, "");
    // The count stays at 2, so a program that could not start hands over nothing.
    EXPECT_EQ(handed.size(), 2u);
}

TEST(PaletteRun, ALaunchTellsTheApplicationWhereItCameFrom)
{
    using orv::vel4::rpc::RunOptions;
    // The last edit is recognised by its flag. "Presets@" and "Filters@" both mean favourites, and
    // the text after the sign fills either the preset or the filter name while the other stays
    // empty. Any other descriptor counts as a launch from the plug-in.
    const struct {
        const char* descriptor;
        bool lastEdit;
        int mode;
        const char* preset;
        const char* filter;
    } cases[] = {
        {"LastEdit", true, RunOptions::LAST_EDIT_MODE, "", ""},
        {"Presets@Warm Light", false, RunOptions::FAVORITES_MODE, "Warm Light", ""},
        {"Filters@engine.key", false, RunOptions::FAVORITES_MODE, "", "engine.key"},
        {"a host descriptor", false, RunOptions::PLUGIN_MODE, "", ""},
    };
    for (const auto& c : cases) {
        CallFilterRequest request;
        request.mutable_filter_info()->set_parameter_descriptor(c.descriptor);
        request.mutable_launch_options()->set_last_edit(c.lastEdit);
        // The options are derived from the request alone, so this test needs neither a host nor
        // the fixture.
        const auto options = testhost::paletteRunOptions(request);
        EXPECT_TRUE(options.paletteCall && options.paletteAvailable) << c.descriptor;
        EXPECT_EQ(options.paletteMode, c.mode) << c.descriptor;
        EXPECT_EQ(options.presetName, c.preset) << c.descriptor;
        EXPECT_EQ(options.filterName, c.filter) << c.descriptor;
    }
}

TEST_F(Launch, ALastEditAfterARestartSendsWhatWasStored)
{
    // The length is given because the literal holds a zero byte: without it the string would end
    // after "a". The byte 0xff is not valid UTF-8, so the value survives only if it is stored as
    // bytes and not as text.
    const std::string zeroInside("a\0b\xff", 4);
    // A slash separates groups in QSettings keys, and the umlauts lie outside ASCII. The caption
    // must reach the host unchanged after the restart all the same.
    sections[1]->caption = QStringLiteral("Color/Lumo \u00e4\u00f6");
    for (FilterDescriptionList* section : sections)
        section->lastEditData.Clear();
    {
        // The block ends the life of this QSettings object, which writes pending changes to the
        // file before the new controller is made.
        QSettings file(wrappers::wxStandardPathsBase::GetLastEditConfigPath().toQString(), QSettings::IniFormat);
        LastEditData plain;
        for (const auto& [id, value] : {std::pair<std::uint64_t, std::string>{7, zeroInside}, {9, "\xc3\xa4"}}) {
            auto* field = plain.add_data();
            field->set_id(id);
            field->set_value(value);
        }
        controller->saveLastEditSettings(file, 1, plain);
        // The brush section's edit was made with its variant 2.
        host.setReply("CallFilter", brushReply(false));
        // This launch comes before the save on purpose: the edit saved for section 0 afterwards
        // belongs to the variant launched last, index 2.
        controller->onFilterButton(0, 2, "variant");
        LastEditData brush;
        brush.add_data()->set_id(3);
        controller->saveLastEditSettings(file, 0, brush);
    }

    // A new palette: the edits come from the file only.
    controller.reset();
    // The section lists outlive the controller. Unless their copies of the edits and the index are
    // wiped, the launches below could succeed from memory without the file being read.
    for (FilterDescriptionList* section : sections) {
        section->lastEditData.Clear();
        section->lastEditFilterIndex = 0;
    }
    // The new controller is connected to the client and window that already exist, in the same
    // order as in the fixture.
    controller = std::make_unique<KestrelController>(sections, std::make_shared<StatisticsSender>());
    controller->setPhotoshopClient(client.get());
    controller->setRootWindows(palette, 0, nullptr, nullptr);

    controller->onFilterButton(1, 0, "LastEdit");
    CallFilterRequest sent = lastCallFilter(host);
    EXPECT_TRUE(sent.launch_options().last_edit());
    // The expected bytes are the UTF-8 form of the two umlauts, c3 a4 and c3 b6.
    EXPECT_EQ(sent.filter_info().filter_caption(), "Color/Lumo \xc3\xa4\xc3\xb6");
    ASSERT_EQ(sent.launch_options().last_edit_data().data_size(), 2);
    EXPECT_EQ(sent.launch_options().last_edit_data().data(0).id(), 7u);
    // Comparing two std::string values covers all four bytes, including those after the zero.
    EXPECT_EQ(sent.launch_options().last_edit_data().data(0).value(), zeroInside);
    EXPECT_EQ(sent.launch_options().last_edit_data().data(1).value(), "\xc3\xa4");

    controller->onFilterButton(0, 0, "LastEdit");
    sent = lastCallFilter(host);
    EXPECT_TRUE(sent.launch_options().last_edit());
    // The click was on index 0 and the index in memory was reset to 0, so 102, which is 100 + 2,
    // can come only from the stored index.
    EXPECT_EQ(sent.filter_info().filter_event_id(), 102u);
    // The saved field had an id but no value, and no data is sent for it. The launch still counts
    // as a last edit.
    EXPECT_EQ(sent.launch_options().last_edit_data().data_size(), 0);
}

TEST_F(Launch, ABrushVariantOnASmartObjectAsksFirstAndItsOkLaunches)
{
    host.setReply("IsSmartLayer", boolean(true));
    host.setReply("CallFilter", brushReply(true));
    const Popups popups;

    // Entry 0 never asks.
    controller->onFilterButton(0, 0, "");
    EXPECT_EQ(host.requests("CallFilter").size(), 1u);
    EXPECT_EQ(controller->state(), KestrelController::KPStateApplyFilter);

    controller->onFilterButton(0, 1, "variant");
    // The popup appears while events are served, after the click has returned, so it is waited for
    // and not checked at once.
    ASSERT_TRUE(eventually([&] { return popups.visible(); }));
    EXPECT_EQ(popups.property("title"), "Warning");
    EXPECT_TRUE(popups.property("text").contains("the active layer is a Smart Object"));
    EXPECT_EQ(host.requests("CallFilter").size(), 1u);
    // Until the popup ends, the launch under way turns clicks away.
    EXPECT_TRUE(controller->isFilterCallInProgress());

    popups.close(0);
    // Both conditions are needed. The host has the request before the palette has handled the
    // answer, so the count alone could be reached while the launch is still under way.
    ASSERT_TRUE(eventually([&] { return host.requests("CallFilter").size() == 2u && !controller->isFilterCallInProgress(); }));
    EXPECT_EQ(lastCallFilter(host).filter_info().filter_event_id(), 101u);
    // The smart object takes the filter whole: no brush.
    EXPECT_TRUE(eventually([&] { return controller->state() == KestrelController::KPStateSelectFilter; }));

    // Closed without OK: nothing is launched and the next click is taken.
    controller->onFilterButton(0, 2, "variant");
    ASSERT_TRUE(eventually([&] { return popups.visible(); }));
    popups.close(-1);
    ASSERT_TRUE(eventually([&] { return !controller->isFilterCallInProgress(); }));
    // Serves the events once more, so that a launch queued in spite of the close would reach the
    // host before the count is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.requests("CallFilter").size(), 2u);
}

TEST_F(Launch, ASecondClickDuringALaunchIsIgnoredWhileTheGuiGoesOn)
{
    host.setBehaviour("CallFilter", testhost::PaletteHostServer::Behaviour::Hold);
    testsupport::QtMessageCapture messages;
    bool checked = false;
    // The timer must be set before the click, because the click does not return until the host
    // answers. It fires in the event loop that the launch runs while waiting, and from there
    // releases the call that the host holds.
    QTimer::singleShot(0, [&] {
        // Inside the launch's own event loop: the host holds the call.
        ASSERT_TRUE(host.waitFor("CallFilter", 1, 10s));
        // While the host has the call, the palette is hidden and the state is neither of the two a
        // launch can end in.
        EXPECT_FALSE(palette->isVisible());
        EXPECT_EQ(controller->state(), KestrelController::KPStateFilterSelected);
        controller->onFilterButton(1, 0, "second");
        checked = true;
        host.release("CallFilter");
    });
    controller->onFilterButton(1, 0, "first");
    // Shows that the checks above really ran. Without it, a launch that served no events would
    // skip them unnoticed.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(messages.contains(
        QtDebugMsg, "Ignoring filter button click as one call filter request is already in progress"));
    ASSERT_EQ(host.requests("CallFilter").size(), 1u);
    // The one request carries the descriptor of the first click, so the second was dropped and
    // neither replaced the first nor was queued behind it.
    EXPECT_EQ(lastCallFilter(host).filter_info().parameter_descriptor(), "first");
    EXPECT_TRUE(palette->isVisible());
}

TEST_F(Launch, ANewLayerTheElementsHostCouldNotMakeIsReported)
{
    host.setReply("IsHostElements", boolean(true));
    // Not a brush, and the second flag reports that no new layer was made. The popup needs this
    // flag together with a click on a variant.
    host.setReply("CallFilter", brushReply(false, true));
    const Popups popups;
    // Entry 0 is not reported, a variant is.
    controller->onFilterButton(0, 0, "");
    // Gives a popup the chance to appear before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(popups.visible());
    controller->onFilterButton(0, 1, "");
    ASSERT_TRUE(eventually([&] { return popups.visible(); }));
    EXPECT_TRUE(popups.property("text").contains("quellapp was not able"));
    EXPECT_TRUE(popups.property("text").contains("supports the Vel Zuradezudi 7 Palette"));
    // The popup is closed and waited out so that the test does not end with one still open in the
    // queue.
    popups.close(0);
    ASSERT_TRUE(eventually([&] { return !popups.visible(); }));
}

TEST_F(Launch, TheBrushPanelCallsTheHostAndApplyAndDiscardEndTheBrush)
{
    using Button = void (KestrelController::*)();
    // Two flags tell the four tools apart. White with fill_or_clear is clear and white without it
    // is paint; the other two, fill and erase, differ in the same way without white.
    const struct {
        const char* name;
        Button button;
        bool whiteBrush;
        bool fillOrClear;
    } tools[] = {
        {"paint", &KestrelController::onPaintBtn, true, false},
        {"erase", &KestrelController::onEraseBtn, false, false},
        {"fill", &KestrelController::onFillBtn, false, true},
        {"clear", &KestrelController::onClearBtn, true, true},
    };
    for (const auto& tool : tools) {
        (controller.get()->*tool.button)();
        const auto sent = host.requests("SelectMaskTool");
        ASSERT_FALSE(sent.empty()) << tool.name;
        const auto& request = static_cast<const SelectMaskRequest&>(*sent.back().message);
        EXPECT_EQ(request.white_brush(), tool.whiteBrush) << tool.name;
        EXPECT_EQ(request.fill_or_clear(), tool.fillOrClear) << tool.name;
    }
    // Four buttons make four requests, so none of them sends more than one.
    EXPECT_EQ(host.requests("SelectMaskTool").size(), 4u);

    // The "Apply" setting decides about the layer: 0 does not keep it, 1 does, and 7, a value that
    // is neither, is treated like 1.
    for (const auto& [apply, keepLayer] : {std::pair{0, false}, std::pair{1, true}, std::pair{7, true}}) {
        settings->setValue("Apply", apply);
        // The state is set by hand because no launch came before. It has to be set in each round,
        // as applying leads back to SelectFilter.
        controller->setState(KestrelController::KPStateApplyFilter);
        controller->onApplyBtn();
        const auto& request = static_cast<const ApplyFilterRequest&>(*host.requests("ApplyFilter").back().message);
        EXPECT_TRUE(request.mask_prepared()) << apply;
        EXPECT_EQ(request.keep_layer(), keepLayer) << apply;
        EXPECT_EQ(controller->state(), KestrelController::KPStateSelectFilter) << apply;
    }

    controller->setState(KestrelController::KPStateApplyFilter);
    controller->onDiscardBtn();
    ASSERT_EQ(host.requests("DiscardFilter").size(), 1u);
    // The discard request carries a true value, and the brush ends in the same state as after
    // applying.
    EXPECT_TRUE(static_cast<const BooleanMessage&>(*host.requests("DiscardFilter")[0].message).value());
    EXPECT_EQ(controller->state(), KestrelController::KPStateSelectFilter);
}

} // namespace
