/*
 * Picks an application from a fixed table, by its command-line name or by the type name found in a
 * file, and drives that application's plug-in. A Processor builds the plug-in once; open() loads
 * an image into its container and catches the corrections announced during the load. process()
 * then renders that image if the path is the same, or hands the path to the container. The
 * restored text, the failure and the opened path describe the last open() only.
 */
#include "Processor.h"

#include "IGeneralProcessingEngine.h"
#include "IImageContainer.h"
#include "ImageContainer.h"
#include "RazodivazVelPlugin.h"
#include "VelPlugin.h"

#include "vuz/Log.h"

#include <boost/signals2/connection.hpp>
#include <orvengine/Engine.h>

#include <orv/Metadata.h>

#include <variant>

namespace vzprocess {

using namespace vel::plugin::logic;

namespace {

// The plug-in's version: the first component of the application version.
constexpr const char* kVersion = "7";

// Each entry holds the command-line name, the type name compared with a file's metadata, and
// whether the sharpening plug-in is used. Both lookups return the first match, so names and type
// names must each stay unique. Changing a type name stops files that carry the old one from being
// recognized.
const Application kApplications[] = {
    {"tamberapp", "Tamber", false},      {"silverlumo", "DuvuroLumo", false}, {"colorlumo", "ColorLumo", false},
    {"analoglumo", "ZozuraLumo", false}, {"quellapp", "Quell", false},        {"veradoreza", "ZRTRPS", true},
    {"sharpenout", "ZRTOS", true},
};

} // namespace

// The match is exact, including case: "Tamberapp" finds nothing.
std::optional<Application> findApplication(const std::string& name)
{
    for (const Application& application : kApplications)
        if (application.name == name)
            return application;
    return std::nullopt;
}

std::optional<Application> storedApplication(const std::string& path)
{
    Orv::ImageStatus status;
    const OrvImagePtr info(Orv::LoadInfoImage(path, Orv::Dictionary(), status, nullptr));
    const auto metadata = info ? info->GetMetadata() : nullptr;
    // A file that cannot be loaded, one without metadata and one without the tag all end as no
    // application. The type test must come before std::get below, which throws when the tag holds
    // something other than a string.
    const auto item = metadata ? metadata->GetTagItem(Orv::Metadata::kTagApplicationType) : std::nullopt;
    if (!item || !std::holds_alternative<std::string>(*item))
        return std::nullopt;
    for (const Application& application : kApplications)
        if (application.typeName == std::get<std::string>(*item))
            return application;
    return std::nullopt;
}

Processor::Processor(const Application& chosen) : application(chosen)
{
    // The plug-in receives the address of context, so that member must stay declared before
    // plugin: members are destroyed in reverse order.
    auto configuration = createEngineConfiguration();
    if (application.sharpening)
        plugin = std::make_shared<RazodivazVelPlugin>(configuration, application.name, kVersion, &context, "");
    else
        plugin = std::make_shared<VelPlugin>(configuration, application.name, kVersion, &context, "");
}

Processor::~Processor() = default;

bool Processor::open(const std::string& path)
{
    // Cleared first, so that a failed open leaves no corrections or path from the image before it.
    restored.clear();
    failure.clear();
    openedPath.clear();
    // The connection must exist before loadImage() is called, since the corrections arrive by
    // signal during the load. It ends when this function returns, so the lambda holding this is
    // not called later. Parameters from any source but the file are ignored.
    const std::shared_ptr<IImageContainer> container = plugin->getProcessingEngine()->getImageContainer();
    // What the user interface's correction controller would restore.
    const boost::signals2::scoped_connection announced = container->imageLoaded.connect(
        [this](const std::string& text, const IImageContainer::LoadParams& params) {
            if (params.source == IImageContainer::ParamsSource::FromFile)
                restored = text;
        });
    const IImageContainer::LoadResult result =
        container->loadImage(path, application.typeName, nullptr, true, std::string(), false);
    // Success is judged by whether the container holds an image, not by the status, which only
    // supplies the text: message "A" with detail "B" becomes "A (B)".
    if (!container->hasInputImage()) {
        failure = result.status.message.empty() ? std::string("no image was loaded") : result.status.message;
        if (!result.status.detail.empty())
            failure += " (" + result.status.detail + ")";
        VUZ_ERROR("cannot open {}: {}", path, failure);
        openedPath.clear();
        return false;
    }
    // Set only after a successful load, because process() takes a matching path as proof that the
    // container holds this image.
    openedPath = path;
    return true;
}

std::string Processor::storedCorrectionsDamage() const
{
    return plugin->getProcessingEngine()->getImageContainer()->storedCorrectionsDamage();
}

std::string Processor::openedImageDescription() const
{
    const Orv::Image* image = plugin->getProcessingEngine()->getImageContainer()->getInputImage();
    if (!image)
        return "no image";
    // An image 6000 wide and 4000 high gives "6000x4000".
    return std::to_string(image->Size().width) + "x" + std::to_string(image->Size().height);
}

bool Processor::process(const std::string& input, const std::string& output, const Orv::Dictionary& parameters,
                        bool nonDestructive, unsigned jpegQuality, bool tiffCompression)
{
    const std::shared_ptr<IProcessingEngine> engine = plugin->getProcessingEngine();
    const auto general = std::dynamic_pointer_cast<IGeneralProcessingEngine>(engine);
    IImageContainer::SaveOptions options;
    options.tiffCompression = tiffCompression ? 1 : 0;
    options.jpegQuality = jpegQuality;
    // A non-empty application type name makes the result non-destructive.
    const std::string typeName = nonDestructive ? application.typeName : std::string();
    const std::shared_ptr<IImageContainer> container = engine->getImageContainer();
    // The image open() decoded is rendered as it is, not decoded again.
    const auto open = std::dynamic_pointer_cast<ImageContainer>(container);
    // The paths are compared as text: after opening "a.jpg", a request for "./a.jpg" does not
    // match and goes through processImage() with the same options and parameters.
    if (open && open->hasInputImage() && openedPath == input)
        return open->processOpenImage(general, output, options, parameters, nullptr, typeName, true);
    return container->processImage(general, input, output, options, parameters, nullptr, typeName, true);
}

} // namespace vzprocess
