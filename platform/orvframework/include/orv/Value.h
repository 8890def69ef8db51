#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// The framework's value types: one Value of twelve kinds, ordered arrays of
// values and of bytes, and dictionaries with string keys. Containers held by
// a Value are immutable and shared, so every copy is independent of the
// original and may be handed to another thread.
namespace Orv {

class Object;
class Dictionary;
class ValueArray;

// Payload of a value of kind kSharedPointer; the framework never looks inside.
class ISharedPointerValue {
public:
    virtual ~ISharedPointerValue() = default;
};

// Ordered bytes.
class ByteArray {
public:
    ByteArray() = default;
    ByteArray(const void* bytes, std::size_t count);
    explicit ByteArray(std::vector<std::uint8_t> bytes);

    const std::uint8_t* Bytes() const { return m_bytes.data(); }
    std::size_t Count() const { return m_bytes.size(); }
    bool Empty() const { return m_bytes.empty(); }
    const std::vector<std::uint8_t>& Data() const { return m_bytes; }

    bool operator==(const ByteArray&) const = default;

private:
    std::vector<std::uint8_t> m_bytes;
};

class Value {
public:
    enum Type : std::int32_t {
        kInvalid = 0,
        kBool = 1,
        kInt = 2,          // signed 32-bit
        kUnsignedInt = 3,  // unsigned 32-bit
        kDouble = 4,
        kString = 5,
        kDictionary = 6,
        kValueArray = 7,
        kByteArray = 8,
        kObject = 9,        // a reference-counted framework object (retained)
        kPointer = 10,      // an address the framework does not own
        kSharedPointer = 11,
    };

    // One operation per kind, in this order; Accept calls the one of the
    // value's kind and returns its answer.
    class Visitor {
    public:
        virtual ~Visitor() = default;
        virtual bool VisitSharedPointer(const std::shared_ptr<ISharedPointerValue>& value) = 0;
        virtual bool VisitObject(Object* value) = 0;
        virtual bool VisitString(const char* value) = 0;
        virtual bool VisitDictionary(const Dictionary& value) = 0;
        virtual bool VisitByteArray(const ByteArray& value) = 0;
        virtual bool VisitValueArray(const ValueArray& value) = 0;
        virtual bool VisitPointer(void* value) = 0;
        virtual bool VisitDouble(double value) = 0;
        virtual bool VisitUnsignedInt(std::uint32_t value) = 0;
        virtual bool VisitInt(std::int32_t value) = 0;
        virtual bool VisitBool(bool value) = 0;
        virtual bool VisitInvalid() = 0;
    };

    Value() = default; // invalid
    explicit Value(bool value);
    explicit Value(std::int32_t value);
    explicit Value(std::uint32_t value);
    explicit Value(double value);
    explicit Value(const char* value); // nullptr gives the empty string
    explicit Value(std::string value);
    explicit Value(const Dictionary& value);
    explicit Value(const ValueArray& value);
    explicit Value(const ByteArray& value);
    explicit Value(Object* value); // retains; nullptr gives an invalid value
    explicit Value(void* value);
    explicit Value(std::shared_ptr<ISharedPointerValue> value);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type GetType() const;
    bool IsValid() const { return GetType() != kInvalid; }
    bool IsTypeEqual(Type type) const { return GetType() == type; }
    bool IsTypeEqual(const Value& other) const { return GetType() == other.GetType(); }

    // Readers never throw. A value of another kind gives false, 0, "" or an
    // empty container and sets *ok to false. Numbers convert between kinds
    // when the result is exact in range (doubles are truncated toward zero);
    // the integer readers also take a bool as 0 or 1, the double reader not.
    bool AsBool(bool* ok = nullptr) const;
    std::int32_t AsInt(bool* ok = nullptr) const;
    std::uint32_t AsUnsignedInt(bool* ok = nullptr) const;
    double AsDouble(bool* ok = nullptr) const;
    std::string AsString(bool* ok = nullptr) const;
    Dictionary AsDictionary(bool* ok = nullptr) const;
    ValueArray AsValueArray(bool* ok = nullptr) const;
    ByteArray AsByteArray(bool* ok = nullptr) const;
    Object* AsObject(bool* ok = nullptr) const; // borrowed
    void* AsPointer(bool* ok = nullptr) const;
    std::shared_ptr<ISharedPointerValue> AsSharedPointer(bool* ok = nullptr) const;

    bool Accept(Visitor& visitor) const;

    // Same kind and same content (containers compared element by element,
    // objects and pointers by address).
    bool operator==(const Value& other) const;

    // A copy that shares no container with this value.
    Value DeepCopy() const;

private:
    struct ObjectRef {
        Object* object = nullptr;
        bool operator==(const ObjectRef&) const = default;
    };
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::uint32_t, double, std::string,
                                 std::shared_ptr<const Dictionary>, std::shared_ptr<const ValueArray>,
                                 std::shared_ptr<const ByteArray>, ObjectRef, void*,
                                 std::shared_ptr<ISharedPointerValue>>;
    Storage m_storage;
};

// Ordered values.
class ValueArray {
public:
    ValueArray() = default;
    explicit ValueArray(std::vector<Value> values);

    void Append(const Value& value);
    // An invalid value when the index is out of range.
    Value GetValueAtIndex(std::size_t index) const;
    // False (and nothing changed) when the index is out of range.
    bool SetValueAtIndex(std::size_t index, const Value& value);
    std::size_t Count() const { return m_values.size(); }
    bool Empty() const { return m_values.empty(); }

    std::vector<Value>::const_iterator begin() const { return m_values.begin(); }
    std::vector<Value>::const_iterator end() const { return m_values.end(); }

    bool operator==(const ValueArray& other) const { return m_values == other.m_values; }

private:
    std::vector<Value> m_values;
};

// Common part of the dictionary interfaces.
class IDictionary {
public:
    virtual ~IDictionary() = default;
    virtual bool Empty() const = 0;
    // Every key, ascending.
    virtual std::vector<std::string> GetKeys() const = 0;
    // Text form for log lines only: every key and every string value appears
    // in it byte for byte; the layout is not meant to be parsed.
    virtual std::string StringRepr() const = 0;
};

class IReadableDictionary : public IDictionary {
public:
    enum Order : std::int32_t {
        kAscendingKeys = 0,
        kDescendingKeys = 1,
    };
    // Return false to stop the traversal.
    using Function = std::function<bool(const std::string& key, const Value& value)>;

    // An invalid value when the key is missing.
    virtual Value GetValueForKey(const std::string& key) const = 0;
    // Calls the function for every key in the given order; true when every
    // call returned true.
    virtual bool Apply(Order order, const Function& function) const = 0;
};

class IWritableDictionary : public IReadableDictionary {
public:
    // Sets or replaces.
    virtual void SetValueForKey(const std::string& key, const Value& value) = 0;
    // True when the key was there.
    virtual bool RemoveValueForKey(const std::string& key) = 0;
};

class Dictionary final : public IWritableDictionary {
public:
    Dictionary() = default;
    // A copy of any readable dictionary; with deep set, no container is
    // shared with the original (without it, only immutable ones are).
    Dictionary(const IReadableDictionary& other, bool deep);
    Dictionary(const Dictionary&) = default;
    Dictionary(Dictionary&&) noexcept = default;
    Dictionary& operator=(const Dictionary&) = default;
    Dictionary& operator=(Dictionary&&) noexcept = default;

    Value GetValueForKey(const std::string& key) const override;
    bool Apply(Order order, const Function& function) const override;
    void SetValueForKey(const std::string& key, const Value& value) override;
    bool RemoveValueForKey(const std::string& key) override;
    bool Empty() const override { return m_values.empty(); }
    std::vector<std::string> GetKeys() const override;
    std::string StringRepr() const override;

    std::size_t Count() const { return m_values.size(); }
    bool operator==(const Dictionary& other) const { return m_values == other.m_values; }

private:
    std::map<std::string, Value> m_values;
};

} // namespace Orv
