/*
 * Copies, names and compares files for a database folder that several processes may use at the
 * same time. Bytes first go into a hidden temporary file in the target's own folder, because a
 * rename works only within one file system. The complete file then gets its final name, through
 * placeNew when an existing target must survive or through replace when it must give way.
 * FolderLock stands apart: none of the other functions takes or checks it.
 */
#include "db/DatabaseFiles.h"

#include <os/Files.h>

#include <QDebug>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace common::db::files {

namespace {

// Long enough for another application's whole opening, its waits for a
// held file included (its check gives up after a second, its backup after
// five).
constexpr auto kLockWait = std::chrono::seconds(10);
constexpr auto kLockPoll = std::chrono::milliseconds(20);

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Later calls may overwrite errno, so copyToTemporary logs before it closes its files.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Hidden, so that no listing of the backup series ever sees it; one that a
// killed application left goes at the next one made in the folder.
int makeTemporary(const QString& folder, QString& path)
{
    std::string made;
    std::string error;
    const int fd = os::files::createTemporary(native(folder).toStdString(), "data.db", made, error);
    if (fd >= 0)
        path = QFile::decodeName(QByteArray::fromStdString(made));
    return fd;
}

// write() may take only part of the bytes: if it accepts 40000 of 65536, the next round starts
// 40000 bytes further on with 25536 left. An interrupted call is simply repeated.
bool writeAll(int fd, const char* bytes, ssize_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, static_cast<size_t>(count));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= written;
    }
    return true;
}

bool copyAll(int from, int to)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(to, buffer, got))
            return false;
    }
}

} // namespace

// stat() follows symbolic links, so a link to a regular file is Regular and a dangling one
// Missing. A path that cannot be examined, for lack of permission for instance, is Other, so that
// it is not mistaken for an absent file.
Kind kindOf(const QString& path)
{
    struct stat info {};
    if (::stat(native(path).constData(), &info) != 0)
        return errno == ENOENT ? Kind::Missing : Kind::Other;
    return S_ISREG(info.st_mode) ? Kind::Regular : Kind::Other;
}

QString copyToTemporary(const QString& source, const QString& folder)
{
    // A FIFO put in the file's place can neither hold the open nor be copied.
    std::string error;
    const int from = os::files::openRegularFile(native(source).toStdString(), error);
    if (from < 0) {
        qCritical().noquote() << "Unable to read " + source + ": " + QString::fromStdString(error);
        return {};
    }
    QString temporary;
    const int to = makeTemporary(folder, temporary);
    // The flush comes before the caller can rename the copy; otherwise a power cut could leave the
    // final name on a file whose bytes never reached the disk.
    bool copied = to >= 0 && copyAll(from, to) && ::fsync(to) == 0;
    if (!copied)
        qCritical().noquote() << "Unable to copy " + source + " into " + folder + ": " + systemError();
    // close() can be the first to report a failed write, so its error discards the copy too.
    if (to >= 0 && ::close(to) != 0)
        copied = false;
    ::close(from);
    if (!copied && !temporary.isEmpty()) {
        QFile::remove(temporary);
        temporary.clear();
    }
    return temporary;
}

QString newTemporary(const QString& folder)
{
    QString temporary;
    const int fd = makeTemporary(folder, temporary);
    if (fd < 0)
        return {};
    ::close(fd);
    return temporary;
}

Placed placeNew(const QString& temporary, const QString& target)
{
    const QByteArray from = native(temporary);
    const QByteArray to = native(target);
    // The kernel checks and renames in one step. With a separate test for the target, another
    // process could create it in between and lose its file.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Placed::Placed;
    if (errno == EEXIST)
        return Placed::TargetExists;
    if (errno != EINVAL && errno != ENOSYS)
        return Placed::Failed;
    // A file system without the no-replace rename: a new link fails on an existing name too.
    if (::link(from.constData(), to.constData()) != 0)
        return errno == EEXIST ? Placed::TargetExists : Placed::Failed;
    ::unlink(from.constData());
    return Placed::Placed;
}

bool replace(const QString& temporary, const QString& target)
{
    return ::rename(native(temporary).constData(), native(target).constData()) == 0;
}

bool linkNew(const QString& existing, const QString& target)
{
    return ::link(native(existing).constData(), native(target).constData()) == 0;
}

// Compares device and inode, so hard links and symbolic links to one file count as the same. False
// when either path cannot be examined.
bool sameFile(const QString& first, const QString& second)
{
    struct stat a {};
    struct stat b {};
    return ::stat(native(first).constData(), &a) == 0 && ::stat(native(second).constData(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Locks the folder itself, so no lock file is left behind. If the folder cannot be opened, the
// object exists without holding anything.
FolderLock::FolderLock(const QString& folder)
    : m_fd(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_fd < 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    // A blocking flock() has no time limit, hence the polling: about 500 tries at 20 ms within the
    // 10 s.
    for (bool logged = false; ::flock(m_fd, LOCK_EX | LOCK_NB) != 0; logged = true) {
        const int error = errno;
        if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() > deadline) {
            qWarning().noquote() << "Opening the database in " + folder +
                                        " without waiting any longer for another application to open it";
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        if (!logged) {
            qWarning().noquote() << QStringLiteral("Another application is opening the database in %1: waiting up to "
                                                   "%2 s for it")
                                        .arg(folder)
                                        .arg(std::chrono::duration_cast<std::chrono::seconds>(kLockWait).count());
        }
        std::this_thread::sleep_for(kLockPoll);
    }
}

FolderLock::~FolderLock()
{
    // Closing the descriptor releases the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace common::db::files
