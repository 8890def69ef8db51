#pragma once

#include "Codec.h"
#include "orv/Progress.h"

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace Orv::detail {

// One file's pixels decoded on a thread of their own ahead of the load that
// will ask for them. The load takes them only while the file is the one that
// was decoded: same path, and the same file on disk (device, inode, size,
// modification and change times) as when the decode began.
class PixelsAhead {
public:
    using Decoder = std::function<bool(Progress* progress, DecodedImage& decoded, ImageStatus& status)>;

    PixelsAhead() = default;
    PixelsAhead(const PixelsAhead&) = delete;
    PixelsAhead& operator=(const PixelsAhead&) = delete;
    // Stops a decode still running and waits for it.
    ~PixelsAhead();

    // Starts decoding the file; what was started or held before is dropped.
    // Nothing starts for a path that names no file.
    void Start(const std::string& path, Decoder decoder);
    // The pixels decoded for the path, waiting for the decode to end; empty
    // when another file was decoded, the file changed or the decode failed.
    // Whatever was held is let go either way.
    std::optional<DecodedImage> Take(const std::string& path);
    // Lets go of what is held, stopping a decode still running.
    void Drop();

private:
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Stamp& other) const;
    };
    struct Result {
        bool decoded = false;
        DecodedImage image;
    };
    struct Job {
        std::string path;
        Stamp stamp;
        Progress progress; // cancels the decode; outlives the thread
        std::future<Result> result;
        ~Job();
    };

    static std::optional<Stamp> StampOf(const std::string& path);
    std::unique_ptr<Job> TakeJob();

    std::mutex m_mutex;
    std::unique_ptr<Job> m_job;
};

} // namespace Orv::detail
