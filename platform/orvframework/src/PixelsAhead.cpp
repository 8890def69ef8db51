/*
 * Decodes one file in the background so that a later Take of the same path can have the image at
 * once or wait for the rest. The mutex guards only the job pointer; cancelling and waiting happen
 * outside it, in the job's destructor.
 */
#include "PixelsAhead.h"

#include <utility>

namespace Orv::detail {

namespace {

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

// The change time is compared too, since a rewrite can restore the modification time.
bool PixelsAhead::Stamp::operator==(const Stamp& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

// The task uses the job's progress, so the job must outlive it: cancel first to shorten the wait,
// then wait. After Take has fetched the result, it is no longer valid and there is nothing to wait
// for.
PixelsAhead::Job::~Job()
{
    progress.Cancel();
    if (result.valid())
        result.wait();
}

PixelsAhead::~PixelsAhead()
{
    Drop();
}

std::optional<PixelsAhead::Stamp> PixelsAhead::StampOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    Stamp stamp;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.modified = status.st_mtim;
    stamp.changed = status.st_ctim;
    return stamp;
}

void PixelsAhead::Start(const std::string& path, Decoder decoder)
{
    std::unique_ptr<Job> job;
    // The stamp is taken before decoding starts, so a change during it shows up in Take. A path
    // that is no regular file starts nothing but still replaces the old job.
    if (const auto stamp = StampOf(path)) {
        job = std::make_unique<Job>();
        job->path = path;
        job->stamp = *stamp;
        job->result = std::async(std::launch::async, [decoder = std::move(decoder), progress = &job->progress] {
            Result result;
            ImageStatus status;
            result.decoded = decoder(progress, result.image, status);
            return result;
        });
    }
    std::unique_lock lock(m_mutex);
    std::swap(job, m_job);
    lock.unlock();
    // The job replaced, if any, stops and ends here, outside the lock.
}

std::unique_ptr<PixelsAhead::Job> PixelsAhead::TakeJob()
{
    std::lock_guard lock(m_mutex);
    return std::move(m_job);
}

std::optional<DecodedImage> PixelsAhead::Take(const std::string& path)
{
    // The job is taken out even when the path differs; it is then cancelled on return.
    const std::unique_ptr<Job> job = TakeJob();
    if (!job || job->path != path)
        return std::nullopt;
    // Blocks until the decoder ends, and rethrows what it threw.
    Result result = job->result.get();
    if (!result.decoded)
        return std::nullopt;
    const auto stamp = StampOf(path);
    if (!stamp || !(*stamp == job->stamp))
        return std::nullopt;
    return std::move(result.image);
}

void PixelsAhead::Drop()
{
    // The returned job is destroyed at once, which cancels it and waits for its end.
    TakeJob();
}

} // namespace Orv::detail
