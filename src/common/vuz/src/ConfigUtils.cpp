#include "vuz/ConfigUtils.h"

#include "WidePath.h"
#include "vuz/Log.h"

#include <os/Files.h>

#include <boost/filesystem/operations.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cstdint>
#include <vector>
#include <sstream>
#include <stdexcept>

namespace vuz {
namespace {

namespace pt = boost::property_tree;

// The first key element named `key` in the first group named `group` that
// holds it; groups of the same name later in the document are searched too.
pt::ptree* findKey(pt::ptree& document, const std::string& group, const std::string& key)
{
    auto configuration = document.get_child_optional("configuration");
    if (!configuration)
        return nullptr;
    for (auto& [elementName, groupNode] : *configuration) {
        if (groupNode.get<std::string>("<xmlattr>.name", "") != group)
            continue;
        for (auto& [childName, keyNode] : groupNode) {
            if (childName == "key" && keyNode.get<std::string>("<xmlattr>.name", "") == key)
                return &keyNode;
        }
    }
    return nullptr;
}

// The machine's file is writable by every user: it is read as outside
// input, a regular file of bounded size, never a FIFO or a device.
constexpr std::size_t kMaxConfigBytes = 1 << 20;

// Comments and element text are kept (no parse flags) so that a write gives
// back what other programs put into the file.
pt::ptree readTree(const boost::filesystem::path& file)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!os::files::readRegularFile(file.string(), kMaxConfigBytes, bytes, error))
        throw std::runtime_error(file.string() + ": " + error);
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    pt::ptree document;
    try {
        pt::read_xml(text, document, 0);
    } catch (const pt::xml_parser_error& e) {
        throw std::runtime_error(file.string() + ": " + e.message() + " (line " + std::to_string(e.line()) + ")");
    }
    return document;
}

} // namespace

std::string getVelConfigParameterValue(const std::wstring& filePath, const std::string& group,
                                       const std::string& key)
{
    try {
        const auto file = detail::toPath(filePath);
        boost::system::error_code ec;
        if (!boost::filesystem::exists(file, ec))
            return {};
        auto document = readTree(file);
        if (const auto* keyNode = findKey(document, group, key))
            return keyNode->get<std::string>("<xmlattr>.value", "");
    } catch (const std::exception& e) {
        VUZ_ERROR("Failed to read config value. {}", e.what());
    }
    return {};
}

bool setVelConfigParameterValue(const std::wstring& filePath, const std::string& group, const std::string& key,
                                const std::string& value)
{
    const auto file = detail::toPath(filePath);
    pt::ptree document;
    try {
        if (!boost::filesystem::exists(file))
            return false;
        document = readTree(file);
    } catch (const std::exception& e) {
        VUZ_ERROR("Failed to read config: {}", e.what());
        return false;
    }

    try {
        auto* keyNode = findKey(document, group, key);
        if (!keyNode)
            return false;
        keyNode->put("<xmlattr>.value", value);
        // Written beside the file and then renamed over it, so that a failed
        // write never leaves a shared file that is cut short.
        std::ostringstream text;
        pt::write_xml(text, document, pt::xml_writer_make_settings<std::string>(' ', 0, "utf-8"));
        std::string error;
        if (!os::files::replaceFile(file.string(), text.str(), error))
            throw std::runtime_error("cannot write " + file.string() + ": " + error);
        return true;
    } catch (const std::exception& e) {
        VUZ_ERROR("Failed to write config value. {}", e.what());
        return false;
    }
}

} // namespace vuz
