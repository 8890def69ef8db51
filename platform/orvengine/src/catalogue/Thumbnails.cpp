/*
 * Keeps a disk cache of preset pictures and hands out their addresses. A digest over the presets'
 * rendering parameters names the folder, so an edited preset leads to a new folder and the
 * pictures are rendered afresh, while folders with an older digest are removed. A request works
 * out the folder, creates it if needed, renders the files that are not there and returns one
 * address per preset. Requests within the process share a mutex and run one after another.
 */
#include "catalogue/Thumbnails.h"

#include "engine/EngineLog.h"

#include <orvengine/SamplePicture.h>
#include <os/KnownFolders.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace Orv::catalogue {

namespace {

// Changes whenever the pictures would look different for the same presets.
constexpr const char* kPictureGeneration = "1";

// A 64-bit FNV-1a hash over the picture generation, the picture size and each preset's key and
// rendering parameters. The order of presets counts, the headers do not. The list must have
// thumbnailParameters, as calling an empty std::function throws; thumbnailFolder checks this
// first.
std::uint64_t digest(const PresetList& list)
{
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](const std::string& text) {
        for (const unsigned char c : text)
            h = (h ^ c) * 1099511628211ull;
        // Without a separator, "ab" followed by "c" would hash like "a" followed by "bc". The byte
        // 0xFF does not occur in UTF-8 text.
        h = (h ^ 0xFFu) * 1099511628211ull; // field separator
    };
    add(kPictureGeneration);
    add(std::to_string(kSamplePictureWidth) + "x" + std::to_string(kSamplePictureHeight));
    for (const Preset& preset : list.presets) {
        add(preset.key);
        add(list.thumbnailParameters(preset.values).StringRepr());
    }
    return h;
}

fs::path cacheRoot()
{
    const fs::path cache = os::cacheFolder();
    return cache.empty() ? fs::path() : cache / "Orv" / "OrvCorrectionEngine" / "thumbnails";
}

// Letters, digits, '-' and '.' stay; anything else becomes '_'.
std::string fileName(const std::string& key)
{
    // Keys that differ only in replaced characters, such as "Akan 1" and "Akan_1", would share one
    // file, so keys within a list must stay distinct after the replacement.
    std::string name;
    for (const unsigned char c : key)
        name += std::isalnum(c) || c == '-' || c == '.' ? char(c) : '_';
    return name + ".jpg";
}

std::string fileAddress(const fs::path& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string address = "file://";
    // Read as unsigned char, because std::isalnum is undefined for negative values and the shifts
    // below need 0..255. A space (0x20) becomes "%20".
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            address += char(c);
        } else {
            address += '%';
            address += kHex[c >> 4];
            address += kHex[c & 15];
        }
    }
    return address;
}

// Folders of earlier versions of the list's pictures.
void removeStaleFolders(const fs::path& root, const fs::path& current, const std::string& modelName)
{
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        // The suffix is a dash and 16 hex digits, 17 characters in all. The length test spares
        // folders of lists whose names merely start with this one and a dash.
        if (entry.path() != current && name.rfind(modelName + "-", 0) == 0 && name.size() == modelName.size() + 17)
            fs::remove_all(entry.path(), ec);
    }
}

} // namespace

fs::path thumbnailFolder(const PresetList& list)
{
    const fs::path root = cacheRoot();
    if (root.empty() || !list.thumbnailParameters)
        return {};
    // Sixteen digits and the terminator. Zero padding keeps the length fixed, which
    // removeStaleFolders relies on to recognise a folder.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest(list)));
    return root / (list.modelName + "-" + hex);
}

std::vector<std::string> thumbnailAddresses(const PresetList& list)
{
    if (!list.thumbnailParameters)
        return {};
    const fs::path folder = thumbnailFolder(list);
    if (folder.empty()) {
        ORVENGINE_LOG(engine::kLogWarning, "No cache folder for the pictures of %s", list.modelName.c_str());
        // One empty string per preset keeps the result aligned with the list by index.
        return std::vector<std::string>(list.presets.size());
    }
    // One writer at a time in this process; a picture is renamed into place
    // whole, so another process never reads half of one.
    static std::mutex mutex;
    // Held while pictures are rendered, so a second request waits and then finds the files already
    // there.
    std::lock_guard lock(mutex);
    std::error_code ec;
    // Old folders are looked for only when the current one is new, which spares ordinary requests
    // the directory scan.
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        removeStaleFolders(folder.parent_path(), folder, list.modelName);
    }
    std::vector<std::string> addresses;
    for (const Preset& preset : list.presets) {
        const fs::path picture = folder / fileName(preset.key);
        std::string error;
        if (!fs::is_regular_file(picture, ec) && !RenderSamplePicture(list.thumbnailParameters(preset.values), picture.string(), error))
            ORVENGINE_LOG(engine::kLogWarning, "Cannot make the picture of %s %s: %s", list.modelName.c_str(),
                          preset.key.c_str(), error.c_str());
        std::string address = fileAddress(picture);
        // Exactly four characters can be cut because fileName() always ends in ".jpg" and
        // fileAddress() leaves dots and letters unescaped.
        address.resize(address.size() - 4); // without ".jpg"
        addresses.push_back(std::move(address));
    }
    return addresses;
}

} // namespace Orv::catalogue
