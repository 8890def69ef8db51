// The step's descriptor after a run: the result file, the corrections, the
// layer name and the result code that the palette and replays read.
#include "DescriptorResults.h"

#include "DescriptorKeys.h"

#include <hostutils/Descriptors.h>
#include <hostutils/FilterRecordQueries.h>
#include <hostutils/PhotoshopSuites.h>
#include <vuz/Utf8.h>

#include <spdlog/spdlog.h>

#include <cctype>

namespace {

// The host's Unicode text: UTF-16.
std::u16string toUtf16(const std::string& utf8)
{
    std::u16string text;
    for (const wchar_t wide : vuz::fromUtf8(utf8)) {
        const auto code = static_cast<char32_t>(wide);
        if (code < 0x10000) {
            text += static_cast<char16_t>(code);
        } else {
            text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    return text;
}

} // namespace

namespace vel::photoshop {

bool setErrorImpl(HostErr code, const std::string& callText)
{
    if (code == hostNoErr) {
        spdlog::trace("done {}", callText);
        return false;
    }
    char bytes[4];
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(static_cast<std::uint32_t>(code) >> (24 - 8 * i));
        bytes[i] = std::isprint(byte) ? static_cast<char>(byte) : '?';
    }
    spdlog::warn("error {} '{}{}{}{}' on {}", code, bytes[0], bytes[1], bytes[2], bytes[3], callText);
    return true;
}

} // namespace vel::photoshop

DescriptorStatus writeDescriptorResults(FilterRecord* record, const RunResult& result,
                                        const orv::vel4::rpc::PluginRunOptions& runOptions,
                                        const std::string& productName, const std::string& imageFilePath)
{
    const ResultInputs in{result.code,
                          runOptions.smartLayer,
                          result.applyOptions.useSmartObject,
                          result.applyOptions.layerMode,
                          runOptions.paletteCall,
                          vel::photoshop::isUIRequested(record),
                          vel::photoshop::checkAutomationPlugInsSupport(record)};
    spdlog::info("Write descriptor result. RetCode: {}; SmartLayer: {}, ApplyToSeparateLayer: {}", result.code,
                 in.smartLayer, in.layerMode == 0);
    if (result.code == kRunNothing)
        return kNothingToApply;
    auto writer = vel::photoshop::createWriteDescriptor(record);
    if (!writer)
        return kNoWriteDescriptor;

    writer->writeStringParamImpl(RAW_IMAGE_FILE_PATH_KEY, imageFilePath, "write RAW_IMAGE_FILE_PATH_KEY");
    writer->writeStringParamImpl(CONF_KEY, result.parameters, "write CONF_KEY");
    if (in.smartLayer || in.smartObject)
        writer->writeStringParamImpl(PARAMETERS_KEY, result.parameters, "write PARAMETERS_KEY");
    const std::string name = result.filterName.empty() ? productName : result.filterName;
    writer->writeSimpleStringParamImpl(NAME_DESCRIPTOR_KEY, name, "write NAME_DESCRIPTOR_KEY");
    if (!result.applyOptions.nextPluginName.empty())
        writer->writeSimpleStringParamImpl(NEXT_PLUGIN_DESCRIPTOR_KEY, result.applyOptions.nextPluginName,
                                           "write NEXT_PLUGIN_DESCRIPTOR_KEY");
    writer->writeIntParamImpl(KESTREL_CALL_MODE_KEY_ID, -1, "write KESTREL_CALL_MODE_KEY_ID");
    if (!in.paletteCall && !in.uiRequested)
        spdlog::info("Cleanup requested. no-UI mode.");
    writer->writeIntParamImpl(RESULT_DESCRIPTOR_KEY, resultDescriptorCode(in), "write RESULT_DESCRIPTOR_KEY");
    writer->release();
    writer.reset();

    writeLayerName(name, record);
    return statusAfterWrite(in);
}

void writeLayerName(const std::string& name, FilterRecord* record)
{
    using vel::photoshop::setErrorImpl;
    if (name.empty()) {
        spdlog::warn("Provided layer name is empty. Nothing to write to descriptor.");
        return;
    }
    vel::photoshop::PhotoshopSuites suites(record->sSPBasic);
    const HostDescriptorSuite* descriptors = suites.descriptorSuite();
    const HostUnicodeStringSuite* strings = suites.unicodeStringSuite();
    DescriptorParameters* parameters = record->descriptorParameters;
    if (!descriptors || !strings || !parameters) {
        spdlog::error("Can't write layer name when worked with suits. Error: {}", hostErrSuiteMissing);
        return;
    }
    const std::u16string text = toUtf16(name);
    HostUnicodeString unicode = nullptr;
    HostDescriptor object = nullptr;
    HostDescriptorHandle handle = nullptr;
    HostErr error = strings->MakeFromUnicode(reinterpret_cast<const std::uint16_t*>(text.data()), text.size(), &unicode);
    vel::photoshop::WrappedActorHolder holder(suites, unicode);
    if (!setErrorImpl(error, "MakeFromUnicode") &&
        !setErrorImpl(error = descriptors->HandleToDescriptor(parameters->descriptor, &object), "HandleToDescriptor") &&
        !setErrorImpl(error = descriptors->PutUnicodeString(object, NAME_DESCRIPTOR_KEY, unicode), "PutUnicodeString") &&
        !setErrorImpl(error = descriptors->AsHandle(object, &handle), "AsHandle")) {
        parameters->descriptor = handle;
    }
    if (object)
        descriptors->Free(object);
    if (error != hostNoErr)
        spdlog::error("Can't write layer name when worked with suits. Error: {}", error);
}
