#pragma once

#include "IProcessingEngine.h"
#include "MergeImagesData.h"

#include "orv/ColorSpace.h"
#include "orv/Geometry.h"
#include "orv/Image.h"
#include "orv/Progress.h"

#include <boost/signals2/signal.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vel::plugin::logic {

// The HDR merge engine as the user interface sees it.
class IHdrProcessingEngine : public virtual IProcessingEngine {
public:
    // The merged image's full-resolution size, after every merged preview (GUI thread).
    boost::signals2::signal<void(Orv::Size)> mergedImageSize;

    // Blocks while the correction engine loads and analyses the files; may
    // be called off the GUI thread.
    virtual MergeImagesData setMergeImages(const std::vector<std::string>& paths,
                                           const std::shared_ptr<Orv::Progress>& progress) = 0;
    virtual bool setSingleImage(Orv::Image& image) = 0;
    // True when the file gave an agent that took its initial parameters.
    virtual bool isHdrSourceName(const std::string& path) = 0;
    virtual void requestInputThumbnail(const std::string& id, std::int32_t index, const Orv::Size& size,
                                       std::uint64_t sequenceNumber) = 0;
    virtual void setUsePreProcessedImage(bool on) = 0;
    // Whether the merge page, the one view of the merged previews, is in
    // view (GUI thread). While it is not, the previews asked for are not
    // rendered; when it comes back, the last one asked for is.
    virtual void setMergePreviewsShown(bool shown) = 0;
    // The first input's profile with one reference for the caller, or null.
    virtual Orv::ColorSpace* getInputColorProfile() = 0;
};

} // namespace vel::plugin::logic
