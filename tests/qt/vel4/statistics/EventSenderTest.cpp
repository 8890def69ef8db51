/*
 * Sends usage events through MixpanelEventSender to a loopback HTTP server and checks what arrives
 * there. The fixture directs the services to that server before a test makes its sender. A test
 * then queues events and ends the sender, by finishSending() or by destroying it, and only
 * afterwards reads the requests back as JSON. Senders made in one test share the fixture's
 * settings store, through which one run affects the next.
 */
#include "ServicesEnvironment.h"
#include "TestEnvironment.h"

#include <common/ApplicationConfiguration.h>
#include <statistics/MixpanelEventSender.h>
#include <statistics/PropertyValues.h>
#include <history/HistoryCommandController.h>
#include <settings/Settings.h>
#include <testsupport/LoopbackHttpServer.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>
#include <vuz/OrvUserID.h>

#include <QSysInfo>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace std::chrono_literals;
using testsupport::LoopbackHttpServer;
using ui::common::MixpanelEventSender;

// Members are built in the order they are declared, and that order matters: the settings refer to
// the store, so the store comes first. The constructor's body runs after all of them, when the
// server can already name its authority.
class EventSender : public testing::Test {
protected:
    EventSender() { services_test::useLoopbackServices(root, server.authority()); }

    // The default language code is one that gets mapped: "419" is reported as "es-419" in the
    // session's start.
    std::unique_ptr<MixpanelEventSender> makeSender(const std::string& language = "419", bool skip = false)
    {
        return std::make_unique<MixpanelEventSender>(settings, language, skip);
    }
    // The events the server received: their names, or their whole JSON.
    std::vector<std::string> eventNames() const
    {
        std::vector<std::string> names;
        for (const auto& request : server.requests())
            names.push_back(nlohmann::json::parse(services_test::trackedJson(request)).at("event"));
        return names;
    }
    // Counts from the requests received since the last clear(), sample twins included. An index
    // past the end throws, which fails the test.
    nlohmann::json event(std::size_t index) const
    {
        return nlohmann::json::parse(services_test::trackedJson(server.requests().at(index)));
    }

    testsupport::TestRoot root;
    LoopbackHttpServer server;
    std::unique_ptr<QSettings> store = uiservices_test::freshStore();
    ui::settings::Settings settings{*store, QStringLiteral("hdrlumo")};
    ui::history::HistoryCommandController history{
        nullptr, ui::common::ApplicationConfiguration::instance().historyCategoriesConfig()};
};

// The twins alternate through a stored flag. The first run finds none, sends a "Sample - " twin
// after each event and leaves the flag true; the second run sends no twins and leaves it false.
TEST_F(EventSender, ARunSendsItsEventsInOrderWithSampleTwinsEveryOtherRun)
{
    auto first = makeSender();
    first->sendSessionStartedMixpanelEvent(2, "Filter menu", "Favorite", true);
    first->sendImageLoadedMixpanelEvent("/home/user/Private/holiday.jpg", true, 1);
    first->sendImageExportedMixpanelEvent(history, "/home/user/out.tif", true, nlohmann::json::object(), 0);
    first->sendSessionEndedMixpanelEvent(0); // after an export: not sent
    // Needed before the server is read: until then events may still be waiting in the queue.
    first->finishSending();
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"Session Started", "Sample - Session started", "Image Loaded",
                                                      "Sample - Image loaded", "Image exported",
                                                      "Sample - Image exported"}));
    EXPECT_EQ(store->value("sendNewMixpanelEventsHDRLumo"), QVariant(true));

    // The whole record of the first event: general and own properties, nothing else.
    const std::string os = QSysInfo::prettyProductName().toStdString();
    // The text can be compared as a whole because nlohmann::json orders keys by their bytes: "# of
    // images" comes first, and the lower-case "distinct_id" and "token" come last.
    EXPECT_EQ(services_test::trackedJson(server.requests()[0]),
              R"({"event":"Session Started","properties":{"# of images":"2","Application Type":"Standalone",)"
              R"("Automation":"UI Displayed","K.T. Preferencies":"Favorite","Language":"es-419",)"
              R"("Launched By":"Standalone","OS Version":")" + os + R"(","Platform":"WIN","Plugin Name":"HDR Lumo",)"
              R"("Plugin Version":"7.0.4.1","Started From":"Filter menu","distinct_id":")" + vuz::getOrCreateUserID() +
                  R"(","token":")" + services_test::kProductionToken + R"("}})");
    // No local path leaves the machine, only what it is.
    for (const auto& request : server.requests())
        EXPECT_EQ(request.find("home"), std::string::npos);
    // With twins at the odd positions, the events proper are at 0, 2 and 4.
    const auto loaded = event(2).at("properties");
    EXPECT_EQ(loaded.at("File format"), "JPEG");
    EXPECT_EQ(loaded.at("Parameters restored"), "Yes");
    const auto exported = event(4).at("properties");
    // A count of zero is written out for an export, whereas the session's start in the second run
    // leaves it out.
    EXPECT_EQ(exported.at("# of images"), "0");
    EXPECT_EQ(exported.at("Destructivity"), "Non-destructive");
    EXPECT_EQ(exported.at("File format"), "TIFF");
    EXPECT_EQ(exported.at("Language"), "gb") << "the interface language, unmapped";
    EXPECT_FALSE(exported.contains("LC included"));

    // Makes the second run's events count from 0 again.
    server.clear();
    auto second = makeSender();
    // Zero images and an empty origin stand for nothing to report, so their properties are missing
    // rather than empty.
    second->sendSessionStartedMixpanelEvent(0, "", "", false);
    second->sendSessionEndedMixpanelEvent(-4);
    second->finishSending();
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"Session Started", "Session ended"}));
    const auto started = event(0).at("properties");
    EXPECT_FALSE(started.contains("# of images"));
    EXPECT_FALSE(started.contains("Started From"));
    EXPECT_EQ(started.at("Automation"), "UI Skipped");
    // The exit code -4 given above becomes this text, as 7 becomes "Other" in a later test.
    EXPECT_EQ(event(1).at("properties").at("Exit cause"), "StoppedTimeout");
    EXPECT_EQ(store->value("sendNewMixpanelEventsHDRLumo"), QVariant(false));
}

TEST_F(EventSender, NamesTheUserTypedStayOnTheMachine)
{
    auto sender = makeSender("fr");
    sender->sendSavePresetMixpanelEvent({0, "Holiday at Grandma's"}, nlohmann::json::object());
    sender->sendRenameLocalCorrectionMixpanelEvent("Grandma's face", MixpanelEventSender::RenamedLCType::Group);
    sender->sendRenameLocalCorrectionMixpanelEvent("Sky", MixpanelEventSender::RenamedLCType::ControlPoint);
    sender->finishSending();
    // An ASSERT, since the events are addressed by index further down.
    ASSERT_EQ(eventNames(), (std::vector<std::string>{"Save Preset", "Rename Local Correction",
                                                      "Rename Local Correction"}));
    // The raw JSON is searched, so a typed name would be found under whatever property it
    // travelled, and the two property names must be missing as well.
    for (const auto& request : server.requests()) {
        const std::string json = services_test::trackedJson(request);
        EXPECT_EQ(json.find("Grandma"), std::string::npos) << json;
        EXPECT_EQ(json.find("PresetName"), std::string::npos) << json;
        EXPECT_EQ(json.find("New LC name"), std::string::npos) << json;
    }
    const auto preset = event(0).at("properties");
    // The 0 passed with the preset's name selects this action.
    EXPECT_EQ(preset.at("Preset Action"), "Create");
    EXPECT_EQ(preset.at("LC included"), "No");
    EXPECT_EQ(preset.at("Number of LC"), "0");
    EXPECT_EQ(event(1).at("properties").at("LC type"), "CP Group");
    EXPECT_EQ(event(2).at("properties").at("LC type"), "Control Point");
}

TEST_F(EventSender, SkippedOrNotAllowedQueuesNothing)
{
    {
        // No finishSending() in this scope: destroying the sender has to deliver what is queued
        // before the names are read.
        auto skipped = makeSender("gb", true);
        skipped->sendImageExportedMixpanelEvent(history, "/out.jpg", false, nlohmann::json::object(), 1);
        skipped->sendSessionStartedMixpanelEvent(1, "", "", true);
        // The skipped export does not count: the session's end is reported once sending is allowed.
        skipped->setSkipSendingParameter(false);
        skipped->sendSessionEndedMixpanelEvent(7);
    }
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"Session ended"}));
    EXPECT_EQ(event(0).at("properties").at("Exit cause"), "Other");

    server.clear();
    // Either variable at 0 is enough to stop the sending, so each pass sets just one of them. The
    // sender is made after the variable is set.
    for (const char* variable : {"ORV_VEL_INSTRUMENTATION_ENABLED", "ORV_VEL_INSTRUMENTATION_ALLOWSENDING"}) {
        testsupport::TestRoot scope;
        services_test::useLoopbackServices(scope, server.authority());
        scope.setEnv(variable, "0");
        auto off = makeSender();
        // Lifting the skip does not override the environment, so the two events that follow must
        // not arrive.
        off->setSkipSendingParameter(false);
        off->sendSessionStartedMixpanelEvent(1, "", "", true);
        off->sendSessionEndedMixpanelEvent(0);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(EventSender, AnEventThatCannotBeBuiltIsDroppedAndTheNextOneGoesOut)
{
    testsupport::QtMessageCapture messages;
    auto sender = makeSender();
    // GrainType is a number where a text is read, and DehazingValue below is a text where a number
    // is read. Both raise nlohmann's type error, whose wording the log is searched for.
    sender->sendImageExportedMixpanelEvent(history, "/out.jpg", false, nlohmann::json{{"GrainType", 3}}, 1);
    sender->sendSavePresetMixpanelEvent({1, "p"}, nlohmann::json{{"DehazingValue", "strong"}});
    sender->sendRenameLocalCorrectionMixpanelEvent("x", MixpanelEventSender::RenamedLCType::Group);
    sender->finishSending();
    // The failures stay with their own events: neither call throws into the test, and the third
    // event is still delivered.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"Rename Local Correction"}));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "type must be string, but is number"));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "type must be number, but is string"));
}

TEST_F(EventSender, FinishingEndsARequestThatHangsAndSendsNothingMore)
{
    server.setBehaviour({LoopbackHttpServer::Mode::Silent});
    // Ten minutes for both timeouts, so that neither of them can be what ends the request.
    root.setEnv("ORV_VEL_NETWORK_INACTIVITYTIMEOUTMS", "600000");
    root.setEnv("ORV_VEL_NETWORK_REQUESTTIMEOUTMS", "600000");
    testsupport::QtMessageCapture messages;
    auto sender = makeSender();
    sender->sendSessionStartedMixpanelEvent(1, "", "", true);
    sender->sendImageLoadedMixpanelEvent("a.png", false, 1);
    // Waits until the first request has reached the server. Otherwise finishSending() could come
    // before anything hangs.
    ASSERT_TRUE(server.waitForRequests(1, 10s));
    sender->finishSending();
    // The worker ended within the queue's wait: it was not left behind still sending.
    EXPECT_FALSE(messages.contains(QtWarningMsg, "tasks have not finished yet"));
    sender->sendImageLoadedMixpanelEvent("b.png", false, 1);
    sender.reset();
    // Just the request that hung: "a.png" was queued behind it and "b.png" came after the finish,
    // and neither was sent.
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
