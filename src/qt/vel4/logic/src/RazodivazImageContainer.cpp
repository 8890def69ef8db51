/*
 * Overrides the two file-reading steps of ImageContainer, opening an image and reading its stored
 * parameters, by forwarding each to a helper in common; construction and everything else stay with
 * the base class.
 */
#include "RazodivazImageContainer.h"

namespace vel::plugin::logic {

RazodivazImageContainer::RazodivazImageContainer(const std::string& productName, const std::string& version,
                                                 IContext* context, const std::string& dynamicFilterKey)
    : ImageContainer(productName, version, context, dynamicFilterKey)
{
}

RazodivazImageContainer::~RazodivazImageContainer() = default;

std::string RazodivazImageContainer::loadImageFile(const std::string& path, const Orv::Dictionary& options,
                                                   SmartCopyPasteDataHandler& handler, OrvImagePtr& holder,
                                                   Orv::Progress* progress, Orv::ImageStatus& status)
{
    // Nothing is checked or cached here: errors and the returned text reach the caller just as the
    // helper gives them.
    return common::loadImageFileForRazodivaz(path, options, handler, holder, progress, status);
}

std::string RazodivazImageContainer::readPluginParameters(const std::string& path,
                                                          SmartCopyPasteDataHandler& handler)
{
    return common::readPluginParametersWithXmp(path, handler);
}

} // namespace vel::plugin::logic
