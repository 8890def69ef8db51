/*
 * Tests how the amounts of a pipeline's steps are written as text and read back. The fixture
 * chains AddPipe steps into a cRGB32FilterAction, and its Written and Read helpers pass that
 * action to the VEL_STD functions. Tests call Build first, then set or inspect the steps through
 * the pointers in pipes. The last test uses single parameter objects without an action and hands
 * the text cursor and the key counter from one call to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FakeHost.h"
#include "FilterAction.h"
#include "ParameterText.h"
#include "TestPipes.h"

using namespace KERNEL;
using hiddenkernel_test::AddPipe;
using hiddenkernel_test::FakeHost;

namespace {

// An action whose pipeline is a chain of n steps; step k (from the root)
// starts with the amount k + 1.
class ParameterText : public testing::Test {
protected:
    void Build(int n)
    {
        action = std::make_unique<cRGB32FilterAction>();
        for (int k = 0; k < n; ++k)
            pipes.push_back(new AddPipe("p", k + 1, log, live));
        __cPipeO__* chain = pipes[0]->Chain(pipes[1]); // n >= 2
        for (int k = 2; k < n; ++k)
            chain = chain->Chain(pipes[k]);
        action->SetPipeline(chain->ResolveWith(action->GetInputBlock()));
    }
    std::string Written()
    {
        // Filled with x, not zeros, so that the returned string ends properly only if the writer
        // adds its own terminating zero.
        char buffer[2000];
        std::memset(buffer, 'x', sizeof buffer);
        VEL_STD::WriteParameterText(action.get(), buffer);
        return buffer;
    }
    bool Read(std::string text)
    {
        return VEL_STD::ReadParameterText(action.get(), text.data(), text.size() + 1);
    }

    // Members are destroyed from the bottom up: the action goes first, while the log, the counter
    // and the host that its steps were given or made under still exist.
    FakeHost host;
    std::vector<std::string> log;
    int live = 0;
    std::vector<AddPipe*> pipes;
    std::unique_ptr<cRGB32FilterAction> action;
};

TEST_F(ParameterText, WritesTheSignatureAndNumberedKeysInWalkOrder)
{
    Build(3);
    pipes[1]->amount = -5;
    EXPECT_EQ(Written(), "vel  Parameter0 1  Parameter1 -5  Parameter2 3 ");
    char untouched[] = "keep";
    VEL_STD::WriteParameterText(nullptr, untouched);
    EXPECT_STREQ(untouched, "keep");
}

TEST_F(ParameterText, ReadsBothByteOrdersAndIgnoresOtherTexts)
{
    Build(3);
    struct Case {
        const char* text;
        bool accepted;
        int amounts[3];
    };
    const Case cases[] = {
        {"vel  Parameter0 7  Parameter1 -8  Parameter2 9 ", true, {7, -8, 9}},
        {" lev Parameter0 4  Parameter1 5  Parameter2 6 ", true, {4, 5, 6}},
        {"abc  Parameter0 7  Parameter1 8  Parameter2 9 ", false, {1, 2, 3}},
        {"vel  Parameter0 7  Parameter2 9 ", true, {7, 2, 9}},             // missing key: unchanged
        {"vel  Parameter0 x  Parameter1 8  Parameter2 9 ", true, {0, 8, 9}}, // not a number: 0
        {"vel  Parameter0 1e9  Parameter1 8  Parameter2 9 ", true, {1, 8, 9}}, // the number ends at the letter
        // Beyond 32 bits a number is refused: the value stays as it was, the next ones are read.
        {"vel  Parameter0 -2147483649  Parameter1 8  Parameter2 9 ", true, {1, 8, 9}},
        {"vel  Parameter0 2147483648  Parameter1 8  Parameter2 9 ", true, {1, 8, 9}},
        {"vel  Parameter0 7  Parameter1 99999999999999999999  Parameter2 9 ", true, {7, 2, 9}},
        {"vel  Parameter0 7  Parameter1 -99999999999999999999  Parameter2 9 ", true, {7, 2, 9}},
        {"vel  Parameter0 -2147483648  Parameter1 2147483647  Parameter2 9 ", true, {-2147483647 - 1, 2147483647, 9}},
        // Keys are whole words: a longer key is no value of a shorter one.
        {"vel  Parameter0 7  Parameter14 8  Parameter2 9 ", true, {7, 2, 9}},
        {"vel  Parameter0 7  Parameter2147483648 3 ", true, {7, 2, 3}},
        {"vel  Parameter0 7  XParameter1 8  Parameter1_ 6  Parameter2 9 ", true, {7, 2, 9}},
        {"vel", false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case starts from 1, 2, 3 again, so an amount that the text does not set shows its
        // starting value.
        for (int k = 0; k < 3; ++k)
            pipes[k]->amount = k + 1;
        EXPECT_EQ(Read(c.text), c.accepted);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(pipes[k]->amount, c.amounts[k]) << "step " << k;
    }
}

TEST_F(ParameterText, PrefixKeysAreFoundInPlaceAndTheTextRoundTrips)
{
    // Twelve steps are needed for Parameter1 to be a prefix of other keys, Parameter10 and
    // Parameter11.
    Build(12);
    for (int k = 0; k < 12; ++k)
        pipes[k]->amount = 100 * k - 300;
    const std::string text = Written();
    for (AddPipe* p : pipes)
        p->amount = 0;
    ASSERT_TRUE(Read(text));
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(pipes[k]->amount, 100 * k - 300) << "Parameter" << k;
    EXPECT_EQ(Written(), text);
}

TEST_F(ParameterText, ReadsAHandleWithoutTerminatingZeroWithinItsSize)
{
    Build(2);
    const std::string text = "vel  Parameter0 7  Parameter1 8 ";
    // The copy stops right before the second key, so step 1 keeps its starting amount of 2. The
    // array is exactly that long, leaving no spare byte after the text.
    const size_t size = text.find("Parameter1");
    std::unique_ptr<char[]> handle(new char[size]); // no zero anywhere
    std::memcpy(handle.get(), text.data(), size);
    EXPECT_TRUE(VEL_STD::ReadParameterText(action.get(), handle.get(), size));
    EXPECT_EQ(pipes[0]->amount, 7);
    EXPECT_EQ(pipes[1]->amount, 2);
}

TEST(Parameters, RawAndStringFormsEscape)
{
    char bytes[4] = {'a', '"', 0, '\\'};
    VEL_STD::cParameter raw(bytes, 4, true, "raw");
    char text[200] = {};
    char* cursor = text;
    // The counter supplies the number in an unnamed parameter's key and goes up for named ones
    // too. Writing and reading raw takes it to 2, so the first string is written as Parameter2 and
    // the next as Parameter3.
    int32_t counter = 0;
    raw.Write(text, cursor, counter);
    EXPECT_STREQ(text, " raw \"a\\\"\\0\\\\\" ");
    std::memset(bytes, 'z', 4);
    const char* in = text;
    raw.Read(text, in, counter);
    EXPECT_EQ(std::string(bytes, 4), std::string("a\"\0\\", 4));
    EXPECT_EQ(counter, 2);

    char name[16] = "";
    VEL_STD::cStringParameter string(name, sizeof name, true);
    cursor = text;
    string.Write(text, cursor, counter);
    EXPECT_STREQ(text, " Parameter2 \"\" ");
    std::strcpy(name, "q\"t");
    cursor = text;
    string.Write(text, cursor, counter);
    EXPECT_STREQ(text, " Parameter3 \"q\\\"t\" ");
    name[0] = 0;
    // Set back to 3 because reading looks for the key that the counter names, and the text holds
    // Parameter3.
    counter = 3;
    in = text;
    string.Read(text, in, counter);
    EXPECT_STREQ(name, "q\"t");

    VEL_STD::cIntParameter inactive(&counter, false);
    cursor = text;
    // The cursor still moves to the position passed in, although nothing is written there.
    inactive.Write(text + 5, cursor, counter);
    EXPECT_EQ(cursor, text + 5); // inactive: no text, no count
    EXPECT_EQ(counter, 4);
}

} // namespace
