#pragma once

#include <string>

struct zip;

namespace crashreporter {

// A zip archive that is written when it is destroyed. Files added to it are
// read and compressed then.
class ZipArchive {
public:
    // Creates or opens the archive; throws std::runtime_error "failed to create zip: ...".
    explicit ZipArchive(std::wstring path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::wstring& path() const { return m_path; }

    // Adds a file under an entry name (the file's path when empty); an entry
    // of the same name is replaced. Throws std::runtime_error "failed to add zip file: ...".
    void add(const std::wstring& file, const std::wstring& entryName);

private:
    std::wstring m_path;
    zip* m_archive = nullptr;
};

} // namespace crashreporter
