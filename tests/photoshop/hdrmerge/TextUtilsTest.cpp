// The plug-ins' text library: the formatter's indexed arguments and error
// markers, the conversions and the shared storage of its strings.
#include <velText/TextFormat.h>
#include <velText/TextUtils.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace vel::text;

namespace {

// One table row: the format string and the text it must give once "a" and "b" are supplied as
// arguments 1 and 2.
struct FormatCase {
    const char* format;
    const char* expected;
};

class FormatWithAB : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatWithAB, GivesTheExpectedText)
{
    // Both arguments are supplied for each row, so rows that use one or none, such as "plain",
    // also show that a surplus argument leaves no marker.
    EXPECT_EQ(Format(GetParam().format).arg("a").arg("b").str(), GetParam().expected);
}

// An asterisk takes the argument after the last one used, even if that one was named by index:
// "%1%*" goes on to "b", while "%2%*" asks for a third argument and gets the marker. A note in
// parentheses between the percent sign and the index is dropped, and "%0" adds nothing.
INSTANTIATE_TEST_SUITE_P(Table, FormatWithAB,
                         testing::Values(FormatCase{"%2 %1", "b a"}, FormatCase{"%*%*", "ab"},
                                         FormatCase{"%1%*", "ab"}, FormatCase{"%3", "(ERR INVALID ARG INDEX)"},
                                         FormatCase{"%x", "(ERR ARG INDEX EXPECTEDx"},
                                         FormatCase{"%(note)1", "a"}, FormatCase{"100%%", "100%"},
                                         FormatCase{"%0%1", "a"}, FormatCase{"%2%*", "b(ERR INVALID ARG INDEX)"},
                                         FormatCase{"x%(open", "x(ERR CLAMP MISSING IN FORMAT)"},
                                         FormatCase{"plain", "plain"}, FormatCase{"%*.%*.tif", "a.b.tif"}));

TEST(Format, TakesNumbersAndFormatsOnlyOnce)
{
    const Format name = Format("%*.%*.tif").arg("IMG").arg(12);
    EXPECT_EQ(name.str(), "IMG.12.tif");
    // The format string is consumed: asking again adds nothing.
    EXPECT_EQ(name.str(), "IMG.12.tif");
}

TEST(IntegerText, WritesAndReadsDigitsInABase)
{
    EXPECT_EQ(toText(-255, 16).str(), "-FF");
    // The lowest 64-bit value has no positive counterpart in its own type, so a conversion that
    // simply negated it first would overflow.
    EXPECT_EQ(toText(INT64_MIN, 10).str(), "-9223372036854775808");
    EXPECT_EQ(toTextUnsigned(35, 36).str(), "Z");
    EXPECT_EQ(toHex(0xBEEF).str(), "0xBEEF");
    EXPECT_EQ(digitCount(255, 16), 2);
    // Zero still takes one digit.
    EXPECT_EQ(digitCount(0, 2), 1);
    EXPECT_EQ(toInteger("-42"), -42);
    // The second argument limits how many characters are read, here the first three of six.
    EXPECT_EQ(toInteger("123456", 3), 123);
    // Fifty digits exceed the 64-bit range of at most 19, and the result is -1, which a caller
    // can't tell from the text "-1".
    EXPECT_EQ(toInteger(std::string(50, '1').c_str(), 50), -1);

    // Characters that aren't digits don't end the reading: in "1-2" the dash keeps its place as a
    // zero, giving 1*100 + 0*10 + 2 = 102. A digit too large for the base is different: "102" in
    // base 2 gives 0, not 4.
    const struct {
        const char* text;
        int base;
        std::int64_t value;
    } tails[] = {{"ab12", 10, 12}, {"1-2", 10, 102}, {"ff", 16, 255}, {"FF", 16, 255}, {"102", 2, 0}, {"", 10, 0}};
    for (const auto& t : tails)
        EXPECT_EQ(toIntegerInBase(t.text, t.base), t.value) << t.text << " in base " << t.base;
}

TEST(RealText, ConvertsUnderTheCRulesWhateverTheCurrentLocale)
{
    EXPECT_DOUBLE_EQ(toReal("2.5"), 2.5);
    EXPECT_EQ(fromReal(0.25).str(), "0.25");
    EXPECT_DOUBLE_EQ(fraction("1/4"), 0.25);
    // A zero numerator, a zero denominator and a missing slash all give 0.0, so the result alone
    // doesn't show whether the text was a valid fraction.
    for (const char* none : {"0/4", "4/0", "4"})
        EXPECT_EQ(fraction(none), 0.0) << none;
    for (const char* yes : {"true", "TRUE", "1"})
        EXPECT_TRUE(flag(yes)) << yes;
    for (const char* no : {"false", "0", "yes", ""})
        EXPECT_FALSE(flag(no)) << no;
}

TEST(DateText, RoundTripsALocalTime)
{
    // The time value itself isn't compared with a number, since it depends on the machine's time
    // zone; only the way there and back must agree. -1 means the text didn't match.
    const std::time_t when = textToDate("2026-12-28 14:45:00", "%Y-%m-%d %H:%M:%S");
    ASSERT_NE(when, -1);
    EXPECT_EQ(dateToText(when, "%Y-%m-%d %H:%M:%S").str(), "2026-12-28 14:45:00");
    EXPECT_EQ(textToDate("not a date", "%Y-%m-%d"), -1);
}

TEST(Base64, EncodesWithFillAndDecodesEveryGroupLength)
{
    const struct {
        std::string bytes;
        // The last case has bytes above 0x7F: FF FE splits into the six-bit values 63, 63 and 56,
        // written "//4", plus one fill character.
        const char* text;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()).str(), c.text);
        std::vector<std::uint8_t> decoded;
        ASSERT_TRUE(base64Decode(c.text, decoded)) << c.text;
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.bytes);
    }
    std::vector<std::uint8_t> decoded;
    EXPECT_TRUE(base64Decode("Zm8", decoded)); // a last group of 3 without fill
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), "fo");
    // A foreign character, a lone last digit (6 bits can't make a byte) and a space each make
    // decoding fail.
    for (const char* bad : {"Zm9v!A==", "Z", "Zm 9"})
        EXPECT_FALSE(base64Decode(bad, decoded)) << bad;

    EXPECT_EQ(base64EncodeUnpadded("f"), "Zg");
    std::string bytes;
    ASSERT_TRUE(base64DecodeUnpadded("Zg", bytes));
    EXPECT_EQ(bytes, "f");
}

TEST(Escaping, UrlXmlAndFileUrls)
{
    // The byte must be treated as unsigned: where char is signed, a sign-extended value would give
    // more than two hex digits.
    EXPECT_EQ(urlEscape("\xC3").str(), "%C3");
    EXPECT_EQ(urlEscape("a b-._~/").str(), "a%20b-._~%2F");
    EXPECT_EQ(urlEscape("a b", true).str(), "a+b");
    // Each character is replaced once; the ampersands that the replacements bring in aren't
    // escaped again.
    EXPECT_EQ(xmlEscape("<a href=\"x\">'&'</a>").str(), "&lt;a href=&quot;x&quot;&gt;&apos;&amp;&apos;&lt;/a&gt;");
    EXPECT_EQ(fileUrl("x/y").str(), "file:///x/y");
    EXPECT_EQ(pathOfFileUrl(fileUrl("x/y")).str(), "x/y");
    // With or without its leading slash a path gives the same URL, so the way back can't tell them
    // apart and returns "x/y".
    EXPECT_EQ(fileUrl("/x/y").str(), "file:///x/y");
    EXPECT_EQ(pathOfFileUrl("file:///").str(), "");
    EXPECT_EQ(pathOfFileUrl("http://x").str(), "");
}

TEST(Pieces, FindSplitJoinAndPrefixes)
{
    // The search starts at index 3, past the first "c", yet the result counts from the start of
    // the text.
    EXPECT_EQ(find(FastString32(std::u32string_view(U"abcabc")), FastString32(std::u32string_view(U"c")), 3), 5);
    EXPECT_EQ(find("abc", "d"), -1);
    EXPECT_EQ(findLast("a.b.c", '.'), 3);
    EXPECT_EQ(prefixBeforeLast("IMG.CR2.tif", '.').str(), "IMG.CR2");
    EXPECT_EQ(prefixBeforeLast("IMG", '.').str(), "IMG");
    EXPECT_EQ(prefixBefore("file:12::x", "::").str(), "file:12");
    // The separator at the end yields an empty last piece, which is why joining the pieces gives
    // "a+b+" with its final plus sign.
    const auto pieces = split("a::b::", "::");
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].str(), "b");
    EXPECT_EQ(pieces[2].str(), "");
    EXPECT_EQ(join(pieces, "+").str(), "a+b+");
    EXPECT_EQ(concatenate(nullptr, FastString(std::string("x"))).str(), "x");
    EXPECT_TRUE(FastString() == static_cast<const char*>(nullptr));
}

TEST(Formatted, GrowsPastTheFirstBufferAndRefusesANullFormat)
{
    EXPECT_EQ(formatted("%d-%.1f", 7, 0.5).str(), "7-0.5");
    const std::string big(5000, 'x');
    EXPECT_EQ(formatted("%s!", big.c_str()).str(), big + "!");
    EXPECT_THROW(formatted(nullptr), std::invalid_argument);
}

TEST(FastStringStorage, BorrowedSharedMomentaryAndAdoptedTexts)
{
    static const char kText[] = "static";
    const FastString borrowed = FastString::literal(kText);
    const FastString borrowedCopy = borrowed;
    // Comparing addresses, not characters, shows that even the copy points at the array, which
    // must therefore outlive both.
    EXPECT_EQ(borrowedCopy.data(), kText);

    char moment[] = "moment";
    const FastString momentary(moment, 6, Ownership::BorrowForMoment);
    const FastString kept = momentary;
    moment[0] = 'X';
    EXPECT_EQ(kept.str(), "moment"); // the copy took its own storage

    // The adopted block comes from malloc and belongs to the string from then on, so the test
    // doesn't free it. Its fourth byte is the terminating zero.
    auto* buffer = static_cast<char*>(std::malloc(4));
    std::memcpy(buffer, "abc", 4);
    FastString adopted(buffer, 3, Ownership::Adopt);
    {
        // The copy shares the adopted block and raises the count to 2; the inner scope ends its
        // life, so the count falls back to 1.
        const FastString second = adopted;
        EXPECT_EQ(adopted.useCount(), 2);
        EXPECT_EQ(second.data(), buffer);
    }
    EXPECT_EQ(adopted.useCount(), 1);
    EXPECT_TRUE(FastString(nullptr, 3, Ownership::Copy).empty());
    EXPECT_TRUE(FastString(static_cast<char*>(std::malloc(1)), 0, Ownership::Adopt).empty()); // freed at once
}

TEST(FastStringStorage, CopiesOnManyThreadsKeepTheCountRight)
{
    const FastString shared(std::string("shared text"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            // Eight threads make and drop 10000 copies each; a count updated without atomic steps
            // could lose some of these changes and end at something other than 1.
            for (int i = 0; i < 10000; ++i) {
                FastString copy = shared;
                (void)copy;
            }
        });
    // The threads hold the string by reference, so they must all end before the count is read and
    // the string goes.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(shared.useCount(), 1);
}

} // namespace
