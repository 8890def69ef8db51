/*
 * Holds EXIF values by key and builds a colour space from the stored ICC profile on request.
 */
#include "orv/Exif.h"

#include "orv/ColorSpace.h"

namespace Orv {

Value Exif::GetValue(const std::string& key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? Value() : found->second;
}

void Exif::SetValue(const std::string& key, const Value& value)
{
    // An invalid Value removes the key instead of being stored.
    if (value.IsValid())
        m_values.insert_or_assign(key, value);
    else
        m_values.erase(key);
}

std::vector<std::string> Exif::GetKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_values.size());
    for (const auto& entry : m_values)
        keys.push_back(entry.first);
    return keys;
}

// The caller owns the returned object and must delete it; null means that there is no profile.
ColorSpace* Exif::GetICCProfileCopy() const
{
    if (m_iccProfile.Empty())
        return nullptr;
    return new ColorSpace(m_iccProfile);
}

} // namespace Orv
