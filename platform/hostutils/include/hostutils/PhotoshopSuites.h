#pragma once

// The host's named suites, acquired through the basic suite when first asked
// for and released on destruction.

#include "hostutils/UtilsApi.h"

#include <hostsdk/DocumentSuite.h>
#include <hostsdk/PluginSuites.h>

#include <string>

namespace vel::photoshop {

class HOSTUTILS_API PhotoshopSuites {
public:
    explicit PhotoshopSuites(SPBasicSuite* basic);
    ~PhotoshopSuites();
    PhotoshopSuites(const PhotoshopSuites&) = delete;
    PhotoshopSuites& operator=(const PhotoshopSuites&) = delete;

    SPBasicSuite* basic() const { return basic_; }
    // Null when the host does not offer the suite.
    const HostDescriptorSuite* descriptorSuite();
    const HostUnicodeStringSuite* unicodeStringSuite();
    const HostActionControlSuite* actionControlSuite();
    const HostActionReferenceSuite* actionReferenceSuite();
    const HostDocumentSuite* documentSuite();

private:
    const void* acquire(const char* name, int version, const void*& slot, bool& asked);

    SPBasicSuite* basic_;
    const void* descriptor_ = nullptr;
    const void* unicode_ = nullptr;
    const void* actionControl_ = nullptr;
    const void* actionReference_ = nullptr;
    const void* document_ = nullptr;
    bool askedDescriptor_ = false;
    bool askedUnicode_ = false;
    bool askedActionControl_ = false;
    bool askedActionReference_ = false;
    bool askedDocument_ = false;
};

// Releases a host Unicode string when it goes out of scope.
class HOSTUTILS_API WrappedActorHolder {
public:
    WrappedActorHolder(PhotoshopSuites& suites, HostUnicodeString string) : suites_(suites), string_(string) {}
    ~WrappedActorHolder();
    WrappedActorHolder(const WrappedActorHolder&) = delete;
    WrappedActorHolder& operator=(const WrappedActorHolder&) = delete;

    HostUnicodeString get() const { return string_; }

private:
    PhotoshopSuites& suites_;
    HostUnicodeString string_;
};

} // namespace vel::photoshop
