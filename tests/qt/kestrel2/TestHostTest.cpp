// The test host's scripting of its palette service: what later tests rely
// on when they make the host fail, wait or never answer.
#include "rpc/Kestrel2PhotoshopClient.h"

#include <testhost/PaletteHostServer.h>

#include <gtest/gtest.h>

#include <future>

using namespace orv::vel3::rpc;
using namespace std::chrono_literals;
using testhost::PaletteHostServer;

namespace {

TEST(TestHost, RecordsEveryCallAndScriptsItsAnswers)
{
    PaletteHostServer host;
    FilterSections none;
    HostClientOptions options{host.hostSecret()};
    options.callDeadline = 5s;
    Kestrel2PhotoshopClient client("[::1]:" + std::to_string(host.port()), none, options);

    host.failNext("Ping", 2);
    EXPECT_FALSE(client.Ping(1000));
    EXPECT_FALSE(client.Ping(1000));
    EXPECT_TRUE(client.Ping(1000));
    EXPECT_EQ(host.requests("Ping").size(), 3u);

    host.setBehaviour("IsSmartLayer", PaletteHostServer::Behaviour::Hold);
    BooleanMessage yes;
    yes.set_value(true);
    host.setReply("IsSmartLayer", yes);
    auto held = std::async(std::launch::async, [&] { return client.IsSmartLayer(); });
    ASSERT_TRUE(host.waitFor("IsSmartLayer", 1, 5s));
    EXPECT_EQ(held.wait_for(100ms), std::future_status::timeout);
    host.release("IsSmartLayer");
    EXPECT_TRUE(held.get());

    host.setBehaviour("IsHostElements", PaletteHostServer::Behaviour::Never);
    auto never = std::async(std::launch::async, [&] { return client.IsHostElements(); });
    ASSERT_TRUE(host.waitFor("IsHostElements", 1, 5s));
    host.stop();
    EXPECT_FALSE(never.get());

    const auto all = host.requests();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all.front().method, "Ping");
    EXPECT_EQ(all.back().method, "IsHostElements");
}

// As a host does, every name has an id of its own, the same each time it is
// asked; a set id or a scripted reply comes first.
TEST(TestHost, GivesEachNameItsOwnId)
{
    PaletteHostServer host;
    FilterSections none;
    Kestrel2PhotoshopClient client("[::1]:" + std::to_string(host.port()), none, HostClientOptions{host.hostSecret()});
    host.setTypeId("set", 7);
    const std::uint32_t first = client.StringIDToTypeID("VelZuradezudi7 hdrlumo");
    const std::uint32_t second = client.StringIDToTypeID("VelZuradezudi7 colorlumo");
    EXPECT_EQ(first, PaletteHostServer::kFirstGivenTypeId);
    EXPECT_EQ(second, PaletteHostServer::kFirstGivenTypeId + 1);
    EXPECT_EQ(client.StringIDToTypeID("VelZuradezudi7 hdrlumo"), first);
    EXPECT_EQ(client.StringIDToTypeID("set"), 7u);
    EXPECT_EQ(host.typeIds().at("VelZuradezudi7 colorlumo"), second);

    IDReply scripted;
    scripted.set_result_id(42);
    host.setReply("StringIDToTypeID", scripted);
    EXPECT_EQ(client.StringIDToTypeID("another"), 42u);
}

} // namespace
