/*
 * Moves tag values between libtiff directories and the Exif container, in both directions. Reading
 * and writing a single field both rest on the field's libtiff description, which decides the
 * variadic signature, and on shared helpers that convert between raw elements and Value objects.
 * On the read side, image tags come first, then the EXIF and GPS directories, each of which
 * replaces the handle's current directory. On the write side, the two custom directories must be
 * written before the image tags are set, because starting one discards the values held in the
 * current directory. The resulting offsets go back to the caller.
 */
#include "TiffFields.h"

#include "ExifCodec.h"
#include "FrameworkLog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace Orv::detail {

namespace {

// The descriptive ASCII tags of an image directory that travel as EXIF.
constexpr std::array<std::uint16_t, 8> kDescriptiveTextTags{
    TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE, TIFFTAG_MODEL, TIFFTAG_SOFTWARE,
    TIFFTAG_DATETIME, TIFFTAG_ARTIST, TIFFTAG_HOSTCOMPUTER, TIFFTAG_COPYRIGHT,
};

// Gives the size of one element as libtiff holds it in memory, not in the file: a rational is a
// float or double here, not a pair of integers. Zero marks a type these helpers do not convert,
// and callers must test for it before using the size as a stride.
int StorageSize(TIFFDataType type, int setGetSize)
{
    switch (type) {
    case TIFF_BYTE: case TIFF_SBYTE: case TIFF_UNDEFINED: return 1;
    case TIFF_SHORT: case TIFF_SSHORT: return 2;
    case TIFF_LONG: case TIFF_SLONG: case TIFF_IFD: return 4;
    case TIFF_RATIONAL: case TIFF_SRATIONAL: return setGetSize == 8 ? 8 : 4;
    case TIFF_FLOAT: return 4;
    case TIFF_DOUBLE: return 8;
    default: return 0;
    }
}

// Decodes one element into a Value, widening small integers to 32 bits and floats to double. The
// signed cases keep the sign, so a signed byte 0xFF becomes -1 and not 255. memcpy avoids
// alignment and aliasing assumptions about the source bytes.
Value Element(const std::uint8_t* data, TIFFDataType type, int size)
{
    switch (type) {
    case TIFF_BYTE: case TIFF_UNDEFINED: return Value(std::uint32_t{data[0]});
    case TIFF_SBYTE: return Value(std::int32_t{static_cast<std::int8_t>(data[0])});
    case TIFF_SHORT: { std::uint16_t v; std::memcpy(&v, data, 2); return Value(std::uint32_t{v}); }
    case TIFF_SSHORT: { std::int16_t v; std::memcpy(&v, data, 2); return Value(std::int32_t{v}); }
    case TIFF_LONG: case TIFF_IFD: { std::uint32_t v; std::memcpy(&v, data, 4); return Value(v); }
    case TIFF_SLONG: { std::int32_t v; std::memcpy(&v, data, 4); return Value(v); }
    case TIFF_RATIONAL: case TIFF_SRATIONAL: case TIFF_FLOAT: case TIFF_DOUBLE:
        if (size == 8) { double v; std::memcpy(&v, data, 8); return Value(v); }
        else { float v; std::memcpy(&v, data, 4); return Value(static_cast<double>(v)); }
    default: return Value();
    }
}

// Inverse of Element: converts a Value and stores it in the field's memory layout. A number
// outside an 8- or 16-bit type clears ok, so 256 for an unsigned byte is refused instead of stored
// as 0. The bytes may be written even then, so the caller must drop the buffer when ok is false.
void Store(std::uint8_t* data, TIFFDataType type, int size, const Value& value, bool& ok)
{
    switch (type) {
    case TIFF_BYTE: case TIFF_UNDEFINED: { const auto v = value.AsUnsignedInt(&ok); ok = ok && v <= 0xFF; data[0] = static_cast<std::uint8_t>(v); break; }
    case TIFF_SBYTE: { const auto v = value.AsInt(&ok); ok = ok && v >= -128 && v <= 127; data[0] = static_cast<std::uint8_t>(v); break; }
    case TIFF_SHORT: { const auto v = value.AsUnsignedInt(&ok); ok = ok && v <= 0xFFFF; const auto s = static_cast<std::uint16_t>(v); std::memcpy(data, &s, 2); break; }
    case TIFF_SSHORT: { const auto v = value.AsInt(&ok); ok = ok && v >= -32768 && v <= 32767; const auto s = static_cast<std::int16_t>(v); std::memcpy(data, &s, 2); break; }
    case TIFF_LONG: case TIFF_IFD: { const auto v = value.AsUnsignedInt(&ok); std::memcpy(data, &v, 4); break; }
    case TIFF_SLONG: { const auto v = value.AsInt(&ok); std::memcpy(data, &v, 4); break; }
    case TIFF_RATIONAL: case TIFF_SRATIONAL: case TIFF_FLOAT: case TIFF_DOUBLE: {
        const double v = value.AsDouble(&ok);
        if (size == 8) std::memcpy(data, &v, 8);
        else { const auto f = static_cast<float>(v); std::memcpy(data, &f, 4); }
        break;
    }
    default: ok = false;
    }
}

} // namespace

// Reads a field from the current directory, choosing the TIFFGetField arguments from the field
// description. An absent field, an unsupported type or an empty array gives an invalid Value,
// which callers can test with IsValid.
Value ReadTiffField(TIFF* tif, const TIFFField* field)
{
    const std::uint32_t tag = TIFFFieldTag(field);
    const TIFFDataType type = TIFFFieldDataType(field);
    const int passCount = TIFFFieldPassCount(field);
    const int readCount = TIFFFieldReadCount(field);
    const int size = StorageSize(type, TIFFFieldSetGetSize(field));

    if (type == TIFF_ASCII) {
        const char* text = nullptr;
        // With a passed count, libtiff writes the count through the first pointer, so the
        // variable's width must match the field: 32 bits when the count size is 4, otherwise 16.
        if (passCount) {
            if (TIFFFieldSetGetCountSize(field) == 4) {
                std::uint32_t count = 0;
                if (!TIFFGetField(tif, tag, &count, &text) || !text)
                    return Value();
                // The text ends at the first NUL or at the count, whichever comes first; a count
                // of 4 over "abc" and its NUL gives "abc".
                return Value(std::string(text, strnlen(text, count)));
            }
            std::uint16_t count = 0;
            if (!TIFFGetField(tif, tag, &count, &text) || !text)
                return Value();
            return Value(std::string(text, strnlen(text, count)));
        }
        if (!TIFFGetField(tif, tag, &text) || !text)
            return Value();
        return Value(std::string(text));
    }
    if (size == 0)
        return Value();

    const std::uint8_t* data = nullptr;
    std::uint32_t count = 0;
    // libtiff writes a single value straight into this buffer with the field's own type, hence the
    // alignment and the room for the widest element.
    alignas(8) std::uint8_t scalar[16] = {};
    if (passCount) {
        void* pointer = nullptr;
        if (TIFFFieldSetGetCountSize(field) == 4) {
            std::uint32_t n = 0;
            if (!TIFFGetField(tif, tag, &n, &pointer))
                return Value();
            count = n;
        } else {
            std::uint16_t n = 0;
            if (!TIFFGetField(tif, tag, &n, &pointer))
                return Value();
            count = n;
        }
        // The array still belongs to libtiff, so it is copied into Value objects before the
        // directory changes.
        data = static_cast<const std::uint8_t*>(pointer);
    } else if (readCount == 1) {
        if (!TIFFGetField(tif, tag, scalar))
            return Value();
        data = scalar;
        count = 1;
    } else if (readCount > 1) {
        void* pointer = nullptr;
        if (!TIFFGetField(tif, tag, &pointer))
            return Value();
        data = static_cast<const std::uint8_t*>(pointer);
        count = static_cast<std::uint32_t>(readCount);
    } else {
        // Without a passed count or a positive fixed count, the array length is unknown.
        return Value();
    }
    if (!data || count == 0)
        return Value();
    // Undefined data stays a byte array even with one byte, so it is tested before the
    // single-element case.
    if (type == TIFF_UNDEFINED)
        return Value(ByteArray(data, count));
    if (count == 1)
        return Element(data, type, size);
    ValueArray elements;
    // The index is widened before multiplying so that the offset is computed in size_t; with
    // 8-byte elements, the third starts at byte 16.
    for (std::uint32_t i = 0; i < count; ++i)
        elements.Append(Element(data + static_cast<std::size_t>(i) * size, type, size));
    return Value(elements);
}

// Sets a field in the current directory and returns false when the value does not fit the field's
// type or count. All elements are converted before TIFFSetField is called, so a refused value
// leaves the field untouched.
bool WriteTiffField(TIFF* tif, const TIFFField* field, const Value& value)
{
    const std::uint32_t tag = TIFFFieldTag(field);
    const TIFFDataType type = TIFFFieldDataType(field);
    const int passCount = TIFFFieldPassCount(field);
    const int writeCount = TIFFFieldWriteCount(field);
    const int countSize = TIFFFieldSetGetCountSize(field);
    const int size = StorageSize(type, TIFFFieldSetGetSize(field));

    if (type == TIFF_ASCII) {
        bool ok = false;
        const std::string text = value.AsString(&ok);
        if (!ok)
            return false;
        if (passCount) {
            // The count includes the terminating NUL: "abc" is passed as 4.
            const auto length = static_cast<std::uint32_t>(text.size() + 1);
            return countSize == 4 ? TIFFSetField(tif, tag, length, text.c_str()) != 0
                                  : TIFFSetField(tif, tag, static_cast<int>(length), text.c_str()) != 0;
        }
        return TIFFSetField(tif, tag, text.c_str()) != 0;
    }
    if (size == 0)
        return false;

    // Byte arrays, value arrays and single values are brought to one list, so the count and range
    // checks below apply to them alike.
    std::vector<Value> elements;
    if (value.IsTypeEqual(Value::kByteArray)) {
        const ByteArray bytes = value.AsByteArray();
        for (std::size_t i = 0; i < bytes.Count(); ++i)
            elements.emplace_back(std::uint32_t{bytes.Bytes()[i]});
    } else if (value.IsTypeEqual(Value::kValueArray)) {
        for (const Value& element : value.AsValueArray())
            elements.push_back(element);
    } else {
        elements.push_back(value);
    }
    if (elements.empty())
        return false;
    // libtiff reads writeCount elements from the pointer without knowing the buffer's length. Two
    // elements for a field of three would make it read past the end.
    if (!passCount && writeCount > 0 && static_cast<std::size_t>(writeCount) != elements.size())
        return false;

    std::vector<std::uint8_t> buffer(elements.size() * static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        bool ok = false;
        Store(buffer.data() + i * static_cast<std::size_t>(size), type, size, elements[i], ok);
        if (!ok)
            return false;
    }
    if (passCount) {
        const auto count = static_cast<std::uint32_t>(elements.size());
        // A 16-bit count cannot express more than 65535 elements, so a longer array is refused
        // rather than cut short.
        if (countSize == 2 && count > 0xFFFF)
            return false;
        // The argument must have the width libtiff fetches with va_arg; a 16-bit count arrives
        // promoted to int.
        return countSize == 4 ? TIFFSetField(tif, tag, count, buffer.data()) != 0
                              : TIFFSetField(tif, tag, static_cast<int>(count), buffer.data()) != 0;
    }
    // Fixed-length arrays go by pointer alone, since the field description already gives their
    // length.
    if (writeCount > 1)
        return TIFFSetField(tif, tag, buffer.data()) != 0;
    // A single value travels as a promoted vararg of the field's type.
    const Value& single = elements.front();
    // Store has already accepted this element, so the conversions are repeated without a status.
    // The list's element is used because value itself may be a one-element array.
    switch (type) {
    case TIFF_LONG: case TIFF_IFD: return TIFFSetField(tif, tag, single.AsUnsignedInt()) != 0;
    case TIFF_SLONG: return TIFFSetField(tif, tag, single.AsInt()) != 0;
    case TIFF_RATIONAL: case TIFF_SRATIONAL: case TIFF_FLOAT: case TIFF_DOUBLE:
        return TIFFSetField(tif, tag, single.AsDouble()) != 0;
    case TIFF_SBYTE: case TIFF_SSHORT: return TIFFSetField(tif, tag, static_cast<int>(single.AsInt())) != 0;
    default: return TIFFSetField(tif, tag, static_cast<int>(single.AsUnsignedInt())) != 0;
    }
}

namespace {

// Copies the known tags of a group from the current directory, which must already be the matching
// custom one, as TIFFFindField searches the field table in use. Structural tags are skipped except
// in the GPS group, and invalid values add no key.
void ReadGroup(TIFF* tif, const char* group, Exif& exif)
{
    for (const std::uint16_t tag : KnownExifTags(group)) {
        if (IsStructuralTag(tag) && std::strcmp(group, kExifGroupGps) != 0)
            continue;
        const TIFFField* field = TIFFFindField(tif, tag, TIFF_ANY);
        if (!field)
            continue;
        const Value value = ReadTiffField(tif, field);
        if (value.IsValid())
            exif.SetValue(ExifKeyName(group, tag), value);
    }
}

} // namespace

// Adds to exif what the current image directory and its linked directories hold. If either linked
// directory is read, the handle no longer stands on the image directory, so a caller needing image
// tags afterwards must select it again.
void ReadTiffExif(TIFF* tif, Exif& exif)
{
    for (const std::uint16_t tag : kDescriptiveTextTags) {
        const char* text = nullptr;
        if (TIFFGetField(tif, tag, &text) && text)
            exif.SetValue(ExifKeyName(kExifGroupImage, tag), Value(std::string(text)));
    }
    std::uint16_t orientation = 0;
    if (TIFFGetField(tif, TIFFTAG_ORIENTATION, &orientation))
        exif.SetValue(Exif::kMetaDataOrientationKey, Value(std::uint32_t{orientation}));

    // Both offsets are fetched before either directory is read, because reading the EXIF directory
    // replaces the one that holds the GPS offset.
    std::uint64_t exifOffset = 0;
    std::uint64_t gpsOffset = 0;
    const bool hasExif = TIFFGetField(tif, TIFFTAG_EXIFIFD, &exifOffset) && exifOffset != 0;
    const bool hasGps = TIFFGetField(tif, TIFFTAG_GPSIFD, &gpsOffset) && gpsOffset != 0;
    if (hasExif) {
        if (TIFFReadEXIFDirectory(tif, exifOffset))
            ReadGroup(tif, kExifGroupPhoto, exif);
        else
            ORV_LOG(kLogWarning, "Unreadable EXIF directory ignored");
    }
    if (hasGps) {
        if (TIFFReadGPSDirectory(tif, gpsOffset))
            ReadGroup(tif, kExifGroupGps, exif);
        else
            ORV_LOG(kLogWarning, "Unreadable GPS directory ignored");
    }
}

namespace {

// Writes one custom directory with the keys of a group; 0 when it has none.
bool WriteGroup(TIFF* tif, const Exif& exif, const char* group, bool exifDirectory, std::uint32_t width,
                std::uint32_t height, std::uint64_t& offset)
{
    offset = 0;
    std::vector<std::pair<std::uint16_t, Value>> entries;
    for (const std::string& key : exif.GetKeys()) {
        std::string keyGroup;
        std::uint16_t tag = 0;
        if (ParseExifKey(key, keyGroup, tag) && keyGroup == group && (!exifDirectory || !IsStructuralTag(tag)))
            entries.emplace_back(tag, exif.GetValue(key));
    }
    // Checked before the dimensions and version are added, so an image without keys in this group
    // gets no directory, and the current one stays untouched.
    if (entries.empty())
        return true;
    // libtiff 4.5 starts a new directory without freeing the values of the
    // current one.
    TIFFFreeDirectory(tif);
    if (exifDirectory) {
        TIFFCreateEXIFDirectory(tif);
        // The dimensions come from the image being written and are set after the collected keys,
        // so they prevail over an earlier entry for the same tag.
        entries.emplace_back(static_cast<std::uint16_t>(EXIFTAG_PIXELXDIMENSION), Value(width));
        entries.emplace_back(static_cast<std::uint16_t>(EXIFTAG_PIXELYDIMENSION), Value(height));
        const bool hasVersion = std::any_of(entries.begin(), entries.end(),
                                            [](const auto& e) { return e.first == EXIFTAG_EXIFVERSION; });
        if (!hasVersion)
            entries.emplace_back(static_cast<std::uint16_t>(EXIFTAG_EXIFVERSION), Value(ByteArray("0230", 4)));
    } else {
        TIFFCreateGPSDirectory(tif);
    }
    // A tag that libtiff does not know or whose value does not fit is logged and passed over; it
    // does not fail the directory.
    for (const auto& [tag, value] : entries) {
        const TIFFField* field = TIFFFindField(tif, tag, TIFF_ANY);
        if (!field || !WriteTiffField(tif, field, value))
            ORV_LOG(kLogDebug, "EXIF tag 0x%04x of %s not written to TIFF", tag, group);
    }
    return TIFFWriteCustomDirectory(tif, &offset) != 0;
}

} // namespace

// Writes the EXIF directory, then the GPS one, and hands back offsets for the caller to store in
// the image directory. Call it before setting image tags.
bool WriteTiffExifDirectories(TIFF* tif, const Exif& exif, std::uint32_t width, std::uint32_t height,
                              std::uint64_t& exifOffset, std::uint64_t& gpsOffset)
{
    const bool written = WriteGroup(tif, exif, kExifGroupPhoto, true, width, height, exifOffset) &&
                         WriteGroup(tif, exif, kExifGroupGps, false, width, height, gpsOffset);
    // The handle still holds the last custom directory and its field table; a fresh image
    // directory must replace it before image tags can be set.
    if (exifOffset != 0 || gpsOffset != 0) {
        TIFFFreeDirectory(tif); // as above
        TIFFCreateDirectory(tif);
    }
    return written;
}

// Sets the text tags and orientation in the current directory, so it belongs after
// WriteTiffExifDirectories, which would discard them. A value that does not convert leaves its tag
// unset.
void WriteTiffDescriptiveTags(TIFF* tif, const Exif& exif)
{
    for (const std::uint16_t tag : kDescriptiveTextTags) {
        bool ok = false;
        const std::string text = exif.GetValue(ExifKeyName(kExifGroupImage, tag)).AsString(&ok);
        if (ok)
            TIFFSetField(tif, tag, text.c_str());
    }
    bool ok = false;
    const std::uint32_t orientation = exif.GetValue(Exif::kMetaDataOrientationKey).AsUnsignedInt(&ok);
    // TIFF defines orientations 1 to 8; 0 or 9 is left out instead of being handed to libtiff.
    if (ok && orientation >= 1 && orientation <= 8)
        TIFFSetField(tif, TIFFTAG_ORIENTATION, static_cast<int>(orientation));
}

} // namespace Orv::detail
