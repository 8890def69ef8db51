#include "hostutils/Descriptors.h"

#include "hostutils/PhotoshopSuites.h"

#include "UtilsLog.h"

#include <cstring>

namespace vel::photoshop {
namespace {

// The text of a handle the host gave; the handle is disposed of.
std::string takeHandleText(const FilterRecord* record, HostHandle handle)
{
    std::string text;
    const HandleProcs* procs = record->handleProcs;
    if (!handle || !procs)
        return text;
    const int32_t size = procs->getSizeProc(handle);
    if (const auto* data = static_cast<const char*>(procs->lockProc(handle, 0)); data && size > 0) {
        text.assign(data, static_cast<std::size_t>(size));
        // Texts may carry the terminator of a C string.
        if (const auto end = text.find('\0'); end != std::string::npos)
            text.resize(end);
        procs->unlockProc(handle);
    }
    procs->disposeProc(handle);
    return text;
}

} // namespace

ReadDescriptor::ReadDescriptor(std::map<HostKey, Value> values) : values_(std::move(values)) {}

ReadDescriptor::~ReadDescriptor() = default;

bool ReadDescriptor::hasParamImpl(HostKey key) const
{
    return values_.count(key) != 0;
}

std::optional<std::int32_t> ReadDescriptor::getInt(HostKey key) const
{
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::int32_t>(it->second))
        return std::nullopt;
    return std::get<std::int32_t>(it->second);
}

std::int32_t ReadDescriptor::getIntParamImpl(HostKey key) const
{
    return getInt(key).value_or(0);
}

std::string ReadDescriptor::getStringParamImpl(HostKey key) const
{
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second))
        return {};
    return std::get<std::string>(it->second);
}

std::unique_ptr<ReadDescriptor> createReadDescriptor(const FilterRecord* record)
{
    const DescriptorParameters* params = record ? record->descriptorParameters : nullptr;
    if (!params || !params->descriptor || !params->readDescriptorProcs)
        return nullptr;
    const ReadDescriptorProcs* procs = params->readDescriptorProcs;
    const HostKey noKeys[] = {0};
    HostReadDescriptor reader = procs->openReadDescriptorProc(params->descriptor, noKeys);
    if (!reader)
        return nullptr;
    std::map<HostKey, ReadDescriptor::Value> values;
    HostKey key = 0;
    HostKey type = 0;
    int32_t flags = 0;
    while (procs->getKeyProc(reader, &key, &type, &flags)) {
        if (type == hostTypeInteger) {
            int32_t value = 0;
            if (procs->getIntegerProc(reader, &value) == hostNoErr)
                values[key] = value;
        } else if (type == hostTypeText || type == hostTypeUnicode) {
            HostHandle handle = nullptr;
            if (procs->getTextProc(reader, &handle) == hostNoErr)
                values[key] = takeHandleText(record, handle);
        } else if (type == hostTypeString) {
            char text[256] = {};
            if (procs->getStringProc(reader, text) == hostNoErr)
                values[key] = std::string(text);
        }
    }
    procs->closeReadDescriptorProc(reader);
    return std::make_unique<ReadDescriptor>(std::move(values));
}

WriteDescriptor::WriteDescriptor(FilterRecord* record, HostWriteDescriptor writer) : record_(record), writer_(writer) {}

WriteDescriptor::~WriteDescriptor()
{
    release();
}

HostErr WriteDescriptor::writeStringParamImpl(HostKey key, const std::string& utf8, const std::string& callText)
{
    const HandleProcs* handles = record_->handleProcs;
    if (!writer_ || !handles)
        return logHostResult(hostErrBadParameters, callText);
    HostHandle handle = handles->newProc(static_cast<int32_t>(utf8.size()));
    if (!handle)
        return logHostResult(hostErrMemory, callText);
    HostErr result = hostErrMemory;
    if (void* data = handles->lockProc(handle, 0)) {
        std::memcpy(data, utf8.data(), utf8.size());
        handles->unlockProc(handle);
        result = record_->descriptorParameters->writeDescriptorProcs->putTextProc(writer_, key, handle);
    }
    handles->disposeProc(handle);
    return logHostResult(result, callText);
}

HostErr WriteDescriptor::writeSimpleStringParamImpl(HostKey key, const std::string& text, const std::string& callText)
{
    if (!writer_)
        return logHostResult(hostErrBadParameters, callText);
    // Short texts hold at most 255 bytes.
    const std::string shortText = text.substr(0, 255);
    return logHostResult(record_->descriptorParameters->writeDescriptorProcs->putStringProc(writer_, key, shortText.c_str()),
                         callText);
}

HostErr WriteDescriptor::writeIntParamImpl(HostKey key, std::int32_t value, const std::string& callText)
{
    if (!writer_)
        return logHostResult(hostErrBadParameters, callText);
    return logHostResult(record_->descriptorParameters->writeDescriptorProcs->putIntegerProc(writer_, key, value),
                         callText);
}

HostErr WriteDescriptor::release()
{
    if (!writer_)
        return hostNoErr;
    HostDescriptorHandle written = nullptr;
    DescriptorParameters* params = record_->descriptorParameters;
    const HostErr result = params->writeDescriptorProcs->closeWriteDescriptorProc(writer_, &written);
    writer_ = nullptr;
    if (result == hostNoErr)
        params->descriptor = written;
    return logHostResult(result, "closeWriteDescriptor");
}

std::unique_ptr<WriteDescriptor> createWriteDescriptor(FilterRecord* record)
{
    DescriptorParameters* params = record ? record->descriptorParameters : nullptr;
    if (!params || !params->writeDescriptorProcs)
        return nullptr;
    HostWriteDescriptor writer = params->writeDescriptorProcs->openWriteDescriptorProc();
    if (!writer)
        return nullptr;
    return std::make_unique<WriteDescriptor>(record, writer);
}

PhotoshopActionDescriptor::PhotoshopActionDescriptor(PhotoshopSuites& suites) : suites_(suites)
{
    if (const HostDescriptorSuite* suite = suites_.descriptorSuite(); suite && suite->Make(&descriptor_) == hostNoErr)
        owned_ = true;
    else
        descriptor_ = nullptr;
}

PhotoshopActionDescriptor::PhotoshopActionDescriptor(PhotoshopSuites& suites, HostDescriptor borrowed)
    : suites_(suites), descriptor_(borrowed)
{
}

PhotoshopActionDescriptor::~PhotoshopActionDescriptor()
{
    if (owned_ && descriptor_)
        if (const HostDescriptorSuite* suite = suites_.descriptorSuite())
            suite->Free(descriptor_);
}

HostErr PhotoshopActionDescriptor::setSimpleStringParamImpl(HostKey key, const std::string& text,
                                                             const std::string& callText)
{
    const HostDescriptorSuite* suite = suites_.descriptorSuite();
    if (!suite || !descriptor_)
        return logHostResult(hostErrSuiteMissing, callText);
    return logHostResult(suite->PutString(descriptor_, key, text.substr(0, 255).c_str()), callText);
}

HostErr PhotoshopActionDescriptor::setIntParamImpl(HostKey key, std::int32_t value, const std::string& callText)
{
    const HostDescriptorSuite* suite = suites_.descriptorSuite();
    if (!suite || !descriptor_)
        return logHostResult(hostErrSuiteMissing, callText);
    return logHostResult(suite->PutInteger(descriptor_, key, value), callText);
}

} // namespace vel::photoshop
