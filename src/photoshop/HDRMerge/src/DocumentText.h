#pragma once

// The texts that name the host's open documents in a merge run, and the
// names of the TIFF files made of them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vel::photoshop::hdr {

// Why a requested document has no TIFF file.
enum Reason : std::uint32_t {
    kConverted = 0,
    kNotRGB = 2,
    kOver16Bits = 4,
    kNotSaved = 5,
    kNotOpened = 6,
};

enum class DocumentForm {
    File,  // "file:<id>::<path>", a saved document
    Title, // "title:<id>::<title>", a document without a file
    Plain, // anything else: a file path
};

struct DocumentText {
    DocumentForm form = DocumentForm::Plain;
    int id = 0;
    std::string value; // the path or the title
};

// A request text that begins with "*" loses everything up to its first ":".
std::string cutRequestPrefix(const std::string& text);
// The form of a (cut) text; tagged forms only at its very beginning.
DocumentText parseDocumentText(const std::string& text);
// The name a document's TIFF is made from: the title, or the file stem.
std::string documentName(const DocumentText& document);
// The name as one file-name component: separators and zero units become
// "_", and a name that would mean a folder ("", ".", "..") gets a "_" in front.
std::string oneComponent(std::string name);

// The TIFF path of a document: folder/<name>.tif, or <name>.<n>.tif with the
// first n from 1 on that neither an earlier entry of the request nor a file
// on disk already has. Empty when the path would leave the folder.
std::filesystem::path tiffPathFor(const std::filesystem::path& folder, const std::string& name,
                                  const std::vector<std::string>& takenInRequest);
// Whether path names an entry directly inside folder.
bool directlyInside(const std::filesystem::path& folder, const std::filesystem::path& path);

} // namespace vel::photoshop::hdr
