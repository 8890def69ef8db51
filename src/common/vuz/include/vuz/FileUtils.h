#pragma once

#include "vuz/Utf8.h" // toUtf8 / fromUtf8 travel with the file functions

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// File operations that report failure by their result and one error line on
// the default logger; none of them throws.
namespace vuz::file {

// How a copy treats an existing destination file. Any other value acts as CopyPlain.
enum CopyMode : int {
    CopyPlain = 0,     // the copy fails
    CopyOverwrite = 1, // the destination is replaced
    CopyIndexed = 2,   // the copy gets the next free "name(N).ext"
};

// Copies every entry of the source folder (not recursive); the first failure ends the walk.
bool copyDirectoryFilesTo(const std::wstring& sourceFolder, const std::wstring& destinationFolder, int mode);
bool copyFileTo(const std::wstring& fileName, const std::wstring& sourceFolder,
                const std::wstring& destinationFolder, int mode);

// The largest file readFile reads by default: the text files read whole
// (presets, favourites, mask schemes) are far smaller.
inline constexpr std::size_t kMaxReadFileBytes = std::size_t{16} << 20;

// The whole content up to its first NUL byte; absent when the file cannot be
// read. Only a regular file of at most maxBytes is read: a FIFO, a device or
// a folder is refused without waiting on it.
std::optional<std::string> readFile(const std::wstring& path, std::size_t maxBytes = kMaxReadFileBytes);

// The path itself when nothing is there, else the first free "stem(N)ext" beside it.
std::wstring getNewUniquePathUsingIndexing(const std::wstring& path);

// Gives `from` the name `to`, replacing an existing `to` in one step: when the
// move fails, the old `to` is left as it was.
bool moveFile(const std::wstring& from, const std::wstring& to);

bool removeFile(const std::wstring& fileName, const std::wstring& folder);
bool renameFile(const std::wstring& oldName, const std::wstring& newName, const std::wstring& folder);

// Creates the folder tree when missing and replaces the file with the text;
// false when the folder, the file or the write fails. The text is written
// beside the file and renamed over it, so a failed write leaves the old
// content; the replaced file's mode is kept.
bool writeFile(const std::wstring& fileName, const std::wstring& folder, const char* content);

// Regular files below the folder (recursive) whose extension, dot included,
// equals `extension` exactly; every regular file when it is empty.
std::vector<std::wstring> getFilesInFolderUsingBoost(const std::wstring& folder, const std::string& extension);

} // namespace vuz::file
