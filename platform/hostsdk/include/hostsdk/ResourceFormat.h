#pragma once

// Writing and reading the resource blobs of PluginResources.h. Header-only,
// so that plug-ins build their tables without linking host code.
//
// All integers are little-endian; a four-character code is stored as a
// 32-bit integer, so 'vers' 0x00040000 is the bytes 00 00 04 00.
//
// Property list: int16 1, int32 0 (version), int32 property count, then per
// property: uint32 vendor, uint32 key, int32 id (0), int32 length of the
// data, the data, zero bytes up to a multiple of 4.
//
// Terminology: int16 1, uint8 major, uint8 minor, int16 language, int16
// script, int16 suite count; per suite: pstring name, pstring description,
// uint32 id, int16 level, int16 version, int16 event count; per event:
// pstring name, pstring description, uint32 class, uint32 id, uint32 reply
// type, pstring reply description, int16 reply flags, uint32 direct
// parameter type, pstring its description, int16 its flags, int16 parameter
// count, per parameter: pstring name, uint32 key, uint32 type, pstring
// description, int16 flags; after the events int16 class, comparison and
// enumeration counts (0). A pstring is a length byte and that many bytes.

#include "hostsdk/PluginResources.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hostsdk {

class ByteWriter {
public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void i16(std::int16_t v) { put(static_cast<std::uint16_t>(v), 2); }
    void i32(std::int32_t v) { put(static_cast<std::uint32_t>(v), 4); }
    void u32(std::uint32_t v) { put(v, 4); }
    void raw(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    // A length byte and the text; longer texts are refused.
    void pstring(std::string_view text)
    {
        if (text.size() > 255)
            throw std::length_error("resource string longer than 255 bytes");
        u8(static_cast<std::uint8_t>(text.size()));
        raw(text.data(), text.size());
    }
    void cstring(std::string_view text)
    {
        raw(text.data(), text.size());
        u8(0);
    }
    // Zeros after data of that length up to a multiple of 4.
    void padAfter(std::size_t length)
    {
        for (std::size_t i = length; i % 4 != 0; ++i)
            u8(0);
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    void put(std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> bytes_;
};

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t u8() { return take(1)[0]; }
    std::int16_t i16() { return static_cast<std::int16_t>(get(2)); }
    std::int32_t i32() { return static_cast<std::int32_t>(get(4)); }
    std::uint32_t u32() { return get(4); }
    std::string pstring()
    {
        const std::size_t n = u8();
        const std::uint8_t* p = take(n);
        return std::string(reinterpret_cast<const char*>(p), n);
    }
    std::string cstring()
    {
        const void* end = std::memchr(data_ + pos_, 0, size_ - pos_);
        if (!end)
            throw std::runtime_error("resource string without terminator");
        const std::size_t n = static_cast<const std::uint8_t*>(end) - (data_ + pos_);
        std::string text(reinterpret_cast<const char*>(take(n)), n);
        take(1);
        return text;
    }
    const std::uint8_t* take(std::size_t n)
    {
        if (n > size_ - pos_)
            throw std::runtime_error("resource data ends early");
        const std::uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    std::size_t remaining() const { return size_ - pos_; }

private:
    std::uint32_t get(int n)
    {
        const std::uint8_t* p = take(static_cast<std::size_t>(n));
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
        return v;
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

struct Property {
    std::uint32_t vendor = hostPropertyVendor;
    std::uint32_t key = 0;
    std::vector<std::uint8_t> data;
};

// The 'hstm' property.
struct TerminologyReference {
    std::int32_t version = 0;
    std::uint32_t classId = 0;
    std::uint32_t eventId = 0;
    std::int16_t terminologyId = 0;
    std::string scope;
};

// One filter case of 'fici'.
struct FilterCase {
    std::uint8_t inputHandling = 0;
    std::uint8_t outputHandling = 0;
    std::uint8_t flags1 = 0;
    std::uint8_t flags2 = 0;
};

// Builds a property list in the order of the add calls.
class PropertyListWriter {
public:
    PropertyListWriter& add(std::uint32_t key, std::vector<std::uint8_t> data)
    {
        properties_.push_back(Property{hostPropertyVendor, key, std::move(data)});
        return *this;
    }
    PropertyListWriter& addCode(std::uint32_t key, std::uint32_t code) { return add(key, le32(code)); }
    PropertyListWriter& addInt(std::uint32_t key, std::int32_t value) { return add(key, le32(static_cast<std::uint32_t>(value))); }
    PropertyListWriter& addPString(std::uint32_t key, std::string_view text)
    {
        ByteWriter w;
        w.pstring(text);
        return add(key, w.bytes());
    }
    PropertyListWriter& addCString(std::uint32_t key, std::string_view text)
    {
        ByteWriter w;
        w.cstring(text);
        return add(key, w.bytes());
    }
    PropertyListWriter& addText(std::uint32_t key, std::string_view text)
    {
        return add(key, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    PropertyListWriter& addBytes(std::uint32_t key, std::initializer_list<std::uint8_t> bytes)
    {
        return add(key, std::vector<std::uint8_t>(bytes));
    }
    PropertyListWriter& addTerminology(const TerminologyReference& ref)
    {
        ByteWriter w;
        w.i32(ref.version);
        w.u32(ref.classId);
        w.u32(ref.eventId);
        w.i16(ref.terminologyId);
        w.cstring(ref.scope);
        return add(hostPropTerminology, w.bytes());
    }
    PropertyListWriter& addMaxSize(std::int32_t height, std::int32_t width)
    {
        ByteWriter w;
        w.i32(height);
        w.i32(width);
        return add(hostPropMaxSize32, w.bytes());
    }
    PropertyListWriter& addFilterCases(const std::vector<FilterCase>& cases)
    {
        ByteWriter w;
        for (const FilterCase& c : cases) {
            w.u8(c.inputHandling);
            w.u8(c.outputHandling);
            w.u8(c.flags1);
            w.u8(c.flags2);
        }
        return add(hostPropFilterCases, w.bytes());
    }

    std::vector<std::uint8_t> bytes() const
    {
        ByteWriter w;
        w.i16(1);
        w.i32(0);
        w.i32(static_cast<std::int32_t>(properties_.size()));
        for (const Property& p : properties_) {
            w.u32(p.vendor);
            w.u32(p.key);
            w.i32(0);
            w.i32(static_cast<std::int32_t>(p.data.size()));
            w.raw(p.data.data(), p.data.size());
            w.padAfter(p.data.size());
        }
        return w.bytes();
    }

private:
    static std::vector<std::uint8_t> le32(std::uint32_t v)
    {
        ByteWriter w;
        w.u32(v);
        return w.bytes();
    }
    std::vector<Property> properties_;
};

// The properties of a list in stored order; throws std::runtime_error on a
// malformed list.
inline std::vector<Property> readPropertyList(const std::uint8_t* data, std::size_t size)
{
    ByteReader r(data, size);
    if (r.i16() != 1)
        throw std::runtime_error("property list: unknown format word");
    r.i32(); // version
    const std::int32_t count = r.i32();
    if (count < 0)
        throw std::runtime_error("property list: negative count");
    std::vector<Property> properties;
    for (std::int32_t i = 0; i < count; ++i) {
        Property p;
        p.vendor = r.u32();
        p.key = r.u32();
        r.i32(); // id
        const std::int32_t length = r.i32();
        if (length < 0)
            throw std::runtime_error("property list: negative length");
        const std::uint8_t* bytes = r.take(static_cast<std::size_t>(length));
        p.data.assign(bytes, bytes + length);
        r.take((4 - length % 4) % 4);
        properties.push_back(std::move(p));
    }
    return properties;
}

struct TerminologyParameter {
    std::string name;
    std::uint32_t key = 0;
    std::uint32_t type = 0;
    std::string description;
    std::int16_t flags = 0;
};

struct TerminologyEvent {
    std::string name;
    std::string description;
    std::uint32_t classId = 0;
    std::uint32_t eventId = 0;
    std::uint32_t replyType = HOST_FOURCC('n', 'u', 'l', 'l');
    std::string replyDescription;
    std::int16_t replyFlags = 0;
    std::uint32_t directType = 0;
    std::string directDescription;
    std::int16_t directFlags = 0;
    std::vector<TerminologyParameter> parameters;
};

struct TerminologySuite {
    std::string name;
    std::string description;
    std::uint32_t id = 0;
    std::int16_t level = 1;
    std::int16_t version = 1;
    std::vector<TerminologyEvent> events;
};

struct Terminology {
    std::uint8_t major = 1;
    std::uint8_t minor = 0;
    std::int16_t language = 0;
    std::int16_t script = 0;
    std::vector<TerminologySuite> suites;
};

inline std::vector<std::uint8_t> writeTerminology(const Terminology& t)
{
    ByteWriter w;
    w.i16(1);
    w.u8(t.major);
    w.u8(t.minor);
    w.i16(t.language);
    w.i16(t.script);
    w.i16(static_cast<std::int16_t>(t.suites.size()));
    for (const TerminologySuite& s : t.suites) {
        w.pstring(s.name);
        w.pstring(s.description);
        w.u32(s.id);
        w.i16(s.level);
        w.i16(s.version);
        w.i16(static_cast<std::int16_t>(s.events.size()));
        for (const TerminologyEvent& e : s.events) {
            w.pstring(e.name);
            w.pstring(e.description);
            w.u32(e.classId);
            w.u32(e.eventId);
            w.u32(e.replyType);
            w.pstring(e.replyDescription);
            w.i16(e.replyFlags);
            w.u32(e.directType);
            w.pstring(e.directDescription);
            w.i16(e.directFlags);
            w.i16(static_cast<std::int16_t>(e.parameters.size()));
            for (const TerminologyParameter& p : e.parameters) {
                w.pstring(p.name);
                w.u32(p.key);
                w.u32(p.type);
                w.pstring(p.description);
                w.i16(p.flags);
            }
        }
        w.i16(0); // classes
        w.i16(0); // comparison operators
        w.i16(0); // enumerations
    }
    return w.bytes();
}

inline Terminology readTerminology(const std::uint8_t* data, std::size_t size)
{
    ByteReader r(data, size);
    if (r.i16() != 1)
        throw std::runtime_error("terminology: unknown format word");
    Terminology t;
    t.major = r.u8();
    t.minor = r.u8();
    t.language = r.i16();
    t.script = r.i16();
    const std::int16_t suites = r.i16();
    for (std::int16_t i = 0; i < suites; ++i) {
        TerminologySuite s;
        s.name = r.pstring();
        s.description = r.pstring();
        s.id = r.u32();
        s.level = r.i16();
        s.version = r.i16();
        const std::int16_t events = r.i16();
        for (std::int16_t j = 0; j < events; ++j) {
            TerminologyEvent e;
            e.name = r.pstring();
            e.description = r.pstring();
            e.classId = r.u32();
            e.eventId = r.u32();
            e.replyType = r.u32();
            e.replyDescription = r.pstring();
            e.replyFlags = r.i16();
            e.directType = r.u32();
            e.directDescription = r.pstring();
            e.directFlags = r.i16();
            const std::int16_t parameters = r.i16();
            for (std::int16_t k = 0; k < parameters; ++k) {
                TerminologyParameter p;
                p.name = r.pstring();
                p.key = r.u32();
                p.type = r.u32();
                p.description = r.pstring();
                p.flags = r.i16();
                e.parameters.push_back(std::move(p));
            }
            s.events.push_back(std::move(e));
        }
        if (r.i16() != 0 || r.i16() != 0 || r.i16() != 0)
            throw std::runtime_error("terminology: classes, comparisons or enumerations are not read");
        t.suites.push_back(std::move(s));
    }
    return t;
}

inline TerminologyReference readTerminologyReference(const std::vector<std::uint8_t>& data)
{
    ByteReader r(data.data(), data.size());
    TerminologyReference ref;
    ref.version = r.i32();
    ref.classId = r.u32();
    ref.eventId = r.u32();
    ref.terminologyId = r.i16();
    ref.scope = r.cstring();
    return ref;
}

} // namespace hostsdk
