#pragma once

#include "ImageContainer.h"

namespace vel::plugin::logic {

// The container of the two sharpening applications: a file with stored
// parameters is opened through its non-destructive source page first, and
// the framework's own copy of the stored text is what the handler gets.
class RazodivazImageContainer : public ImageContainer {
public:
    RazodivazImageContainer(const std::string& productName, const std::string& version, IContext* context,
                            const std::string& dynamicFilterKey);
    ~RazodivazImageContainer() override;

protected:
    std::string loadImageFile(const std::string& path, const Orv::Dictionary& options,
                              SmartCopyPasteDataHandler& handler, OrvImagePtr& holder, Orv::Progress* progress,
                              Orv::ImageStatus& status) override;
    std::string readPluginParameters(const std::string& path, SmartCopyPasteDataHandler& handler) override;
};

} // namespace vel::plugin::logic
