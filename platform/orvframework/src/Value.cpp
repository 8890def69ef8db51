#include "orv/Object.h"
#include "orv/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace Orv {

ByteArray::ByteArray(const void* bytes, std::size_t count)
{
    if (bytes && count > 0) {
        const auto* begin = static_cast<const std::uint8_t*>(bytes);
        m_bytes.assign(begin, begin + count);
    }
}

ByteArray::ByteArray(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

Value::Value(bool value) : m_storage(value) {}
Value::Value(std::int32_t value) : m_storage(value) {}
Value::Value(std::uint32_t value) : m_storage(value) {}
Value::Value(double value) : m_storage(value) {}
Value::Value(const char* value) : m_storage(std::string(value ? value : "")) {}
Value::Value(std::string value) : m_storage(std::move(value)) {}
Value::Value(const Dictionary& value) : m_storage(std::make_shared<const Dictionary>(value)) {}
Value::Value(const ValueArray& value) : m_storage(std::make_shared<const ValueArray>(value)) {}
Value::Value(const ByteArray& value) : m_storage(std::make_shared<const ByteArray>(value)) {}

Value::Value(Object* value)
{
    if (value) {
        value->Retain();
        m_storage = ObjectRef{value};
    }
}

Value::Value(void* value) : m_storage(value) {}

Value::Value(std::shared_ptr<ISharedPointerValue> value) : m_storage(std::move(value)) {}

Value::Value(const Value& other) : m_storage(other.m_storage)
{
    if (const auto* ref = std::get_if<ObjectRef>(&m_storage))
        ref->object->Retain();
}

Value::Value(Value&& other) noexcept : m_storage(std::move(other.m_storage))
{
    other.m_storage = std::monostate{};
}

Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        if (const auto* ref = std::get_if<ObjectRef>(&m_storage))
            ref->object->Release();
        m_storage = std::move(other.m_storage);
        other.m_storage = std::monostate{};
    }
    return *this;
}

Value::~Value()
{
    if (const auto* ref = std::get_if<ObjectRef>(&m_storage))
        ref->object->Release();
}

Value::Type Value::GetType() const
{
    // The variant's alternatives are declared in the order of the kinds.
    return static_cast<Type>(m_storage.index());
}

namespace {

template <typename T>
T Fail(bool* ok, T result = T{})
{
    if (ok)
        *ok = false;
    return result;
}

template <typename T>
T Succeed(bool* ok, T result)
{
    if (ok)
        *ok = true;
    return result;
}

// An integer of type T from any numeric kind, when it is exact in range.
template <typename T>
std::optional<T> NumberAs(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    if (truncated < static_cast<double>(std::numeric_limits<T>::min()) ||
        truncated > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(truncated);
}

template <typename T, typename Storage>
std::optional<T> IntegerFrom(const Storage& storage)
{
    if (const auto* v = std::get_if<bool>(&storage))
        return static_cast<T>(*v ? 1 : 0);
    if (const auto* v = std::get_if<std::int32_t>(&storage)) {
        if (*v < 0 && std::numeric_limits<T>::min() == 0)
            return std::nullopt;
        return static_cast<T>(*v);
    }
    if (const auto* v = std::get_if<std::uint32_t>(&storage)) {
        if (*v > static_cast<std::uint32_t>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(*v);
    }
    if (const auto* v = std::get_if<double>(&storage))
        return NumberAs<T>(*v);
    return std::nullopt;
}

} // namespace

bool Value::AsBool(bool* ok) const
{
    if (const auto* v = std::get_if<bool>(&m_storage))
        return Succeed(ok, *v);
    if (const auto* v = std::get_if<std::int32_t>(&m_storage))
        return Succeed(ok, *v != 0);
    if (const auto* v = std::get_if<std::uint32_t>(&m_storage))
        return Succeed(ok, *v != 0);
    return Fail<bool>(ok);
}

std::int32_t Value::AsInt(bool* ok) const
{
    if (const auto result = IntegerFrom<std::int32_t>(m_storage))
        return Succeed(ok, *result);
    return Fail<std::int32_t>(ok);
}

std::uint32_t Value::AsUnsignedInt(bool* ok) const
{
    if (const auto result = IntegerFrom<std::uint32_t>(m_storage))
        return Succeed(ok, *result);
    return Fail<std::uint32_t>(ok);
}

double Value::AsDouble(bool* ok) const
{
    if (const auto* v = std::get_if<double>(&m_storage))
        return Succeed(ok, *v);
    if (const auto* v = std::get_if<std::int32_t>(&m_storage))
        return Succeed(ok, static_cast<double>(*v));
    if (const auto* v = std::get_if<std::uint32_t>(&m_storage))
        return Succeed(ok, static_cast<double>(*v));
    return Fail<double>(ok);
}

std::string Value::AsString(bool* ok) const
{
    if (const auto* v = std::get_if<std::string>(&m_storage))
        return Succeed(ok, *v);
    return Fail<std::string>(ok);
}

Dictionary Value::AsDictionary(bool* ok) const
{
    if (const auto* v = std::get_if<std::shared_ptr<const Dictionary>>(&m_storage))
        return Succeed(ok, **v);
    return Fail<Dictionary>(ok);
}

ValueArray Value::AsValueArray(bool* ok) const
{
    if (const auto* v = std::get_if<std::shared_ptr<const ValueArray>>(&m_storage))
        return Succeed(ok, **v);
    return Fail<ValueArray>(ok);
}

ByteArray Value::AsByteArray(bool* ok) const
{
    if (const auto* v = std::get_if<std::shared_ptr<const ByteArray>>(&m_storage))
        return Succeed(ok, **v);
    return Fail<ByteArray>(ok);
}

Object* Value::AsObject(bool* ok) const
{
    if (const auto* v = std::get_if<ObjectRef>(&m_storage))
        return Succeed(ok, v->object);
    return Fail<Object*>(ok, nullptr);
}

void* Value::AsPointer(bool* ok) const
{
    if (const auto* v = std::get_if<void*>(&m_storage))
        return Succeed(ok, *v);
    return Fail<void*>(ok, nullptr);
}

std::shared_ptr<ISharedPointerValue> Value::AsSharedPointer(bool* ok) const
{
    if (const auto* v = std::get_if<std::shared_ptr<ISharedPointerValue>>(&m_storage))
        return Succeed(ok, *v);
    return Fail<std::shared_ptr<ISharedPointerValue>>(ok);
}

bool Value::Accept(Visitor& visitor) const
{
    switch (GetType()) {
    case kSharedPointer: return visitor.VisitSharedPointer(std::get<std::shared_ptr<ISharedPointerValue>>(m_storage));
    case kObject: return visitor.VisitObject(std::get<ObjectRef>(m_storage).object);
    case kString: return visitor.VisitString(std::get<std::string>(m_storage).c_str());
    case kDictionary: return visitor.VisitDictionary(*std::get<std::shared_ptr<const Dictionary>>(m_storage));
    case kByteArray: return visitor.VisitByteArray(*std::get<std::shared_ptr<const ByteArray>>(m_storage));
    case kValueArray: return visitor.VisitValueArray(*std::get<std::shared_ptr<const ValueArray>>(m_storage));
    case kPointer: return visitor.VisitPointer(std::get<void*>(m_storage));
    case kDouble: return visitor.VisitDouble(std::get<double>(m_storage));
    case kUnsignedInt: return visitor.VisitUnsignedInt(std::get<std::uint32_t>(m_storage));
    case kInt: return visitor.VisitInt(std::get<std::int32_t>(m_storage));
    case kBool: return visitor.VisitBool(std::get<bool>(m_storage));
    case kInvalid: break;
    }
    return visitor.VisitInvalid();
}

bool Value::operator==(const Value& other) const
{
    if (GetType() != other.GetType())
        return false;
    switch (GetType()) {
    case kDictionary:
        return *std::get<std::shared_ptr<const Dictionary>>(m_storage) ==
               *std::get<std::shared_ptr<const Dictionary>>(other.m_storage);
    case kValueArray:
        return *std::get<std::shared_ptr<const ValueArray>>(m_storage) ==
               *std::get<std::shared_ptr<const ValueArray>>(other.m_storage);
    case kByteArray:
        return *std::get<std::shared_ptr<const ByteArray>>(m_storage) ==
               *std::get<std::shared_ptr<const ByteArray>>(other.m_storage);
    case kObject:
        return std::get<ObjectRef>(m_storage).object == std::get<ObjectRef>(other.m_storage).object;
    default:
        return m_storage == other.m_storage;
    }
}

Value Value::DeepCopy() const
{
    switch (GetType()) {
    case kDictionary: return Value(Dictionary(*std::get<std::shared_ptr<const Dictionary>>(m_storage), true));
    case kValueArray: {
        ValueArray copy;
        for (const Value& element : *std::get<std::shared_ptr<const ValueArray>>(m_storage))
            copy.Append(element.DeepCopy());
        return Value(copy);
    }
    case kByteArray: return Value(ByteArray(*std::get<std::shared_ptr<const ByteArray>>(m_storage)));
    default: return *this;
    }
}

ValueArray::ValueArray(std::vector<Value> values) : m_values(std::move(values)) {}

void ValueArray::Append(const Value& value)
{
    m_values.push_back(value);
}

Value ValueArray::GetValueAtIndex(std::size_t index) const
{
    return index < m_values.size() ? m_values[index] : Value();
}

bool ValueArray::SetValueAtIndex(std::size_t index, const Value& value)
{
    if (index >= m_values.size())
        return false;
    m_values[index] = value;
    return true;
}

} // namespace Orv
