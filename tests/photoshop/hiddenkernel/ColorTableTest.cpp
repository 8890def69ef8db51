/*
 * Exercises the cache of converted colours and the factory that hands out its tables. A table
 * works in place on the four components whose address it is given: Lookup reads the key from them
 * and, on a hit, overwrites them with the answer. After a miss the caller puts the converted
 * colour there and calls Insert, which files it under the key of that Lookup, so the two calls
 * belong together. FakeHost supplies the memory, counts allocations and can refuse them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ColorTable.h"
#include "FakeHost.h"

using namespace KERNEL;
using hiddenkernel_test::FakeHost;

namespace {

// The table keeps using the address of these components, so a Colour has to be declared before its
// table and outlive it. Set clears the fourth component unless it is given, which keeps old
// answers out of the next key.
struct Colour {
    int16_t components[4] = {};
    void Set(int a, int b, int c, int d = 0)
    {
        components[0] = int16_t(a), components[1] = int16_t(b), components[2] = int16_t(c), components[3] = int16_t(d);
    }
};

TEST(ColorTable, SizesFollowTheEntrySize)
{
    FakeHost host;
    struct Case {
        int source, target, key, entry, size, threshold;
    };
    // The entry size is one byte per source component plus one per target component: 3 + 3, 1 + 1
    // and 4 + 4. The size is the largest prime within 1048576 / entry, so 6 gives 174762 and then
    // 174761; the threshold is four fifths of that, rounded down to 139808.
    const Case cases[] = {{3, 17, 3, 6, 174761, 139808}, {1, 1, 1, 2, 524287, 419429}, {4, 4, 4, 8, 131071, 104856}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " to " << c.target);
        Colour colour;
        cStandardColorTable table(c.source, c.target, colour.components);
        EXPECT_EQ(table.KeyLength(), c.key);
        EXPECT_EQ(table.EntrySize(), c.entry);
        EXPECT_EQ(table.Size(), c.size);
        EXPECT_EQ(table.ClearThreshold(), c.threshold);
        // The entries and one occupied bit per entry.
        EXPECT_EQ(host.lastAllocation, c.size * c.entry + (c.size + 7) / 8);
    }
    EXPECT_TRUE(host.live.empty());
}

// 0 and 1 count as prime here, and the search answers 1 even for 0, so it yields a usable positive
// size for the smallest arguments.
TEST(ColorTable, PrimeHelpers)
{
    EXPECT_TRUE(cStandardColorTable::IsPrime(0));
    EXPECT_TRUE(cStandardColorTable::IsPrime(1));
    EXPECT_FALSE(cStandardColorTable::IsPrime(174762));
    EXPECT_EQ(cStandardColorTable::LargestPrimeAtMost(1048576 / 6), 174761);
    EXPECT_EQ(cStandardColorTable::LargestPrimeAtMost(0), 1);
}

TEST(ColorTable, AnswersAConvertedColourAndKeepsHighBytes)
{
    FakeHost host;
    Colour colour;
    cStandardColorTable table(3, 17, colour.components);
    colour.Set(10, 20, 30);
    ASSERT_FALSE(table.Lookup());
    colour.Set(0x0105, 0x0206, 0x0307); // the host's result; only low bytes are stored
    table.Insert();
    EXPECT_EQ(table.Count(), 1);
    // Only the low byte belongs to the key, so 0x7F0A still matches the stored 10. The answer
    // replaces that low byte alone, which turns 0x7F0A into 0x7F05.
    colour.Set(0x7F00 + 10, 20, 30);
    ASSERT_TRUE(table.Lookup());
    EXPECT_EQ(colour.components[0], 0x7F05);
    EXPECT_EQ(colour.components[1], 0x06);
    EXPECT_EQ(colour.components[2], 0x07);
}

// An all-zero key looks the same as a zeroed free entry, so only the occupied bit can tell them
// apart. Without it the first Lookup would report a hit for a colour never inserted.
TEST(ColorTable, BlackIsNotAnsweredFromAFreeEntry)
{
    FakeHost host;
    Colour colour;
    cStandardColorTable table(3, 4, colour.components);
    colour.Set(0, 0, 0);
    EXPECT_FALSE(table.Lookup());
    EXPECT_EQ(table.LastHash(), 0u);
    colour.Set(255, 255, 255, 255);
    table.Insert();
    colour.Set(0, 0, 0);
    EXPECT_TRUE(table.Lookup());
    EXPECT_EQ(colour.components[3], 255);
}

// A hash of 0 gives both the starting position and a probe step of 0, so such a key has nowhere
// else to go once black holds position 0. Its insertion is dropped, and with a count far below the
// threshold the table is not emptied either.
TEST(ColorTable, KeyWithHashZeroProbesOnePositionSevenTimes)
{
    FakeHost host;
    Colour colour;
    cStandardColorTable table(3, 17, colour.components);
    colour.Set(0, 0, 0);
    table.Lookup();
    table.Insert(); // position 0 is now taken
    int found = -1;
    for (int key = 1; key < (1 << 24) && found < 0; ++key) {
        colour.Set(key >> 16, (key >> 8) & 255, key & 255);
        if (table.Hash() == 0)
            found = key;
    }
    ASSERT_GT(found, 0);
    colour.Set(found >> 16, (found >> 8) & 255, found & 255);
    ASSERT_FALSE(table.Lookup());
    table.Insert();
    EXPECT_EQ(table.Count(), 1); // every probe found position 0 taken
    colour.Set(found >> 16, (found >> 8) & 255, found & 255);
    EXPECT_FALSE(table.Lookup());
}

// Distinct keys are inserted, each with itself as its answer, until an insertion finds no room
// while the count is above the threshold. That insertion resets the count to 0, which ends the
// loop with key still at the colour that caused it.
TEST(ColorTable, FullProbesAboveTheThresholdEmptyTheTable)
{
    FakeHost host;
    Colour colour;
    cStandardColorTable table(3, 17, colour.components);
    int previous = 0, key = 0;
    for (; key < (1 << 24); ++key) {
        colour.Set(key >> 16, (key >> 8) & 255, key & 255);
        if (table.Lookup())
            continue;
        previous = table.Count();
        table.Insert();
        if (table.Count() == 0)
            break;
    }
    EXPECT_GT(previous, table.ClearThreshold());
    EXPECT_EQ(table.Count(), 0);
    colour.Set(key >> 16, (key >> 8) & 255, key & 255);
    EXPECT_FALSE(table.Lookup()); // the colour that found no room is not stored
    colour.Set(0, 0, 1);
    EXPECT_FALSE(table.Lookup());
}

TEST(ColorTable, AllocationRetriesSmallerPrimesThenGivesUp)
{
    FakeHost host;
    Colour colour;
    // Refused calls count as allocations too: sizes one and two are refused and the third is
    // granted, making 3. Each retry takes the next prime below the last size.
    host.failNextAllocations = 2;
    {
        cStandardColorTable table(3, 17, colour.components);
        const int second = cStandardColorTable::LargestPrimeAtMost(174761 - 1);
        EXPECT_EQ(host.allocations, 3);
        EXPECT_EQ(table.Size(), cStandardColorTable::LargestPrimeAtMost(second - 1));
        EXPECT_EQ(table.ClearThreshold(), 139808); // keeps its first value
    }
    host.failAllAllocations = true;
    cColorTableFactory factory;
    // With no memory at all the factory still returns a table object, so callers need no null
    // check.
    cColorTable* table = factory.GetTable(3, 1, colour.components);
    EXPECT_NE(dynamic_cast<cDummyColorTable*>(table), nullptr);
    EXPECT_TRUE(host.live.empty());
}

// The tables belong to all factories together. The end of the inner factory frees nothing, leaving
// two live buffers for the two mode pairs; the end of the last one frees both, so a later factory
// starts with an empty table. Pairs involving mode 9 get the dummy table.
TEST(ColorTableFactory, SharesTablesWhileAnyFactoryLives)
{
    FakeHost host;
    Colour colour;
    {
        cColorTableFactory first;
        cColorTable* table = first.GetTable(3, 4, colour.components);
        {
            cColorTableFactory second;
            EXPECT_EQ(second.GetTable(3, 4, colour.components), table);
            EXPECT_NE(second.GetTable(4, 3, colour.components), table);
        }
        EXPECT_EQ(host.live.size(), 2u);
        colour.Set(1, 2, 3);
        table->Lookup();
        table->Insert();
        EXPECT_NE(dynamic_cast<cDummyColorTable*>(first.GetTable(9, 17, colour.components)), nullptr);
        EXPECT_NE(dynamic_cast<cDummyColorTable*>(first.GetTable(3, 9, colour.components)), nullptr);
    }
    EXPECT_TRUE(host.live.empty());
    cColorTableFactory later;
    colour.Set(1, 2, 3);
    EXPECT_FALSE(later.GetTable(3, 4, colour.components)->Lookup());
}

} // namespace
