#pragma once

// Damages of the stored block of a non-destructive TIFF, each a change of
// the file's bytes that keeps their length (every offset in the file stays
// valid, as a flipped byte on a disk would), with what a reader of the block
// must name. The file's one entry holds the key at the path with a number
// of at least two digits; the block lies in the result page's XMP packet.

#include <string>
#include <vector>

namespace testsupport {

struct StoredBlockDamage {
    const char* name;
    std::string from;  // the first bytes of the file that are these...
    std::string to;    // ...become these
    std::string named; // what the reader's message holds
};

// path: "TamberParams/TamberContrast", whose last step has an "o" after its
// fifth letter (misspelled with a "9" in its place); value: the number as
// the block writes it.
inline std::vector<StoredBlockDamage> storedBlockDamages(const std::string& path, const std::string& value)
{
    const std::string key = path.substr(path.rfind('/') + 1);
    std::string misspelled = key;
    misspelled[misspelled.find('o', 5)] = '9';
    const std::string entry = "\"OrvNonDestructiveData[0]/";
    return {
        {"a misspelled key", key, misspelled,
         entry + "Engine/" + path.substr(0, path.size() - key.size()) + misspelled + "\" is no "},
        {"a misspelled structural key", "pluginName", "pluginNa8e", entry + "Info/pluginNa8e\" is no key"},
        {"unbalanced JSON", "&quot;UI&quot;:{}}]}", "&quot;UI&quot;:{}}]]", "they are no JSON: "},
        {"a value of the wrong kind", key + "&quot;:" + value,
         key + "&quot;:[" + std::string(value.size() - 2, ' ') + "]", path + " must be a number"},
    };
}

} // namespace testsupport
