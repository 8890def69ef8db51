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
    EXPECT_EQ(vuz::fromUtf8("\xE2\0\x82\xAC"s), L"\xFFFD");
}

TEST(Utf8Test, InvalidUtf8BecomesOneReplacementPerSequence)
{
    const std::vector<ValidCase> cases = {
        {L"\xFFFD", "\xFF"},
        {L"a\xFFFD" L"b", "a\x80" "b"},            // stray continuation byte
        {L"\xFFFD" L"A", "\xE2\x82" "A"},          // sequence cut short by a character
        {L"x\xFFFD", "x\xF0\x9F\x98"},             // sequence cut short by the end
        {L"\xFFFD", "\xC0\xAF"},                   // overlong form of '/'
        {L"\xFFFD", "\xED\xA0\x80"},               // encoded surrogate
        {L"\xFFFD", "\xF4\x90\x80\x80"},           // beyond U+10FFFF
        {L"\xFFFD\xFFFD", "\xC3\xC3"},             // two leads in a row
    };
    for (const auto& c : cases)
        EXPECT_EQ(vuz::fromUtf8(c.utf8), c.wide) << ::testing::PrintToString(c.utf8);
}

} // namespace
