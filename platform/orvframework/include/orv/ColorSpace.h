#pragma once

#include "orv/Object.h"
#include "orv/Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Orv {

// Profiles are small; a profile file larger than this is not read.
constexpr std::size_t kMaxICCProfileFileBytes = 64u << 20;

// An ICC color profile (read with lcms2). Immutable and reference-counted:
// create with new, hand on with Retain, end with Release.
class ColorSpace : public Object {
public:
    enum ProfileType : std::int32_t {
        kProfileTypeNone = -1, // no profile was created
        kProfileTypeRGB = 0,
        kProfileTypeGray = 1,
        kProfileTypeCMYK = 2,
        kProfileTypeLab = 3,
        kProfileTypeOther = 4,
    };

    // sRGB (IEC 61966-2.1), created, readable and exportable.
    ColorSpace();
    // The profile in an ICC file (UTF-8 path); not created when the file
    // cannot be read, is no regular file (a FIFO or device is refused without
    // waiting), is larger than kMaxICCProfileFileBytes or is no usable
    // profile (a line is logged).
    explicit ColorSpace(const std::string& iccPath);
    // A profile from its bytes; not created when they are no usable profile.
    ColorSpace(const void* bytes, std::size_t count);
    explicit ColorSpace(const ByteArray& bytes);

    // The framework's shared sRGB color space. It lives for the whole
    // program: do not Release it without a Retain of your own.
    static ColorSpace* sRGBColorSpace();

    bool IsProfileCreated() const { return m_type != kProfileTypeNone; }
    // Pixels of this space can be converted to others: an RGB or gray profile
    // of a device or color-space class that can be used as input.
    bool IsValidForReadingData() const { return m_readable; }
    // Pixels can be converted into this space and written with it: an RGB
    // profile of a display, output or color-space class usable as output.
    bool IsValidForExportingData() const { return m_exportable; }
    ProfileType GetProfileType() const { return m_type; }
    // The profile's own description ("sRGB built-in" for the default).
    const std::string& GetDescription() const { return m_description; }
    // The ICC bytes; empty when no profile was created.
    ByteArray GetICCProfileData() const { return m_bytes; }
    // Same profile bytes.
    bool Equals(const ColorSpace& other) const { return m_bytes == other.m_bytes; }

    // Writes the ICC bytes to a new file (UTF-8 path). The file is created
    // exclusively: an existing file or link at the path makes it fail.
    bool Dump(const std::string& utf8Path) const;

protected:
    ~ColorSpace() override = default;

private:
    void Adopt(const void* bytes, std::size_t count, const std::string& origin);

    ByteArray m_bytes;
    ProfileType m_type = kProfileTypeNone;
    bool m_readable = false;
    bool m_exportable = false;
    std::string m_description;
};

// A color: a color space and three components, nominally 0..1 (red, green,
// blue in an RGB space; a gray space uses the first). The color keeps a
// reference to its space.
class Color {
public:
    // Black in sRGB.
    Color();
    // A null space means sRGB.
    Color(const ColorSpace* space, float c0, float c1, float c2);
    Color(const Color& other);
    Color& operator=(const Color& other);
    ~Color();

    ColorSpace* GetColorSpace() const { return m_space; }
    std::array<float, 3> GetComponents() const { return m_components; }
    void SetComponents(float c0, float c1, float c2) { m_components = {c0, c1, c2}; }
    // The components as red, green and blue (meaningful in an RGB space).
    std::array<float, 3> GetRGB() const { return m_components; }

    // Hue, saturation and lightness, each 0..1, of RGB components in 0..1.
    static std::array<float, 3> RGBToHSL(float red, float green, float blue);

private:
    ColorSpace* m_space = nullptr;
    std::array<float, 3> m_components{0.0f, 0.0f, 0.0f};
};

} // namespace Orv
