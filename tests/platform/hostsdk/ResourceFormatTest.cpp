// The resource blobs' byte layout, written and read back.
#include <hostsdk/ResourceFormat.h>

#include <gtest/gtest.h>

namespace {

TEST(ResourceFormat, PropertyListLayout)
{
    hostsdk::PropertyListWriter w;
    w.addCode(hostPropKind, hostKindFilter).addPString(hostPropName, "abc").addBytes(hostPropModes, {0x5F, 0xC0, 0, 0});
    const std::vector<std::uint8_t> bytes = w.bytes();
    // word 1, version 0, count 3
    const std::vector<std::uint8_t> header{1, 0, 0, 0, 0, 0, 3, 0, 0, 0};
    ASSERT_GE(bytes.size(), header.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 10), header);
    // 'kind': vendor '8BIM', key, id 0, length 4, '8BFM' as a little-endian integer
    const std::vector<std::uint8_t> kind{'M', 'I', 'B', '8', 'd', 'n', 'i', 'k', 0, 0, 0, 0, 4, 0, 0, 0, 'M', 'F', 'B', '8'};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 10, bytes.begin() + 30), kind);
    // 'name' is a length byte and three characters: exactly 4 bytes, no padding
    EXPECT_EQ(bytes.size(), 10u + 20 + (16 + 4) + (16 + 4));

    const auto properties = hostsdk::readPropertyList(bytes.data(), bytes.size());
    ASSERT_EQ(properties.size(), 3u);
    EXPECT_EQ(properties[1].key, hostPropName);
    EXPECT_EQ(properties[2].data, (std::vector<std::uint8_t>{0x5F, 0xC0, 0, 0}));
}

TEST(ResourceFormat, DataIsPaddedToFourBytes)
{
    hostsdk::PropertyListWriter w;
    w.addCString(hostPropEntry64, "EntryMain").addTerminology({0, HOST_FOURCC('s', 'd', 'k', '1'), HOST_FOURCC('s', 'd', 'k', '1'), 16100, "com.example.scope"});
    const auto bytes = w.bytes();
    EXPECT_EQ(bytes.size() % 4, 2u); // the 10-byte header, then whole words
    const auto properties = hostsdk::readPropertyList(bytes.data(), bytes.size());
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0].data.size(), 10u);
    const auto ref = hostsdk::readTerminologyReference(properties[1].data);
    EXPECT_EQ(ref.terminologyId, 16100);
    EXPECT_EQ(ref.scope, "com.example.scope");
}

TEST(ResourceFormat, MalformedBlobsAreRefused)
{
    hostsdk::PropertyListWriter w;
    w.addPString(hostPropName, "filter name");
    auto bytes = w.bytes();
    const std::vector<std::vector<std::uint8_t>> broken{
        {},
        {2, 0, 0, 0, 0, 0, 0, 0, 0, 0},                      // unknown format word
        std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 4), // data cut short
    };
    for (const auto& blob : broken)
        EXPECT_THROW(hostsdk::readPropertyList(blob.data(), blob.size()), std::runtime_error);
    EXPECT_THROW(w.addPString(hostPropName, std::string(256, 'x')), std::length_error);
}

TEST(ResourceFormat, TerminologyRoundTrip)
{
    hostsdk::Terminology t;
    hostsdk::TerminologyEvent e;
    e.name = "Event";
    e.description = "Event plug-in";
    e.classId = e.eventId = HOST_FOURCC('Q', '7', '0', '4');
    e.directType = HOST_FOURCC('#', 'I', 'm', 'R');
    e.directFlags = static_cast<std::int16_t>(0xB000);
    e.parameters.push_back({"Parameter 1", HOST_FOURCC('p', 'a', 'r', '1'), HOST_FOURCC('T', 'E', 'X', 'T'), "", 0});
    t.suites.push_back({"Suite", "Suite plug-in", HOST_FOURCC('Q', '7', '0', '4'), 1, 1, {e}});
    const auto bytes = hostsdk::writeTerminology(t);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[2], 1); // major version
    const hostsdk::Terminology back = hostsdk::readTerminology(bytes.data(), bytes.size());
    ASSERT_EQ(back.suites.size(), 1u);
    const auto& event = back.suites[0].events.at(0);
    EXPECT_EQ(event.description, "Event plug-in");
    EXPECT_EQ(event.directFlags, static_cast<std::int16_t>(0xB000));
    ASSERT_EQ(event.parameters.size(), 1u);
    EXPECT_EQ(event.parameters[0].key, HOST_FOURCC('p', 'a', 'r', '1'));
}

} // namespace
