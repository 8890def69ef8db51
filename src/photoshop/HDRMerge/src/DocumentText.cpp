/*
 * Turns the texts that stand for open documents into an id, a name and a free TIFF path. A request
 * text passes through cutRequestPrefix and parseDocumentText, then documentName and tiffPathFor
 * choose the file. The functions share no state, and only tiffPathFor looks at the disk. A text
 * that does not parse is kept whole as Plain, and a path that would leave the folder comes back
 * empty, so callers have to check for both.
 */
#include "DocumentText.h"

#include <velText/TextFormat.h>
#include <velText/TextUtils.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace vel::photoshop::hdr {

// "*2:file:12::/a/b.psd" becomes "file:12::/a/b.psd". A text with a "*" but no colon is returned
// unchanged.
std::string cutRequestPrefix(const std::string& text)
{
    if (text.empty() || text.front() != '*')
        return text;
    const auto colon = text.find(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
}

DocumentText parseDocumentText(const std::string& text)
{
    DocumentText document;
    document.value = text;
    const bool file = text.starts_with("file:");
    const bool title = text.starts_with("title:");
    if (!file && !title)
        return document;
    // For "file:12::/a/b.psd", first is 4 and second and separator are both 7. The id is the 7 - 4
    // - 1 = 2 characters from index 5, "12", and the value starts at index 9. Since the first "::"
    // counts, a later one stays part of the path or title.
    const auto first = text.find(':');
    const auto second = text.find(':', first + 1);
    const auto separator = text.find("::");
    if (second == std::string::npos || separator == std::string::npos)
        return document;
    document.form = file ? DocumentForm::File : DocumentForm::Title;
    document.id = static_cast<int>(vel::text::toInteger(text.c_str() + first + 1, second - first - 1));
    document.value = text.substr(separator + 2);
    return document;
}

std::string documentName(const DocumentText& document)
{
    // A title is not a path, so its dots and slashes are kept here; "/a/b.v2.psd" gives "b.v2".
    if (document.form == DocumentForm::Title)
        return document.value;
    return fs::path(document.value).stem().string();
}

std::string oneComponent(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\0', '_');
    if (name.empty() || name == "." || name == "..")
        name.insert(name.begin(), '_');
    return name;
}

bool directlyInside(const fs::path& folder, const fs::path& path)
{
    // The comparison is purely lexical: ".." is resolved in the text and links are not followed.
    // folder must not end in a separator, because "/t/" does not equal the parent path "/t".
    const fs::path normal = path.lexically_normal();
    return normal.parent_path() == folder.lexically_normal() && normal.filename() != ".." &&
           normal.filename() != "." && !normal.filename().empty();
}

fs::path tiffPathFor(const fs::path& folder, const std::string& name, const std::vector<std::string>& takenInRequest)
{
    const std::string base = (folder / oneComponent(name)).string();
    const auto taken = [&](const std::string& candidate) {
        std::error_code ignored;
        // symlink_status does not follow links, so even a link whose target is gone counts as
        // taken and is not written through.
        return std::find(takenInRequest.begin(), takenInRequest.end(), candidate) != takenInRequest.end() ||
               fs::symlink_status(candidate, ignored).type() != fs::file_type::not_found;
    };
    // The ending is appended, not swapped, so "b.v2" gives "b.v2.tif" and, if that is taken,
    // "b.v2.1.tif".
    std::string path = vel::text::Format("%*.tif").arg(base).str();
    for (long long n = 1; taken(path); ++n)
        path = vel::text::Format("%*.%*.tif").arg(base).arg(n).str();
    return directlyInside(folder, path) ? fs::path(path) : fs::path();
}

} // namespace vel::photoshop::hdr
