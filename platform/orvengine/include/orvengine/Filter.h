#pragma once

#include <orv/Value.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace Orv {

// Decides which of the parameters set on a target reach its renders. The
// parameters read back from the target are always the ones set.
class Filter {
public:
    virtual ~Filter() = default;
    virtual Dictionary Apply(const IReadableDictionary& parameters) const;
    // The filter that passes everything (one shared instance).
    static std::shared_ptr<const Filter> IdentityFilter();
};

// Removes a set of keys: targets that must not show clipping warnings,
// display modes and the like get one over those keys.
class SimpleFilter : public Filter {
public:
    SimpleFilter() = default;
    explicit SimpleFilter(std::set<std::string> keys) : m_keys(std::move(keys)) {}

    void AddKey(const std::string& key);
    std::set<std::string> Keys() const;
    Dictionary Apply(const IReadableDictionary& parameters) const override;

private:
    mutable std::mutex m_mutex;
    std::set<std::string> m_keys;
};

} // namespace Orv
