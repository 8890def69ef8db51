/*
 * Copies a parameter dictionary, and in SimpleFilter removes the keys added beforehand from that
 * copy.
 */
#include "orvengine/Filter.h"

namespace Orv {

Dictionary Filter::Apply(const IReadableDictionary& parameters) const
{
    return Dictionary(parameters, false);
}

std::shared_ptr<const Filter> Filter::IdentityFilter()
{
    // Made on the first call; the language guarantees one construction even when threads race.
    static const std::shared_ptr<const Filter> identity = std::make_shared<Filter>();
    return identity;
}

void SimpleFilter::AddKey(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    m_keys.insert(key);
}

std::set<std::string> SimpleFilter::Keys() const
{
    std::lock_guard lock(m_mutex);
    return m_keys;
}

Dictionary SimpleFilter::Apply(const IReadableDictionary& parameters) const
{
    Dictionary out(parameters, false);
    // The copy is made before locking, so the mutex covers just the walk over the keys.
    std::lock_guard lock(m_mutex);
    for (const std::string& key : m_keys)
        out.RemoveValueForKey(key);
    return out;
}

} // namespace Orv
