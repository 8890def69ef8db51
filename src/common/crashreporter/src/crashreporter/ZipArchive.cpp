/*
 * Wraps a libzip archive whose lifetime is that of the object: the constructor opens it, add
 * registers files, and the destructor writes everything. Source files must therefore stay in place
 * until destruction.
 */
#include "crashreporter/ZipArchive.h"

#include "vuz/Log.h"
#include "vuz/Utf8.h"

#include <cerrno>
#include <stdexcept>
#include <unistd.h>
#include <zip.h>

namespace crashreporter {

ZipArchive::ZipArchive(std::wstring path) : m_path(std::move(path))
{
    zip_error_t error;
    zip_error_init(&error);
    const std::string narrow = vuz::toUtf8(m_path);
    zip_source_t* source = zip_source_file_create(narrow.c_str(), 0, -1, &error);
    // On success the archive owns the source; on failure it still belongs to this code and is
    // freed below.
    if (source)
        m_archive = zip_open_from_source(source, ZIP_CREATE, &error);
    if (!m_archive) {
        if (source)
            zip_source_free(source);
        // The message is copied before zip_error_fini, which releases the error's text.
        const std::string message = "failed to create zip: " + narrow + " zip error: " + zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error(message);
    }
    zip_error_fini(&error);
}

ZipArchive::~ZipArchive()
{
    if (zip_close(m_archive) != 0) {
        VUZ_ERROR("failed to write zip: {} zip error: {}", vuz::toUtf8(m_path), zip_strerror(m_archive));
        // A failed zip_close leaves the archive open, so it has to be discarded to free it, after
        // its error text was read.
        zip_discard(m_archive);
    }
}

void ZipArchive::add(const std::wstring& file, const std::wstring& entryName)
{
    const std::string narrow = vuz::toUtf8(file);
    const std::string entry = entryName.empty() ? narrow : vuz::toUtf8(entryName);
    // The file source opens the file only when the archive is written: a file
    // that cannot be read must fail here, or it would spoil the whole archive.
    if (::access(narrow.c_str(), R_OK) != 0) {
        // Stores errno in the archive so that zip_strerror below names the cause.
        zip_error_set(zip_get_error(m_archive), ZIP_ER_OPEN, errno);
        throw std::runtime_error("failed to add zip file: " + narrow + " zip error: " + zip_strerror(m_archive));
    }
    zip_source_t* source = zip_source_file(m_archive, narrow.c_str(), 0, -1);
    if (!source || zip_file_add(m_archive, entry.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        // zip_file_add takes over the source only when it succeeds.
        if (source)
            zip_source_free(source);
        throw std::runtime_error("failed to add zip file: " + narrow + " zip error: " + zip_strerror(m_archive));
    }
}

} // namespace crashreporter
