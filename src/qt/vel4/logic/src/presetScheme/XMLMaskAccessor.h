#pragma once

#include "presetScheme/IMaskAccessor.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace vel::plugin::logic {

// Collects what pugixml prints.
class StringXmlWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override;
    std::string result;
};

// Throws std::runtime_error "Could not load scheme data." for text that is no XML.
std::vector<MaskSchemeEntry> readMaskScheme(const std::string& text);
std::string writeMaskScheme(const std::vector<MaskSchemeEntry>& entries);

// Mask scheme files: favourite filters and styles of older generations.
class XMLMaskAccessor : public IMaskAccessor {
public:
    MaskScheme getMasks(const boost::filesystem::path& path) override;
    bool saveMasks(const boost::filesystem::path& path, const MaskScheme& scheme) override;
};

} // namespace vel::plugin::logic
