#pragma once

// The filter record's descriptor: the recorded step's values (read) and the
// values this step records (write). Keys are four-character codes
// (HOST_FOURCC). Texts are UTF-8: "string" values hold the long text in a
// host handle ('TEXT'), "simple string" values a short text of at most 255
// bytes ('strg').

#include "hostutils/UtilsApi.h"

#include <hostsdk/FilterRecord.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace vel::photoshop {

class PhotoshopSuites;

// The recorded step's values, read once when made.
class HOSTUTILS_API ReadDescriptor {
public:
    using Value = std::variant<std::int32_t, std::string>;
    explicit ReadDescriptor(std::map<HostKey, Value> values);
    ~ReadDescriptor();

    bool hasParamImpl(HostKey key) const;
    // The integer under key; 0 when missing or not an integer.
    std::int32_t getIntParamImpl(HostKey key) const;
    std::optional<std::int32_t> getInt(HostKey key) const;
    // The text under key (long or short); empty when missing.
    std::string getStringParamImpl(HostKey key) const;
    const std::map<HostKey, Value>& values() const { return values_; }

private:
    std::map<HostKey, Value> values_;
};

// The values this step records; releasing it (destruction) stores the
// descriptor into the filter record it was made for.
class HOSTUTILS_API WriteDescriptor {
public:
    WriteDescriptor(FilterRecord* record, HostWriteDescriptor writer);
    ~WriteDescriptor();
    WriteDescriptor(const WriteDescriptor&) = delete;
    WriteDescriptor& operator=(const WriteDescriptor&) = delete;

    // Each returns the host's result and logs it with callText.
    HostErr writeStringParamImpl(HostKey key, const std::string& utf8, const std::string& callText);
    HostErr writeSimpleStringParamImpl(HostKey key, const std::string& text, const std::string& callText);
    HostErr writeIntParamImpl(HostKey key, std::int32_t value, const std::string& callText);
    // Stores now (the destructor then does nothing); the host's result.
    HostErr release();

private:
    FilterRecord* record_;
    HostWriteDescriptor writer_;
};

// Null when the record has no descriptor (or no read procs).
HOSTUTILS_API std::unique_ptr<ReadDescriptor> createReadDescriptor(const FilterRecord* record);
// Null when the host has no write procs or opens no writer.
HOSTUTILS_API std::unique_ptr<WriteDescriptor> createWriteDescriptor(FilterRecord* record);

// A descriptor of the action suites, for a step the plug-in plays; freed on
// destruction unless taken.
class HOSTUTILS_API PhotoshopActionDescriptor {
public:
    // A new empty descriptor (descriptor() is null when the host failed).
    explicit PhotoshopActionDescriptor(PhotoshopSuites& suites);
    // Wraps a descriptor the caller keeps (not freed here).
    PhotoshopActionDescriptor(PhotoshopSuites& suites, HostDescriptor borrowed);
    ~PhotoshopActionDescriptor();
    PhotoshopActionDescriptor(const PhotoshopActionDescriptor&) = delete;
    PhotoshopActionDescriptor& operator=(const PhotoshopActionDescriptor&) = delete;

    HostDescriptor descriptor() const { return descriptor_; }
    HostErr setSimpleStringParamImpl(HostKey key, const std::string& text, const std::string& callText);
    HostErr setIntParamImpl(HostKey key, std::int32_t value, const std::string& callText);

private:
    PhotoshopSuites& suites_;
    HostDescriptor descriptor_ = nullptr;
    bool owned_ = false;
};

} // namespace vel::photoshop
