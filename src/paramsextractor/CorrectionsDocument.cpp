#include "paramsextractor/ParamsExtractor.h"

#include <nlohmann/json.hpp>
#include <orv/Value.h>
#include <orvengine/LegacyConverters.h>

#include <cstddef>
#include <string>

namespace paramsextractor {
namespace {

// Deeper documents are refused unread: the applications walk them recursively.
constexpr std::size_t kMaxDepth = 512;
constexpr const char* kEntriesKey = "OrvNonDestructiveData";

// Reads a JSON text without building it: whether it is one object that holds
// the entries of the block. Strict JSON (and UTF-8) throughout.
class BlockShape final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool holdsEntries() const { return m_rootIsObject && m_entries; }

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override
    {
        if (m_depth == 0)
            m_rootIsObject = true;
        return open();
    }
    bool key(string_t& name) override
    {
        if (m_depth == 1 && name == kEntriesKey)
            m_entries = true;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool value() const { return m_depth > 0; }
    bool open() { return ++m_depth <= kMaxDepth; }
    bool close()
    {
        --m_depth;
        return true;
    }

    std::size_t m_depth = 0;
    bool m_rootIsObject = false;
    bool m_entries = false;
};

bool isBlockJson(const std::string& text)
{
    BlockShape shape;
    return nlohmann::json::sax_parse(text, &shape, nlohmann::json::input_format_t::json, true) && shape.holdsEntries();
}

} // namespace

bool isCorrectionsDocument(const std::string& text)
{
    if (text.size() > Orv::kMaxStoredParametersSize)
        return false;
    if (isBlockJson(text))
        return true;
    // Older products stored their serialized parameters; the applications
    // read those through the engine's converter, and so does this check.
    Orv::Dictionary converted;
    return Orv::VelSerializedParamToFwkParam(text, converted);
}

} // namespace paramsextractor
