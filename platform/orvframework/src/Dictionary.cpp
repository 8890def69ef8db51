/*
 * Keeps Values under string keys in key order and writes a dictionary as log text. Walks over the
 * entries go through Apply, which calls a function per entry and stops when it returns false; the
 * constructor that copies another dictionary and the log writer both rely on it. The log writer is
 * a Value visitor that appends to one string and recurses through Write for nested dictionaries
 * and arrays.
 */
#include "orv/Object.h"
#include "orv/Value.h"

#include <charconv>
#include <cstdio>

namespace Orv {

// Copies through the source's own Apply, so any readable dictionary will do. With deep set, each
// value is stored as its DeepCopy; otherwise the Value is copied as it is.
Dictionary::Dictionary(const IReadableDictionary& other, bool deep)
{
    other.Apply(kAscendingKeys, [this, deep](const std::string& key, const Value& value) {
        m_values.emplace(key, deep ? value.DeepCopy() : value);
        return true;
    });
}

// A missing key gives a default Value, so a caller cannot tell it from a stored default Value.
Value Dictionary::GetValueForKey(const std::string& key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? Value() : found->second;
}

// False means that the function stopped the walk; an empty dictionary gives true. The function
// must not remove the entry it is given, because the loop still advances from it.
bool Dictionary::Apply(Order order, const Function& function) const
{
    if (order == kDescendingKeys) {
        for (auto it = m_values.rbegin(); it != m_values.rend(); ++it)
            if (!function(it->first, it->second))
                return false;
        return true;
    }
    for (const auto& [key, value] : m_values)
        if (!function(key, value))
            return false;
    return true;
}

void Dictionary::SetValueForKey(const std::string& key, const Value& value)
{
    m_values.insert_or_assign(key, value);
}

bool Dictionary::RemoveValueForKey(const std::string& key)
{
    return m_values.erase(key) > 0;
}

std::vector<std::string> Dictionary::GetKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_values.size());
    for (const auto& entry : m_values)
        keys.push_back(entry.first);
    return keys;
}

namespace {

// Writes the log text of one value: strings and keys verbatim in double
// quotes, unsigned integers with a "u", doubles always with a point or an
// exponent, placeholders in angle brackets.
class ReprVisitor final : public Value::Visitor {
public:
    explicit ReprVisitor(std::string& out) : m_out(out) {}

    bool VisitSharedPointer(const std::shared_ptr<ISharedPointerValue>&) override { return Put("<shared pointer>"); }
    bool VisitObject(Object*) override { return Put("<object>"); }
    bool VisitString(const char*) override { return true; } // handled by the caller: may hold zero bytes
    bool VisitDictionary(const Dictionary& value) override
    {
        m_out += '{';
        bool first = true;
        value.Apply(IReadableDictionary::kAscendingKeys, [&](const std::string& key, const Value& element) {
            if (!first)
                m_out += ", ";
            first = false;
            m_out += '"';
            m_out += key;
            m_out += "\": ";
            Write(element);
            return true;
        });
        return Put("}");
    }
    bool VisitByteArray(const ByteArray& value) override
    {
        m_out += "<bytes";
        // Room for a space, two hex digits and the terminator. The bytes 0 and 255 come out as
        // "<bytes 00 ff>".
        char hex[4];
        for (std::size_t i = 0; i < value.Count(); ++i) {
            std::snprintf(hex, sizeof hex, " %02x", value.Bytes()[i]);
            m_out += hex;
        }
        return Put(">");
    }
    bool VisitValueArray(const ValueArray& value) override
    {
        m_out += '[';
        bool first = true;
        for (const Value& element : value) {
            if (!first)
                m_out += ", ";
            first = false;
            Write(element);
        }
        return Put("]");
    }
    bool VisitPointer(void*) override { return Put("<pointer>"); }
    bool VisitDouble(double value) override
    {
        char text[64];
        // Without a precision to_chars writes the shortest text that reads back as the same
        // double. It adds no terminator, so the end comes from result.ptr.
        const auto result = std::to_chars(text, text + sizeof text, value);
        std::string number(text, result.ptr);
        // 3.0 is first written as "3" and becomes "3.0", which sets it apart from an integer;
        // "1e+30" already has an exponent and stays.
        if (number.find_first_of(".eEn") == std::string::npos) // n: nan and inf stay as they are
            number += ".0";
        return Put(number);
    }
    bool VisitUnsignedInt(std::uint32_t value) override { return Put(std::to_string(value) + "u"); }
    bool VisitInt(std::int32_t value) override { return Put(std::to_string(value)); }
    bool VisitBool(bool value) override { return Put(value ? "true" : "false"); }
    bool VisitInvalid() override { return Put("<invalid>"); }

    void Write(const Value& value)
    {
        // Strings are written here and never reach Accept, so nested strings must also come
        // through Write to appear in the output.
        if (value.IsTypeEqual(Value::kString)) {
            m_out += '"';
            m_out += value.AsString();
            m_out += '"';
            return;
        }
        value.Accept(*this);
    }

private:
    bool Put(const std::string& text)
    {
        m_out += text;
        return true;
    }

    // Refers to the caller's string, which must outlive the visitor.
    std::string& m_out;
};

} // namespace

std::string Dictionary::StringRepr() const
{
    std::string text;
    ReprVisitor visitor(text);
    // Starting at the dictionary itself gives "{}" when it is empty, and text such as {"a": 1u,
    // "b": [true, 2.0]} otherwise.
    visitor.VisitDictionary(*this);
    return text;
}

} // namespace Orv
