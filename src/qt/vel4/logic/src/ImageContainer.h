#pragma once

#include "IImageContainer.h"
#include "SmartCopyPasteDataHandler.h"
#include "common/OrvImagePtr.h"

#include "orv/Image.h"
#include "orv/RowsReady.h"
#include "orv/Value.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vel::plugin::logic {

class IContext;

// The images of the one open document: the input image with its EXIF and
// metadata, the output preview, the pixel store that the render tasks fill,
// and the document's non-destructive data block.
class ImageContainer : public IImageContainer {
public:
    ImageContainer(const std::string& productName, const std::string& version, IContext* context,
                   const std::string& dynamicFilterKey);
    ~ImageContainer() override;
    ImageContainer(const ImageContainer&) = delete;
    ImageContainer& operator=(const ImageContainer&) = delete;

    bool isGrayscale() const override;
    std::string readStoredParameters(const std::string& path) override;
    LoadResult loadImage(const std::string& path, const std::string& applicationTypeName, Orv::Progress* progress,
                         bool notify, const std::string& givenParameters, bool discardGivenParameters) override;
    Orv::Image* loadRawImage(const std::wstring& rawPath, std::int32_t width, std::int32_t height,
                             std::int32_t bitsPerSample, const std::wstring& iccPath,
                             const RawExifOverrides* overrides) override;
    void loadPixelDataImage(OrvImagePtr image, Orv::Image* sourceImage, const std::string& parameters) override;
    bool saveImage(const std::wstring& path, Orv::Dictionary parameters, const SaveOptions& options,
                   Orv::Progress* progress, bool nonDestructive, const std::string& applicationTypeName,
                   bool useTemporaryFile) override;
    bool saveForPhotoshop(const std::string& path) override;
    Orv::Color getInputColorAtPoint(float x, float y, float extent, int& pixelCount) override;
    Orv::Color getOutputColorAtPoint(float x, float y) override;
    std::shared_ptr<const Orv::Exif> getExif() const override;
    std::shared_ptr<const Orv::Metadata::Metadata> getMetadata() const override;
    std::shared_ptr<Orv::PixelData> getPixelData(ImageType type) override;
    // An image open before the run stays the input afterwards, with its EXIF,
    // its block and its previews; without one the run's image stays.
    bool processImage(const std::shared_ptr<IGeneralProcessingEngine>& engine, const std::string& inputPath,
                      const std::string& outputPath, const SaveOptions& options, Orv::Dictionary parameters,
                      std::shared_ptr<Orv::Progress> parentProgress, const std::string& applicationTypeName,
                      bool useTemporaryFile) override;
    // processImage for the image that is open already (loadImage): renders it
    // with the parameters and saves the result, without loading it again.
    bool processOpenImage(const std::shared_ptr<IGeneralProcessingEngine>& engine, const std::string& outputPath,
                          const SaveOptions& options, Orv::Dictionary parameters,
                          std::shared_ptr<Orv::Progress> parentProgress, const std::string& applicationTypeName,
                          bool useTemporaryFile);
    void allocateFullScaleOutputPixelData(std::int32_t sampleType) override;
    ResultImage createResultImage() override;
    void setOutputSampleType(const Orv::SampleType& sampleType) override;
    std::int32_t getOutputSampleType() const override;
    Orv::SampleType getInputSampleType() const override;
    void initOutputSampleTypeFromFile(const std::string& path) override;
    void setOutputColorSpace(Orv::ColorSpace* colorSpace) override;
    void setFullImageSize(const Orv::Size& size) override;
    std::vector<std::string> getNondestructiveStringList() const override;
    bool hasInputImage() const override;
    bool hasUnreadableStoredCorrections() const override;
    std::string storedCorrectionsDamage() const override;
    void setOutputImageData(const OutputImageData& data, Orv::Image* sourceImage) override;
    // The unprocessed image that a non-destructive TIFF stores beside the
    // result (not owned): the input image here.
    virtual Orv::Image* imageForNondestructive();

    // What the engine and its tasks use.
    std::shared_ptr<Orv::PixelData> resizePixelData(ImageType type, const Orv::Size& size,
                                                    Orv::SampleType sampleType) override;
    void setOutputPixelData(std::shared_ptr<Orv::PixelData> pixelData) override;
    void releasePixelData(ImageType type) override;
    std::uint32_t getFullScale() const override;
    std::int32_t getInputRotation() const override;
    const Orv::Image* getInputImage() const override;

    // The Result buffer as an upright image with the input's EXIF and the
    // output color space; empty when there is no Result buffer.
    OrvImagePtr getImageWithExif();
    // The document's non-destructive data block.
    const SmartCopyPasteDataHandler& dataHandler() const { return m_dataHandler; }

protected:
    // Loads the file into the holder (releasing what it held) and feeds the
    // handler; returns the stored parameter text.
    virtual std::string loadImageFile(const std::string& path, const Orv::Dictionary& options,
                                      SmartCopyPasteDataHandler& handler, OrvImagePtr& holder,
                                      Orv::Progress* progress, Orv::ImageStatus& status);
    virtual std::string readPluginParameters(const std::string& path, SmartCopyPasteDataHandler& handler);

    // Resets the previews and the full scale for a new image, then announces it.
    void notifyImageLoaded(const Orv::Image* image, bool notify, const std::string& text, const LoadParams& params);
    // New blank output, loupe and navigator buffers.
    void resetPixelData();
    // Runs the emission on the GUI thread and waits for its slots.
    void emitOnGuiThread(const std::function<void()>& emission);
    // An empty block of this product (one placeholder entry without corrections).
    void resetNonDestructiveData();
    // Whether the block was read by readStoredParameters for the image that
    // opens next (rather than left by the previous document); answered once.
    bool takeBlockReadForNextImage();

    IContext* m_context;
    std::shared_ptr<const Orv::Exif> m_inputExif;
    OrvImagePtr m_inputImage;
    std::shared_ptr<Orv::PixelData> m_outputPixelData;
    std::map<ImageType, std::shared_ptr<Orv::PixelData>> m_pixelStore;
    std::uint32_t m_fullScale = 0;
    SmartCopyPasteDataHandler m_dataHandler;
    mutable std::mutex m_imagesMutex;
    bool m_grayscale = false;
    Orv::SampleType m_outputSampleType = Orv::kSampleTypeNone;
    Orv::ColorSpace* m_outputColorSpace = nullptr; // one reference held
    // Given to the next result buffer, whose save waits on its rows.
    std::shared_ptr<Orv::RowsReady> m_streamedResultRows;

private:
    const std::string m_version;
    bool m_blockReadForNextImage = false;

private:
    class KeptOpenImage;

    // Reads the file into the input image with its EXIF and its block (the
    // previews are left alone); false, the EXIF gone, when it cannot be read.
    bool readInputFile(const std::string& path, Orv::Progress* progress, Orv::ImageStatus& status,
                       std::string& text);
    // The render and save stages of a processing run; progress is the run's
    // own (a third for each stage), parentProgress completes on every way out.
    bool renderAndSave(const std::shared_ptr<IGeneralProcessingEngine>& engine, const std::string& outputPath,
                       const SaveOptions& options, Orv::Dictionary parameters,
                       const std::shared_ptr<Orv::Progress>& parentProgress, Orv::Progress& progress,
                       const std::string& applicationTypeName, bool useTemporaryFile);
    // saveImage without releasing the result and announcing the save.
    bool writeResultFile(const std::wstring& path, Orv::Dictionary parameters, const SaveOptions& options,
                         Orv::Progress* progress, bool nonDestructive, const std::string& applicationTypeName,
                         bool useTemporaryFile);
    void releaseSavedResult();
    bool writeImage(const std::wstring& target, const Orv::Dictionary& parameters, const SaveOptions& options,
                    Orv::Progress* progress);
    bool writeNondestructiveTiff(const std::wstring& target, const Orv::Dictionary& parameters,
                                 const SaveOptions& options, Orv::Progress* progress,
                                 const std::string& applicationTypeName);
    std::shared_ptr<const Orv::Metadata::Metadata> updatedMetadata(const std::set<Orv::Metadata::TagId>& remove,
                                                                   const std::map<Orv::Metadata::TagId,
                                                                                  Orv::Metadata::TagValue>& set) const;
};

// The framework's save options for the user's choices.
Orv::Dictionary buildSaveOptions(const IImageContainer::SaveOptions& options);
Orv::Image::TIFFSaveOptions tiffSaveOptions(const IImageContainer::SaveOptions& options);
Orv::Image::JPEGSaveOptions jpegSaveOptions(const IImageContainer::SaveOptions& options);
// Bits per sample of a raw result: 8, 16, 32, or 0 for a type the host cannot take.
std::uint32_t rawSampleDepth(Orv::SampleType sampleType);

} // namespace vel::plugin::logic

// The loading steps shared by the containers.
namespace vel::plugin::common {

using vel::plugin::logic::OrvImagePtr;
using vel::plugin::logic::SmartCopyPasteDataHandler;

// The non-destructive parameters stored in the file (read for every format);
// true only for a TIFF file that has them.
bool hasStoredParameters(const std::string& path, std::string& text);
// The file as it is; the block of a TIFF file (any stored text) goes to the
// handler; other formats leave the handler as it is.
void loadFullImageAndStoredData(const std::string& path, const Orv::Dictionary& options,
                                SmartCopyPasteDataHandler& handler, OrvImagePtr& holder, Orv::Progress* progress,
                                Orv::ImageStatus& status);
std::string loadImageFile(const std::string& path, const Orv::Dictionary& options, SmartCopyPasteDataHandler& handler,
                          OrvImagePtr& holder, Orv::Progress* progress, Orv::ImageStatus& status);
std::string loadImageFileForRazodivaz(const std::string& path, const Orv::Dictionary& options,
                                      SmartCopyPasteDataHandler& handler, OrvImagePtr& holder,
                                      Orv::Progress* progress, Orv::ImageStatus& status);
std::string readPluginParameters(const std::string& path, SmartCopyPasteDataHandler& handler);
std::string readPluginParametersWithXmp(const std::string& path, SmartCopyPasteDataHandler& handler);
// This product's stored corrections as compact JSON, when this product
// processed the image last; empty otherwise.
std::string currentPluginParamsText(const SmartCopyPasteDataHandler& handler);

} // namespace vel::plugin::common
