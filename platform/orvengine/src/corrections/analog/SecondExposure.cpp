/*
 * Turns the image file of a double exposure into a mirrored texture and keeps the two most
 * recently used. loadSecondExposure opens the path once, identifies the file through that
 * descriptor and searches a list shared by all threads under a mutex. On a miss it decodes the
 * image through the same descriptor, checks its size and has linearPixels reduce it to linear RGB.
 * A refusal returns null and puts its cause in reason.
 */
#include "corrections/analog/SecondExposure.h"

#include "engine/Renderer.h"
#include "render/SourceImage.h"

#include <orv/Image.h>
#include <os/Files.h>

#include <algorithm>
#include <list>
#include <mutex>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace Orv::render::analog {

namespace {

// A file is the same while its device, inode, size and time of change are.
struct FileIdentity {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t changed = 0;
    bool operator==(const FileIdentity& o) const
    {
        return std::tie(path, device, inode, size, changed) == std::tie(o.path, o.device, o.inode, o.size, o.changed);
    }
};

struct ImageRelease {
    void operator()(Image* image) const
    {
        if (image)
            image->Release();
    }
};

// Linear working RGB of the whole image at the first level short enough.
FloatImage linearPixels(const Image& image, std::string& reason)
{
    // Returned empty when the pixels cannot be read, which the caller takes as failure.
    FloatImage out;
    SourcePixels pixels;
    if (!engine::sourcePixels(image, pixels)) {
        reason = "its pixels are of a kind the engine does not read";
        return out;
    }
    const SourceImage source(pixels, engine::imageProfile(image));
    int level = 0;
    while (std::max(levelSide(source.width(), level), levelSide(source.height(), level)) > kMaxSecondExposureSide)
        ++level;
    const int w = levelSide(source.width(), level), h = levelSide(source.height(), level);
    out.resize(w, h, 3);
    source.fetchLinear(level, {0, 0, w, h}, out, 0, 0);
    return out;
}

} // namespace

std::shared_ptr<const Texture> loadSecondExposure(const std::string& path, std::string& reason)
{
    std::string error;
    const int fd = os::files::openRegularFile(path, error);
    if (fd < 0) {
        reason = error;
        return nullptr;
    }
    struct stat info {};
    ::fstat(fd, &info);
    // Holds the status change time in nanoseconds, so a file rewritten in place at the same size
    // still counts as new.
    const FileIdentity identity{path, info.st_dev, info.st_ino, info.st_size,
                                std::int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};

    static std::mutex mutex;
    static std::list<std::pair<FileIdentity, std::shared_ptr<const Texture>>> loaded;
    {
        std::lock_guard lock(mutex);
        for (auto it = loaded.begin(); it != loaded.end(); ++it)
            if (it->first == identity) {
                ::close(fd);
                // Moves the entry to the front without copying it, which keeps the least recently
                // used one at the back, where entries are dropped.
                loaded.splice(loaded.begin(), loaded, it);
                return loaded.front().second;
            }
    }

    // Read through the descriptor just checked, so that the path cannot be
    // swapped for something else in between.
    ImageStatus status;
    // The descriptor has to stay open until the load returns, since the path leads through it.
    const std::unique_ptr<Image, ImageRelease> image(
        LoadFullImage("/proc/self/fd/" + std::to_string(fd), Dictionary(), status, nullptr));
    ::close(fd);
    if (!image) {
        reason = status.message.empty() ? "not an image the framework reads" : status.message;
        return nullptr;
    }
    if (image->Size().width < kMinSecondExposureSide || image->Size().height < kMinSecondExposureSide) {
        reason = "smaller than " + std::to_string(kMinSecondExposureSide) + " pixels on a side";
        return nullptr;
    }
    FloatImage pixels = linearPixels(*image, reason);
    if (pixels.empty())
        return nullptr;
    auto texture = std::make_shared<const Texture>(std::move(pixels), Texture::Edge::Mirror);
    // The lock is not held while decoding, so a slow file does not hold up other callers.
    std::lock_guard lock(mutex);
    loaded.emplace_front(identity, texture);
    // A dropped texture lives on for as long as a caller still holds it.
    if (loaded.size() > 2)
        loaded.pop_back();
    return texture;
}

} // namespace Orv::render::analog
