/*
 * Fetches the host's function suites on first use and gives them back together when the object is
 * destroyed. Each getter hands its name, version, slot and asked flag to acquire, which asks the
 * host once and from then on answers from the slot. The destructor releases the suites held in the
 * slots under the same names and versions. A getter can return null, so callers check the pointer
 * first, as the WrappedActorHolder destructor does.
 */
#include "hostutils/PhotoshopSuites.h"

namespace vel::photoshop {
namespace {

struct SuiteName {
    const char* name;
    int version;
};

constexpr SuiteName kDescriptor{kHostDescriptorSuite, kHostDescriptorSuiteVersion};
constexpr SuiteName kUnicode{kHostUnicodeStringSuite, kHostUnicodeStringSuiteVersion};
constexpr SuiteName kActionControl{kHostActionControlSuite, kHostActionControlSuiteVersion};
constexpr SuiteName kActionReference{kHostActionReferenceSuite, kHostActionReferenceSuiteVersion};
constexpr SuiteName kDocument{kHostDocumentSuite, kHostDocumentSuiteVersion};

} // namespace

PhotoshopSuites::PhotoshopSuites(SPBasicSuite* basic) : basic_(basic) {}

PhotoshopSuites::~PhotoshopSuites()
{
    if (!basic_)
        return;
    // Each slot must stand beside the name and version it was acquired with, because ReleaseSuite
    // is told only those two. A suite added to the class needs its entry here as well.
    const std::pair<const void*, SuiteName> held[] = {{descriptor_, kDescriptor},
                                                      {unicode_, kUnicode},
                                                      {actionControl_, kActionControl},
                                                      {actionReference_, kActionReference},
                                                      {document_, kDocument}};
    for (const auto& [suite, name] : held)
        if (suite)
            basic_->ReleaseSuite(name.name, name.version);
}

// The flag is set before the host answers, so a suite the host refuses is not requested again and
// later calls return the slot as it stands. Without a basic suite the flag stays clear.
const void* PhotoshopSuites::acquire(const char* name, int version, const void*& slot, bool& asked)
{
    if (!asked && basic_) {
        asked = true;
        const void* suite = nullptr;
        if (basic_->AcquireSuite(name, version, &suite) == hostNoErr)
            slot = suite;
    }
    return slot;
}

const HostDescriptorSuite* PhotoshopSuites::descriptorSuite()
{
    return static_cast<const HostDescriptorSuite*>(
        acquire(kDescriptor.name, kDescriptor.version, descriptor_, askedDescriptor_));
}

const HostUnicodeStringSuite* PhotoshopSuites::unicodeStringSuite()
{
    return static_cast<const HostUnicodeStringSuite*>(acquire(kUnicode.name, kUnicode.version, unicode_, askedUnicode_));
}

const HostActionControlSuite* PhotoshopSuites::actionControlSuite()
{
    return static_cast<const HostActionControlSuite*>(
        acquire(kActionControl.name, kActionControl.version, actionControl_, askedActionControl_));
}

const HostActionReferenceSuite* PhotoshopSuites::actionReferenceSuite()
{
    return static_cast<const HostActionReferenceSuite*>(
        acquire(kActionReference.name, kActionReference.version, actionReference_, askedActionReference_));
}

const HostDocumentSuite* PhotoshopSuites::documentSuite()
{
    return static_cast<const HostDocumentSuite*>(acquire(kDocument.name, kDocument.version, document_, askedDocument_));
}

WrappedActorHolder::~WrappedActorHolder()
{
    // The getter may acquire the suite here for the first time, if nothing else has needed it yet.
    if (string_)
        if (const HostUnicodeStringSuite* suite = suites_.unicodeStringSuite())
            suite->Release(string_);
}

} // namespace vel::photoshop
