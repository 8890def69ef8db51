#include "velparams/VelParams.h"

#include "orv/Image.h"
#include "orv/Logging.h"
#include "orv/Testing.h"

namespace vel {

namespace {

constexpr const char* kLogCategory = "vel_params";
constexpr int kLogError = 4;

std::string TextItem(const Orv::Metadata::Metadata& metadata, Orv::Metadata::TagId tag)
{
    const auto item = metadata.GetTagItem(tag);
    if (item && std::holds_alternative<std::string>(*item))
        return std::get<std::string>(*item);
    return std::string();
}

} // namespace

std::string readVelParameters(const std::string& utf8Path, int mode)
{
    Orv::testing::RecordCall("readVelParameters", utf8Path);
    if (mode != kAnyVelParameters && mode != kNondestructiveVelParameters) {
        Orv::Log(kLogCategory, kLogError, "readVelParameters: unknown mode %d for %s", mode, utf8Path.c_str());
        return std::string();
    }
    // The sidecar is a fall-back of the any-text mode only: a non-destructive
    // file always holds its own block.
    Orv::Dictionary options;
    options.SetValueForKey(Orv::kImageLoadOptionXMPSidecar, Orv::Value(mode == kAnyVelParameters));
    Orv::ImageStatus status;
    Orv::Image* info = Orv::LoadInfoImage(utf8Path, options, status, nullptr);
    if (!info) {
        Orv::Log(kLogCategory, kLogError, "readVelParameters: cannot read %s (status %d)", utf8Path.c_str(), status.code);
        return std::string();
    }
    const auto metadata = info->GetMetadata();
    info->Release();
    if (mode == kNondestructiveVelParameters)
        return Orv::IsNondestructiveTiffImage(utf8Path, std::string())
                   ? TextItem(*metadata, Orv::Metadata::kTagNonDestructiveData)
                   : std::string();
    std::string text = TextItem(*metadata, Orv::Metadata::kTagNonDestructiveData);
    if (text.empty())
        text = TextItem(*metadata, Orv::Metadata::kTagLegacyParameters);
    return text;
}

} // namespace vel
