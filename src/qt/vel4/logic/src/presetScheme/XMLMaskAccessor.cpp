/*
 * Reads and writes mask schemes as XML, with a flat list of entries between the file and the
 * grouped map. readMaskScheme and writeMaskScheme work on text alone; getMasks and saveMasks add
 * the file access and turn exceptions into a log line and an empty scheme or false.
 */
#include "presetScheme/XMLMaskAccessor.h"

#include <vuz/FileUtils.h>
#include <vuz/Log.h>

#include <stdexcept>

namespace vel::plugin::logic {

void StringXmlWriter::write(const void* data, size_t size)
{
    // pugixml may deliver a document in several pieces, so each one is appended.
    result.append(static_cast<const char*>(data), size);
}

std::vector<MaskSchemeEntry> readMaskScheme(const std::string& text)
{
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        throw std::runtime_error("Could not load scheme data.");
    // Only groups directly below the root element count; a document without them gives an empty
    // list, not an error.
    const pugi::xpath_node_set groups = document.select_nodes("/configuration/group");
    std::vector<MaskSchemeEntry> entries;
    entries.reserve(groups.size());
    for (const pugi::xpath_node& selected : groups) {
        const pugi::xml_node group = selected.node();
        // A missing attribute reads as an empty text in pugixml, so a group without a name is kept
        // under the empty name.
        MaskSchemeEntry entry(group.attribute("name").value(), "", "", 0);
        for (const pugi::xml_node key : group.children()) {
            // Keys of other names are passed over, and of a repeated key the last one wins. A
            // defaultPreset without a value reads as 0.
            const std::string keyName = key.attribute("name").value();
            if (keyName == "name")
                entry.name = key.attribute("value").value();
            else if (keyName == "ui_name")
                entry.uiName = key.attribute("value").value();
            else if (keyName == "defaultPreset")
                entry.defaultPreset = static_cast<std::uint64_t>(static_cast<std::int64_t>(key.attribute("value").as_int(0)));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

void appendKey(pugi::xml_node group, const char* name, const char* type, const char* value)
{
    // pugixml copies the texts it is given, so a caller may pass a temporary one.
    pugi::xml_node key = group.append_child("key");
    key.append_attribute("name") = name;
    key.append_attribute("type") = type;
    key.append_attribute("value") = value;
}

} // namespace

std::string writeMaskScheme(const std::vector<MaskSchemeEntry>& entries)
{
    pugi::xml_document document;
    pugi::xml_node configuration = document.append_child("configuration");
    for (const MaskSchemeEntry& entry : entries) {
        pugi::xml_node group = configuration.append_child("group");
        group.append_attribute("name") = entry.group.c_str();
        appendKey(group, "name", "string", entry.name.c_str());
        // Left out when empty, as is a preset of 0 below; reading fills in these same values for
        // absent keys.
        if (!entry.uiName.empty())
            appendKey(group, "ui_name", "string", entry.uiName.c_str());
        if (entry.defaultPreset != 0)
            appendKey(group, "defaultPreset", "int", std::to_string(entry.defaultPreset).c_str());
    }
    StringXmlWriter writer;
    document.print(writer, "\t", pugi::format_indent, pugi::encoding_auto, 0);
    return writer.result;
}

MaskScheme XMLMaskAccessor::getMasks(const boost::filesystem::path& path)
{
    MaskScheme scheme;
    try {
        // A file that gives no text yields an empty scheme without a log line here.
        const std::optional<std::string> text = vuz::file::readFile(path.wstring());
        if (!text)
            return scheme;
        // Group elements of the same name gather in one list: two named "a" become two items under
        // "a", in file order.
        for (MaskSchemeEntry& entry : readMaskScheme(*text))
            scheme[entry.group].push_back({std::move(entry.name), std::move(entry.uiName), entry.defaultPreset});
    } catch (const std::exception& e) {
        VUZ_ERROR("Failed to read configuration file: {}", e.what());
    }
    return scheme;
}

bool XMLMaskAccessor::saveMasks(const boost::filesystem::path& path, const MaskScheme& scheme)
{
    try {
        std::vector<MaskSchemeEntry> entries;
        // The map has no fixed order, so groups may change places in the file; the items within a
        // group keep theirs.
        for (const auto& [group, items] : scheme)
            for (const MaskSchemeItem& item : items)
                entries.emplace_back(group, item.name, item.uiName, item.defaultPreset);
        // The text is finished before the file is touched, so an exception while building it
        // leaves the file as it was.
        const std::string text = writeMaskScheme(entries);
        return vuz::file::writeFile(path.filename().wstring(), path.parent_path().wstring(), text.c_str());
    } catch (const std::exception& e) {
        VUZ_ERROR("Could not save presets to file: {}", e.what());
        return false;
    }
}

} // namespace vel::plugin::logic
