#pragma once

#include "ImageContainer.h"

#include <string>

namespace vel::plugin::logic {

// The image container of the HDR application, on both sides of the merge:
// the merge engine's result task leaves the merged output here, the result
// image built from it becomes the toning side's input, and a non-destructive
// save stores the source image that reopens the edit.
class HdrImageContainer : public ImageContainer {
public:
    HdrImageContainer(const std::string& productName, const std::string& version, IContext* context,
                      const std::string& dynamicFilterKey);
    ~HdrImageContainer() override;

    // The merge side.
    // Takes one reference of a given source image; null keeps the held one.
    void setOutputImageData(const OutputImageData& data, Orv::Image* sourceImage) override;
    // The merged output as an unrotated image, with the held source image
    // (borrowed). An empty image when there is no valid merged output.
    // createResultImage gives a copy, and a merged output read on demand is
    // stored in the Result buffer first (a host's smart object is written
    // from there); takeResultImage gives an image over the merged output
    // itself, stored or read, which the container no longer holds.
    ResultImage createResultImage() override;
    ResultImage takeResultImage() override;

    // The toning side.
    // The merged image becomes the input image; blocks until the GUI thread
    // has run the load signals' slots. Takes one reference of a given source
    // image; null keeps the held one. Without an image nothing changes.
    void loadPixelDataImage(OrvImagePtr image, Orv::Image* sourceImage, const std::string& parameters) override;
    // The held source image, else the input image.
    Orv::Image* imageForNondestructive() override;
    // The sample type chosen for the result: the merged input's own is
    // floating point, which is not what the user saves.
    Orv::SampleType getInputSampleType() const override;

private:
    void replaceSourceImage(Orv::Image* image);
    // A merged output read on demand into the Result buffer; false when
    // there is no room for it (the buffer then says why).
    bool storeReadOutput();
    // Whether the merged output is valid; logs why not, and says in the
    // result whether it was over the limit of one image.
    bool validOutput(ResultImage& result) const;
    // The EXIF of the merged output without its rotation.
    Orv::Exif unrotatedExif() const;

    OutputImageData outputImageData;
    Orv::Image* sourceImage = nullptr; // one reference held
};

} // namespace vel::plugin::logic
