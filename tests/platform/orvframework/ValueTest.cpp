#include "orv/Object.h"
#include "orv/Value.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Orv::ByteArray;
using Orv::Dictionary;
using Orv::Value;
using Orv::ValueArray;

// Names the visitor operation that ran.
class RecordingVisitor final : public Value::Visitor {
public:
    std::string called;
    bool VisitSharedPointer(const std::shared_ptr<Orv::ISharedPointerValue>&) override { return Set("shared"); }
    bool VisitObject(Orv::Object*) override { return Set("object"); }
    bool VisitString(const char* value) override { return Set(std::string("string:") + value); }
    bool VisitDictionary(const Dictionary&) override { return Set("dictionary"); }
    bool VisitByteArray(const ByteArray&) override { return Set("bytes"); }
    bool VisitValueArray(const ValueArray&) override { return Set("array"); }
    bool VisitPointer(void*) override { return Set("pointer"); }
    bool VisitDouble(double) override { return Set("double"); }
    bool VisitUnsignedInt(std::uint32_t) override { return Set("unsigned"); }
    bool VisitInt(std::int32_t) override { return Set("int"); }
    bool VisitBool(bool) override { return Set("bool"); }
    bool VisitInvalid() override { return Set("invalid"); }

private:
    bool Set(const std::string& name)
    {
        called = name;
        return name != "invalid";
    }
};

class Counted final : public Orv::Object {
public:
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}

protected:
    ~Counted() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

struct SharedPayload final : Orv::ISharedPointerValue {};

TEST(Value, EachKindReachesItsVisitorOperation)
{
    int pointee = 0;
    int destroyed = 0;
    auto* object = new Counted(&destroyed);
    const struct {
        Value value;
        Value::Type type;
        const char* operation;
    } cases[] = {
        {Value(), Value::kInvalid, "invalid"},
        {Value(true), Value::kBool, "bool"},
        {Value(std::int32_t{-3}), Value::kInt, "int"},
        {Value(std::uint32_t{3}), Value::kUnsignedInt, "unsigned"},
        {Value(2.5), Value::kDouble, "double"},
        {Value("text"), Value::kString, "string:text"},
        {Value(Dictionary()), Value::kDictionary, "dictionary"},
        {Value(ValueArray()), Value::kValueArray, "array"},
        {Value(ByteArray()), Value::kByteArray, "bytes"},
        {Value(object), Value::kObject, "object"},
        {Value(static_cast<void*>(&pointee)), Value::kPointer, "pointer"},
        {Value(std::make_shared<SharedPayload>()), Value::kSharedPointer, "shared"},
    };
    object->Release();
    for (const auto& c : cases) {
        RecordingVisitor visitor;
        EXPECT_EQ(c.value.GetType(), c.type) << c.operation;
        EXPECT_TRUE(c.value.IsTypeEqual(c.type));
        EXPECT_EQ(c.value.Accept(visitor), c.type != Value::kInvalid);
        EXPECT_EQ(visitor.called, c.operation);
    }
    EXPECT_EQ(destroyed, 0) << "the object value holds a reference";
}

TEST(Value, ObjectValuesShareOneReferenceEach)
{
    int destroyed = 0;
    auto* object = new Counted(&destroyed);
    {
        Value first(object);
        Value copy = first;
        Value moved = std::move(first);
        EXPECT_EQ(object->RetainCount(), 3);
        copy = Value(1);
        EXPECT_EQ(object->RetainCount(), 2);
    }
    EXPECT_EQ(object->RetainCount(), 1);
    object->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(Value, ReadersConvertExactNumbersAndNeverThrow)
{
    struct Case {
        Value value;
        bool intOk;
        std::int32_t asInt;
        bool unsignedOk;
        std::uint32_t asUnsigned;
        bool doubleOk;
        double asDouble;
    };
    const Case cases[] = {
        {Value(std::int32_t{-5}), true, -5, false, 0, true, -5.0},
        {Value(std::uint32_t{7}), true, 7, true, 7, true, 7.0},
        {Value(std::uint32_t{4000000000u}), false, 0, true, 4000000000u, true, 4e9},
        {Value(2.9), true, 2, true, 2, true, 2.9},
        {Value(-2.9), true, -2, false, 0, true, -2.9},
        {Value(1e12), false, 0, false, 0, true, 1e12},
        {Value(true), true, 1, true, 1, false, 0.0},
        {Value("5"), false, 0, false, 0, false, 0.0},
        {Value(), false, 0, false, 0, false, 0.0},
    };
    for (const Case& c : cases) {
        bool ok = !c.intOk;
        EXPECT_EQ(c.value.AsInt(&ok), c.asInt);
        EXPECT_EQ(ok, c.intOk);
        ok = !c.unsignedOk;
        EXPECT_EQ(c.value.AsUnsignedInt(&ok), c.asUnsigned);
        EXPECT_EQ(ok, c.unsignedOk);
        ok = !c.doubleOk;
        EXPECT_DOUBLE_EQ(c.value.AsDouble(&ok), c.asDouble);
        EXPECT_EQ(ok, c.doubleOk);
    }
    bool ok = true;
    EXPECT_EQ(Value(3).AsString(&ok), "");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Value(5).AsDictionary(&ok).Empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Value().AsValueArray(&ok).Empty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Value().AsBool(&ok));
    EXPECT_FALSE(ok);
}

TEST(Value, StringsKeepZeroBytes)
{
    const std::string text("a\0b", 3);
    EXPECT_EQ(Value(text).AsString(), text);
    RecordingVisitor visitor;
    Value(text).Accept(visitor);
    EXPECT_EQ(visitor.called, "string:a") << "the visitor gets a zero-terminated string";
}

TEST(Dictionary, MissingKeyGivesAnInvalidValue)
{
    Dictionary dictionary;
    dictionary.SetValueForKey("a", Value(1));
    EXPECT_FALSE(dictionary.GetValueForKey("RasterizationMaskArray").IsValid());
    EXPECT_TRUE(dictionary.GetValueForKey("RasterizationMaskArray").AsValueArray().Empty());
    dictionary.SetValueForKey("a", Value("replaced"));
    EXPECT_EQ(dictionary.GetValueForKey("a").AsString(), "replaced");
    EXPECT_TRUE(dictionary.RemoveValueForKey("a"));
    EXPECT_FALSE(dictionary.RemoveValueForKey("a"));
    EXPECT_TRUE(dictionary.Empty());
}

TEST(Dictionary, CopiesAreIndependentAtEveryLevel)
{
    Dictionary inner;
    inner.SetValueForKey("level", Value(1));
    ValueArray list;
    list.Append(Value(inner));
    Dictionary original;
    original.SetValueForKey("list", Value(list));
    original.SetValueForKey("inner", Value(inner));

    for (const bool deep : {true, false}) {
        Dictionary copy(original, deep);
        Dictionary changed = copy.GetValueForKey("inner").AsDictionary();
        changed.SetValueForKey("level", Value(2));
        copy.SetValueForKey("inner", Value(changed));
        ValueArray changedList = copy.GetValueForKey("list").AsValueArray();
        changedList.SetValueAtIndex(0, Value("other"));
        copy.SetValueForKey("list", Value(changedList));

        EXPECT_EQ(original.GetValueForKey("inner").AsDictionary().GetValueForKey("level").AsInt(), 1);
        EXPECT_TRUE(original.GetValueForKey("list").AsValueArray().GetValueAtIndex(0).IsTypeEqual(Value::kDictionary));
        EXPECT_FALSE(copy == original);
    }
    EXPECT_TRUE(Dictionary(original, true) == original);
}

TEST(Dictionary, CopiesMayBeReadOnOtherThreads)
{
    Dictionary shared;
    Dictionary nested;
    nested.SetValueForKey("k", Value("v"));
    shared.SetValueForKey("nested", Value(nested));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([copy = Dictionary(shared, false)] {
            for (int i = 0; i < 1000; ++i) {
                Dictionary mine(copy, false);
                mine.SetValueForKey("i", Value(i));
                ASSERT_EQ(mine.GetValueForKey("nested").AsDictionary().GetValueForKey("k").AsString(), "v");
            }
        });
    for (auto& thread : threads)
        thread.join();
}

TEST(Dictionary, ApplyWalksKeysInOrderAndStops)
{
    Dictionary dictionary;
    for (const char* key : {"b", "c", "a"})
        dictionary.SetValueForKey(key, Value(key));
    std::string ascending;
    EXPECT_TRUE(dictionary.Apply(Orv::IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Value&) {
        ascending += key;
        return true;
    }));
    EXPECT_EQ(ascending, "abc");
    std::string descending;
    EXPECT_FALSE(dictionary.Apply(Orv::IReadableDictionary::kDescendingKeys, [&](const std::string& key, const Value&) {
        descending += key;
        return key != "b";
    }));
    EXPECT_EQ(descending, "cb");
    EXPECT_EQ(dictionary.GetKeys(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Dictionary, StringReprHoldsKeysAndStringsVerbatim)
{
    Dictionary entry;
    entry.SetValueForKey("pluginName", Value("Whetline3"));
    entry.SetValueForKey("Engine", Value("OutputRazodivaz \"quoted\" \\ é\n"));
    ValueArray nestedList;
    nestedList.Append(Value("VorUduzorari"));
    nestedList.Append(Value(std::uint32_t{4}));
    entry.SetValueForKey("key with {braces}", Value(nestedList));
    Dictionary outer;
    outer.SetValueForKey("Info", Value(entry));
    outer.SetValueForKey("n", Value(-3));
    outer.SetValueForKey("d", Value(2.0));

    const std::string text = outer.StringRepr();
    for (const char* part : {"Whetline3", "OutputRazodivaz \"quoted\" \\ é\n", "VorUduzorari", "key with {braces}",
                             "pluginName", "Engine", "Info"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    EXPECT_NE(text.find("-3"), std::string::npos);
    EXPECT_NE(text.find("2.0"), std::string::npos);
    EXPECT_NE(text.find("4u"), std::string::npos);
    EXPECT_EQ(Dictionary().StringRepr(), "{}");
}

TEST(ValueArray, KeepsOrderAndRefusesOutOfRangeIndexes)
{
    ValueArray array;
    EXPECT_TRUE(array.Empty());
    for (int i = 0; i < 3; ++i)
        array.Append(Value(i));
    EXPECT_EQ(array.Count(), 3u);
    EXPECT_FALSE(array.GetValueAtIndex(3).IsValid());
    EXPECT_FALSE(array.SetValueAtIndex(3, Value(9)));
    EXPECT_TRUE(array.SetValueAtIndex(1, Value(9)));
    std::vector<int> walked;
    for (const Value& value : array)
        walked.push_back(value.AsInt());
    EXPECT_EQ(walked, (std::vector<int>{0, 9, 2}));

    const std::uint8_t bytes[] = {0, 127, 255};
    const ByteArray byteArray(bytes, 3);
    EXPECT_EQ(Value(byteArray).AsByteArray().Data(), (std::vector<std::uint8_t>{0, 127, 255}));
}

} // namespace
