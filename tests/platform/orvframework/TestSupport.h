#pragma once

#include "orv/Image.h"
#include "testsupport/OrvRef.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvtest {

// Records the framework's log lines (Orv::SetLoggingToUseCallback) while it lives.
class OrvLogCapture {
public:
    OrvLogCapture();
    ~OrvLogCapture();
    OrvLogCapture(const OrvLogCapture&) = delete;
    OrvLogCapture& operator=(const OrvLogCapture&) = delete;

    bool Contains(const std::string& text) const;
    // Lines at warning level or above.
    int Problems() const;
    std::vector<std::string> Lines() const;
    void Clear();
};

using ImageRef = testsupport::OrvRef<Orv::Image>;
using ColorSpaceRef = testsupport::OrvRef<Orv::ColorSpace>;

// A deterministic test pattern that uses the whole range of the type:
// smooth ramps with a hash-like component so that neighbours differ.
Orv::PixelData Pattern(Orv::SampleType type, Orv::SampleLayout layout, int width, int height);
// The generator's scene at this size (8- or 16-bit, or float).
Orv::PixelData Scene(Orv::SampleType type, int width, int height);

bool SamePixels(const Orv::PixelData& a, const Orv::PixelData& b);
// Largest difference of two 8-bit buffers of the same shape.
int MaxDifference8(const Orv::PixelData& a, const Orv::PixelData& b);

// A fresh folder for one test, removed afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Runs a program with arguments; its exit code, and its standard output in out.
int Run(const std::string& program, const std::vector<std::string>& arguments, std::string& out);

// An ICC profile made by lcms2 for the tests: a gray profile (readable, not
// exportable) and an RGB profile with other primaries than sRGB.
Orv::ByteArray GrayProfile();
Orv::ByteArray WideGamutProfile();
// Profiles of color models no image here has.
Orv::ByteArray LabProfile();
Orv::ByteArray CmykProfile();

} // namespace orvtest
