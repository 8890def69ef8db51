#pragma once

#include <QString>

// The file operations behind the opening of the database. Several
// applications open the same folder at once, so a file only ever appears
// under its final name complete, and nothing that is not a regular file is
// read: a FIFO in its place would block the reader for good.
namespace common::db::files {

enum class Kind { Missing, Regular, Other };

// What lies at path, found without opening it.
Kind kindOf(const QString& path);

// A copy of the regular file source in a new hidden file of folder; empty
// (and logged) when source is not a regular file or the copy fails.
QString copyToTemporary(const QString& source, const QString& folder);

// A new, empty hidden file in folder for a copy to be written into; empty
// when it cannot be made.
QString newTemporary(const QString& folder);

enum class Placed { Placed, TargetExists, Failed };

// Renames temporary to target unless target exists. On failure the
// temporary file stays for the caller to remove.
Placed placeNew(const QString& temporary, const QString& target);

// Renames temporary to target, in one step, whatever target holds.
bool replace(const QString& temporary, const QString& target);

// Gives the file at existing a second name, without copying its bytes.
bool linkNew(const QString& existing, const QString& target);

// True when both paths name one file.
bool sameFile(const QString& first, const QString& second);

// Holds the folder while one application opens the database in it, so that
// applications starting together check, repair and copy one after the other.
// Gives up waiting after a while rather than hang a start.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace common::db::files
