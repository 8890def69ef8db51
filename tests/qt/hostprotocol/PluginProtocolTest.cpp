// The application's client against the host side's server, in-process on the
// loopback address.
#include "host/PhotoshopClient.h"

#include <hostutils/PluginServer.h>
#include <testsupport/LogCapture.h>
#include <testsupport/TestRoot.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <thread>

namespace rpc = orv::vel4::rpc;
using ::testing::ElementsAre;

namespace {

std::string addressOf(const rpc::PluginServer& server)
{
    return "[::1]:" + std::to_string(server.getPort());
}

rpc::PhotoshopClientSettings settingsFor(const rpc::PluginServer& server)
{
    rpc::PhotoshopClientSettings settings;
    settings.peerSecret = server.peerSecret();
    return settings;
}

long countOf(const std::vector<std::string>& calls, const std::string& name)
{
    return std::count(calls.begin(), calls.end(), name);
}

class PluginProtocol : public ::testing::Test {
protected:
    testsupport::TestRoot root;
    rpc::PluginServer server;
    rpc::PhotoshopClient client{addressOf(server), settingsFor(server)};
};

} // namespace

TEST_F(PluginProtocol, ServesOnALoopbackPortWithASecret)
{
    EXPECT_GT(server.getPort(), 0);
    EXPECT_EQ(server.peerSecret().size(), 64u);
    rpc::PluginServer other;
    EXPECT_NE(other.getPort(), server.getPort());
    EXPECT_NE(other.peerSecret(), server.peerSecret());
}

TEST_F(PluginProtocol, ImageInformationReachesTheApplication)
{
    const rpc::PluginXMPInfo xmp{400, "Camera"};
    server.setImageInfo("/tmp/img.raw", 640, 480, 16, "Doc.psd", "/photos/Doc.psd", xmp, 300, "{\"a\":1}", true);
    server.setColorProfileInfo("/tmp/profile.icc");

    const auto info = client.getImageInfo();
    EXPECT_EQ(info.input_image_path(), "/tmp/img.raw");
    EXPECT_EQ(info.width(), 640);
    EXPECT_EQ(info.height(), 480);
    EXPECT_EQ(info.depth(), rpc::PhotoshopImageInfo::IMAGE_16BIT);
    EXPECT_EQ(info.ps_document_name(), "Doc.psd");
    EXPECT_EQ(info.ps_document_path(), "/photos/Doc.psd");
    EXPECT_EQ(info.dpi_resolution(), 300);
    ASSERT_TRUE(info.has_xmp_info());
    EXPECT_EQ(info.xmp_info().iso(), 400);
    EXPECT_EQ(info.xmp_info().model_name(), "Camera");
    ASSERT_TRUE(info.has_params());
    EXPECT_EQ(info.params().data(), "{\"a\":1}");
    EXPECT_TRUE(info.params().legacy_params_format());
    EXPECT_EQ(client.getColorProfileInfo().filepath(), "/tmp/profile.icc");
}

TEST_F(PluginProtocol, ImageWithoutXmpOrStoredCorrections)
{
    // A 32-bit document's depth is passed on as it is.
    server.setImageInfo("/tmp/img.raw", 10, 20, 32, "", "", std::nullopt, 72, "", false);
    const auto info = client.getImageInfo();
    EXPECT_EQ(static_cast<int>(info.depth()), 32);
    EXPECT_FALSE(info.has_xmp_info());
    ASSERT_TRUE(info.has_params());
    EXPECT_EQ(info.params().data(), "");
}

TEST_F(PluginProtocol, RunOptionsAreReadyOnlyOnceFilled)
{
    const auto before = client.getRunOptions();
    ASSERT_TRUE(before.has_value());
    EXPECT_FALSE(before->ready());

    rpc::PluginRunOptions options;
    options.paletteCall = true;
    options.paletteAvailable = true;
    options.presetName = "Preset";
    options.filterName = "Filter";
    options.paletteMode = rpc::RunOptions::INVALID;
    server.setRunOptions(options, false, true);

    const auto after = client.getRunOptions();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->ready());
    EXPECT_TRUE(after->is_smart_layer());
    EXPECT_TRUE(after->is_called_by_kestrel());
    EXPECT_TRUE(after->kestrel_available());
    EXPECT_TRUE(after->no_new_layer());
    EXPECT_EQ(after->kestrel_mode(), -1);
    EXPECT_TRUE(client.isCalledByKestrel());
    EXPECT_TRUE(client.isSmartLayer());
    EXPECT_EQ(client.filterName(), "Filter");
    EXPECT_EQ(client.presetName(), "Preset");
}

TEST_F(PluginProtocol, EachDerivedAccessorAsksAgain)
{
    server.setRunOptions({}, true, false);
    const auto before = countOf(server.testAnsweredCalls(), "getRunOptions");
    client.isCalledByKestrel();
    client.isSmartLayer();
    client.filterName();
    client.presetName();
    EXPECT_EQ(countOf(server.testAnsweredCalls(), "getRunOptions") - before, 4);
}

TEST_F(PluginProtocol, SettersReachTheHostAndTheLastOneWins)
{
    EXPECT_FALSE(server.returnStatus().successful); // never sent
    EXPECT_FALSE(server.returnStatus().brushMode);

    client.setFilterParameters("{\"x\":1}", "First");
    client.setFilterParameters("{\"x\":2}", "");
    EXPECT_EQ(server.getFilterParameters(), "{\"x\":2}");
    EXPECT_EQ(server.getFilterName(), ""); // an empty name is not sent

    client.setLayerOption(1, true, "merged.tif", 800, 600, "nextPlugin");
    EXPECT_EQ(server.getApplyOptions(), (rpc::PluginApplyOptions{1, true, "merged.tif", 800, 600, "nextPlugin"}));

    client.setReturnStatus(false);
    EXPECT_TRUE(server.returnStatus().successful);
    EXPECT_FALSE(server.returnStatus().brushMode);
    client.setReturnStatus(true);
    EXPECT_TRUE(server.returnStatus().brushMode);
}

TEST_F(PluginProtocol, MergeInformationAndConversionInRequestOrder)
{
    server.addPsDocument({0, "file:1::/a.psd"});
    server.addPsDocument({1, "title:2::Untitled"});
    server.setHdrOutputDir("/tmp/out");
    const auto merge = client.getMergeInfo();
    ASSERT_EQ(merge.ps_documents_size(), 2);
    EXPECT_EQ(merge.ps_documents(1).index(), 1u);
    EXPECT_EQ(merge.ps_documents(1).path(), "title:2::Untitled");
    EXPECT_EQ(merge.outputdir(), "/tmp/out");

    std::vector<std::vector<std::string>> requests;
    server.setTIFFConverterCallback([&](std::vector<std::string> paths) {
        requests.push_back(paths);
        std::vector<rpc::TIFFConvertedImage> images;
        for (const auto& path : paths)
            images.push_back({path == "title:2::Untitled" ? 2u : 0u, path, path == "title:2::Untitled" ? "" : "/tmp/out/a.tif"});
        return images;
    });
    const auto reply = client.convertToTIFF({"file:1::/a.psd", "title:2::Untitled"});
    ASSERT_EQ(reply.convertedimages_size(), 2);
    EXPECT_EQ(reply.convertedimages(0).error(), 0u);
    EXPECT_EQ(reply.convertedimages(0).convertedfilepath(), "/tmp/out/a.tif");
    EXPECT_EQ(reply.convertedimages(0).originalfilepath(), "file:1::/a.psd");
    EXPECT_EQ(reply.convertedimages(1).error(), 2u);

    EXPECT_EQ(client.convertToTIFF({}).convertedimages_size(), 0);
    EXPECT_THAT(requests, ElementsAre(ElementsAre("file:1::/a.psd", "title:2::Untitled"), ElementsAre()));
}

TEST_F(PluginProtocol, FailedExportStillAnswersEveryDocument)
{
    EXPECT_EQ(client.convertToTIFF({"file:1::/a.psd"}).convertedimages_size(), 0); // no exporter in this run

    server.setTIFFConverterCallback([](std::vector<std::string>) -> std::vector<rpc::TIFFConvertedImage> {
        throw std::runtime_error("host gone");
    });
    const auto reply = client.convertToTIFF({"file:1::/a.psd", "file:2::/b.psd"});
    ASSERT_EQ(reply.convertedimages_size(), 2);
    EXPECT_EQ(reply.convertedimages(1).error(), 5u);
    EXPECT_EQ(reply.convertedimages(1).originalfilepath(), "file:2::/b.psd");
    EXPECT_EQ(reply.convertedimages(1).convertedfilepath(), "");
}

// A conversion the host holds (within the default half-hour deadline) ends
// at once when the client stops its conversions, as the application does when
// it ends; a later one is not sent.
TEST_F(PluginProtocol, StoppedConversionsEndAtOnceAndNoLaterOneIsSent)
{
    // The host's handler may still be waking when the test ends: what it
    // waits on lives as long as the server that holds the handler.
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        int requests = 0;
        bool released = false;
    };
    const auto gate = std::make_shared<Gate>();
    server.setTIFFConverterCallback([gate](std::vector<std::string> files) {
        std::unique_lock lock(gate->mutex);
        ++gate->requests;
        gate->changed.notify_all();
        gate->changed.wait(lock, [&] { return gate->released; });
        return std::vector<rpc::TIFFConvertedImage>{{0u, files.front(), "/copy.tif"}};
    });
    int converted = -1;
    std::thread waiting([&] { converted = client.convertToTIFF({"/a.psd"}).convertedimages_size(); });
    bool held = false;
    {
        std::unique_lock lock(gate->mutex);
        held = gate->changed.wait_for(lock, std::chrono::seconds(120), [&] { return gate->requests == 1; });
    }
    EXPECT_TRUE(held) << "the host never had the request";
    client.stopConversions();
    waiting.join();
    EXPECT_EQ(converted, 0);
    EXPECT_EQ(client.convertToTIFF({"/b.psd"}).convertedimages_size(), 0);
    std::lock_guard lock(gate->mutex);
    EXPECT_EQ(gate->requests, 1);
    gate->released = true;
    gate->changed.notify_all();
}

TEST_F(PluginProtocol, PeerWithoutTheSecretIsRefused)
{
    server.setRunOptions({}, true, true);
    for (const std::string secret : {"", "0123"}) {
        rpc::PhotoshopClientSettings settings;
        settings.peerSecret = secret;
        rpc::PhotoshopClient stranger(addressOf(server), settings);
        EXPECT_FALSE(stranger.getRunOptions().has_value());
        stranger.setReturnStatus(true);
        stranger.setFilterParameters("forged", "forged");
    }
    EXPECT_FALSE(server.returnStatus().successful);
    EXPECT_EQ(server.getFilterParameters(), "");
}

TEST_F(PluginProtocol, SecretComesFromTheEnvironmentByDefault)
{
    root.setEnv("VZ_HOST_PEER_SECRET", server.peerSecret());
    rpc::PhotoshopClient child(addressOf(server));
    EXPECT_TRUE(child.getRunOptions().has_value());
}

TEST_F(PluginProtocol, ServerThatNeverAnswersEndsAtTheDeadline)
{
    auto settings = settingsFor(server);
    settings.callDeadline = std::chrono::milliseconds(200);
    rpc::PhotoshopClient impatient(addressOf(server), settings);
    server.testHoldReplies(true);
    EXPECT_FALSE(impatient.getRunOptions().has_value());
    EXPECT_EQ(impatient.getImageInfo().width(), 0);
    server.testHoldReplies(false);
    EXPECT_TRUE(impatient.getRunOptions().has_value());
}

TEST(PluginProtocolWithoutServer, EveryCallYieldsItsDefault)
{
    testsupport::TestRoot root;
    int port = 0;
    {
        rpc::PluginServer gone;
        port = gone.getPort();
    }
    rpc::PhotoshopClient client("[::1]:" + std::to_string(port));
    EXPECT_FALSE(client.getRunOptions().has_value());
    EXPECT_FALSE(client.isSmartLayer());
    EXPECT_FALSE(client.isCalledByKestrel());
    EXPECT_EQ(client.filterName(), "");
    EXPECT_EQ(client.presetName(), "");
    const auto info = client.getImageInfo();
    EXPECT_EQ(info.width(), 0);
    EXPECT_EQ(info.height(), 0);
    EXPECT_EQ(info.depth(), rpc::PhotoshopImageInfo::UNDEFINED);
    EXPECT_FALSE(info.has_params());
    EXPECT_EQ(client.getColorProfileInfo().filepath(), "");
    EXPECT_EQ(client.getMergeInfo().ps_documents_size(), 0);
    EXPECT_EQ(client.convertToTIFF({"a"}).convertedimages_size(), 0);
    // The setters tell their caller that nothing reached a host.
    EXPECT_FALSE(client.setReturnStatus(true));
    EXPECT_FALSE(client.setFilterParameters("x", "y"));
    EXPECT_FALSE(client.setLayerOption(0, false, "", 0, 0, ""));
}

// A flood of calls without the secret leaves a few lines that still count
// every refusal.
TEST(PluginServerRefusals, AreLoggedAtAMeasuredPaceAndAllCounted)
{
    testsupport::TestRoot root;
    testsupport::LogCapture log;
    constexpr int kCalls = 300;
    const auto started = std::chrono::steady_clock::now();
    int refusedCalls = 0;
    {
        rpc::PluginServer server;
        rpc::PhotoshopClientSettings settings;
        settings.peerSecret = "not the secret";
        rpc::PhotoshopClient stranger(addressOf(server), settings);
        for (int i = 0; i < kCalls; ++i)
            refusedCalls += stranger.getRunOptions().has_value() ? 0 : 1;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    EXPECT_EQ(refusedCalls, kCalls);

    const std::regex since(R"(\((\d+) more refused since the last line\))");
    const std::regex atTheEnd(R"(^Refused (\d+) more calls)");
    long lines = 0;
    long counted = 0;
    for (const auto& line : log.lines()) {
        if (line.text.find("Refused") == std::string::npos)
            continue;
        EXPECT_EQ(line.level, spdlog::level::warn) << line.text;
        ++lines;
        std::smatch match;
        if (std::regex_search(line.text, match, atTheEnd))
            counted += std::stol(match[1]);
        else if (std::regex_search(line.text, match, since))
            counted += 1 + std::stol(match[1]);
        else
            counted += 1;
    }
    EXPECT_EQ(counted, kCalls);
    // One line a second at most, and the closing count.
    EXPECT_LE(lines, seconds.count() + 2);
}

TEST(PluginServerRegistry, ParkedServerIsHandedOverOnceAndForgetsTheRun)
{
    testsupport::TestRoot root;
    auto server = std::make_unique<rpc::PluginServer>();
    const int port = server->getPort();
    rpc::PhotoshopClient client("[::1]:" + std::to_string(port), settingsFor(*server));
    server->setRunOptions({}, true, false);
    client.setReturnStatus(false);
    ASSERT_TRUE(server->returnStatus().successful);

    rpc::PluginServer::parkServer(std::move(server));
    EXPECT_EQ(rpc::PluginServer::retrieveServer(port + 1), nullptr);
    auto taken = rpc::PluginServer::retrieveServer(port);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getPort(), port);
    EXPECT_EQ(rpc::PluginServer::retrieveServer(port), nullptr);

    // The application still connected with the run's secret waits for the next run.
    EXPECT_FALSE(taken->returnStatus().successful);
    const auto options = client.getRunOptions();
    ASSERT_TRUE(options.has_value());
    EXPECT_FALSE(options->ready());
    taken->setRunOptions({}, true, false);
    EXPECT_TRUE(client.getRunOptions()->ready());
}
