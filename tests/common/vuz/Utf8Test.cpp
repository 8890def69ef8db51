#include "vuz/Utf8.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct ValidCase {
    std::wstring wide;
    std::string utf8;
};

TEST(Utf8Test, ValidTextConvertsBothWays)
{
    const std::vector<ValidCase> cases = {
        {L"", ""},
        {L"plain/path.txt", "plain/path.txt"},
        {L"\u00e9", "\xC3\xA9"},
        {L"\u20ac", "\xE2\x82\xAC"},
        {L"\U0001F600", "\xF0\x9F\x98\x80"},
        {L"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {L"a\u00e9\u20ac\U0001F600z", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vuz::toUtf8(c.wide), c.utf8) << c.utf8;
        EXPECT_EQ(vuz::fromUtf8(c.utf8), c.wide) << c.utf8;
    }
}

// Wide text from UTF-16 sources may still carry surrogate pairs.
TEST(Utf8Test, SurrogatesInWideText)
{
    const std::vector<ValidCase> cases = {
        {L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {L"a\xD83D\xDE00" L"b", "a\xF0\x9F\x98\x80" "b"},
        {L"\xD83D", "\xEF\xBF\xBD"},          // high surrogate at the end
        {L"\xD83Dx", "\xEF\xBF\xBDx"},        // high surrogate without its partner
        {L"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"}, // pair in the wrong order
        {std::wstring(1, static_cast<wchar_t>(0x110000)), "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vuz::toUtf8(c.wide), c.utf8) << c.utf8;
}

TEST(Utf8Test, FirstNulEndsTheInput)
{
    EXPECT_EQ(vuz::toUtf8(L"ab\0cd"s), "ab");
    EXPECT_EQ(vuz::fromUtf8("ab\0cd"s), L"ab");
    EXPECT_EQ(vuz::toUtf8(L"\0x"s), "");
    EXPECT_EQ(vuz::fromUtf8("\xE2\0\x82\xAC"s), L"\xDCE2");
}

// File names are bytes: what is no valid UTF-8 comes back byte for byte.
TEST(Utf8Test, InvalidBytesSurviveTheRoundTrip)
{
    const std::vector<ValidCase> cases = {
        {L"\xDCFF", "\xFF"},
        {L"a\xDC80" L"b", "a\x80" "b"},                         // stray continuation byte
        {L"\xDCE2\xDC82" L"A", "\xE2\x82" "A"},                 // sequence cut short by a character
        {L"x\xDCF0\xDC9F\xDC98", "x\xF0\x9F\x98"},              // sequence cut short by the end
        {L"\xDCC0\xDCAF", "\xC0\xAF"},                          // overlong form of '/'
        {L"\xDCED\xDCA0\xDC80", "\xED\xA0\x80"},                // encoded surrogate
        {L"\xDCF4\xDC90\xDC80\xDC80", "\xF4\x90\x80\x80"},      // beyond U+10FFFF
        {L"\xDCC3\x00e9", "\xC3\xC3\xA9"},                       // a broken lead before a valid character
        {L"out\xDCFF.tif", "out\xFF.tif"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vuz::fromUtf8(c.utf8), c.wide) << ::testing::PrintToString(c.utf8);
        EXPECT_EQ(vuz::toUtf8(c.wide), c.utf8) << ::testing::PrintToString(c.utf8);
    }
}

} // namespace
