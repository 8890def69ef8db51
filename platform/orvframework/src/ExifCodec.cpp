/*
 * Translates between an Exif object and the TIFF-structured EXIF payload, with exiv2 doing the
 * parsing and writing. Decoding turns each kept entry into a Value: text, a number, an array of
 * numbers or raw bytes. Encoding goes the other way, converting each Value to the type exiv2
 * expects for the tag, and then sets orientation, resolution and pixel dimensions itself. Both
 * directions skip structural tags, and the functions that call exiv2 hold its lock, which must be
 * recursive because encoding calls ParseExifKey while holding it.
 */
#include "ExifCodec.h"

#include "Exiv2Setup.h"
#include "FrameworkLog.h"

#include <exiv2/exiv2.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>

namespace Orv::detail {

// Decoding applies this list to the Image and Photo groups, encoding to all three. GPS tag numbers
// lie far below 254, so none of them match.
bool IsStructuralTag(std::uint16_t tag)
{
    switch (tag) {
    case 254: case 255: case 256: case 257: case 258: case 259: case 262: case 263: case 266: case 269:
    case 273: case 277: case 278: case 279: case 280: case 281: case 284: case 285: case 297: case 317:
    case 318: case 319: case 320: case 322: case 323: case 324: case 325: case 330: case 338: case 339:
    case 340: case 341: case 347: case 513: case 514: case 529: case 530: case 531: case 532: case 700:
    case 33723: case 34377: case 34665: case 34675: case 34853: case 37724: case 37500: case 40965:
        return true;
    default:
        return false;
    }
}

// These are the tags that EncodeExifBlob sets as XResolution, YResolution and ResolutionUnit.
bool IsResolutionTag(std::uint16_t tag)
{
    return tag == 282 || tag == 283 || tag == 296;
}

std::string ExifKeyName(const char* group, std::uint16_t tag)
{
    const auto exiv2 = LockExiv2();
    try {
        // ExifKey throws for a group or tag it cannot name; the fallback then builds a key such as
        // "Exif.Photo.0x1234" from the number.
        return Exiv2::ExifKey(tag, group).key();
    } catch (const std::exception&) {
        char name[64];
        std::snprintf(name, sizeof name, "Exif.%s.0x%04x", group, tag);
        return name;
    }
}

// Use group and tag only when the result is true: a key that parses but belongs to another group
// fills both and still returns false.
bool ParseExifKey(const std::string& key, std::string& group, std::uint16_t& tag)
{
    const auto exiv2 = LockExiv2();
    try {
        const Exiv2::ExifKey parsed(key);
        group = parsed.groupName();
        tag = parsed.tag();
    } catch (const std::exception&) {
        return false;
    }
    return group == kExifGroupImage || group == kExifGroupPhoto || group == kExifGroupGps;
}

// Builds a group's list on first use and keeps it until the process ends. The returned reference
// stays valid because adding other groups to a std::map does not move existing entries.
const std::vector<std::uint16_t>& KnownExifTags(const char* group)
{
    static std::mutex mutex;
    static std::map<std::string, std::vector<std::uint16_t>> lists;
    const auto exiv2 = LockExiv2();
    std::lock_guard lock(mutex);
    auto& list = lists[group];
    // An empty list counts as not loaded yet, so a group without known tags is looked up again on
    // each call.
    if (list.empty()) {
        try {
            // exiv2 ends its tag tables with an entry numbered 0xffff, which must not get into the
            // list.
            for (const Exiv2::TagInfo* info = Exiv2::ExifTags::tagList(group); info && info->tag_ != 0xffff; ++info)
                list.push_back(info->tag_);
        } catch (const std::exception&) {
        }
    }
    return list;
}

// Both parts fit the 32-bit EXIF fields of the chosen signedness. NaN becomes 0/0, infinity 1/0 or
// -1/0, a negative value for an unsigned field 0/1, and a finite value beyond the range is clamped
// to the limit over 1.
std::pair<std::int64_t, std::int64_t> ToRational(double value, bool isSigned)
{
    if (std::isnan(value))
        return {0, 0};
    // Must come before the infinity test, so that minus infinity also becomes 0 for an unsigned
    // field.
    if (!isSigned && value < 0.0)
        value = 0.0;
    const double limit = isSigned ? 2147483647.0 : 4294967295.0;
    if (std::isinf(value))
        return {value > 0 ? 1 : -1, 0};
    if (std::abs(value) >= limit)
        return {static_cast<std::int64_t>(std::copysign(limit, value)), 1};
    // Continued fraction: the best approximation whose terms fit.
    const double magnitude = std::abs(value);
    // h1/k1 is the current approximation and h0/k0 the one before it. For 2.5 the first term 2
    // gives 2/1 with 0.5 left over; its inverse is 2, so the second term gives (2*2+1)/(2*1+0) =
    // 5/2 and the loop ends.
    std::int64_t h0 = 0, h1 = 1, k0 = 1, k1 = 0;
    double rest = magnitude;
    for (int i = 0; i < 40; ++i) {
        const double term = std::floor(rest);
        const double h2 = term * static_cast<double>(h1) + static_cast<double>(h0);
        const double k2 = term * static_cast<double>(k1) + static_cast<double>(k0);
        // Checked while still in double, before the casts, so a huge term cannot overflow the
        // integers; the last approximation that fits is kept.
        if (h2 > limit || k2 > limit)
            break;
        h0 = h1;
        h1 = static_cast<std::int64_t>(h2);
        k0 = k1;
        k1 = static_cast<std::int64_t>(k2);
        const double fraction = rest - term;
        // A remainder near zero must end the loop here, as its inverse below would be infinite or
        // mere rounding noise.
        if (fraction < 1e-12 || std::abs(static_cast<double>(h1) / static_cast<double>(k1) - magnitude) <= 1e-12 * magnitude)
            break;
        rest = 1.0 / fraction;
    }
    if (k1 == 0)
        return {0, 1};
    // The loop works on the magnitude, so the sign goes back on the numerator alone.
    return {value < 0 ? -h1 : h1, k1};
}

namespace {

bool KeptGroup(const std::string& group)
{
    return group == kExifGroupImage || group == kExifGroupPhoto || group == kExifGroupGps;
}

// Reads one element of a numeric entry: unsigned types become unsigned integers, signed ones
// integers, and rationals and floating types doubles. Other types give a default Value.
Value Element(const Exiv2::Exifdatum& datum, long index)
{
    switch (datum.typeId()) {
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::tiffIfd:
        return Value(static_cast<std::uint32_t>(datum.toLong(index)));
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
        return Value(static_cast<std::int32_t>(datum.toLong(index)));
    case Exiv2::unsignedRational: {
        // Datum.toRational returns signed 32-bit parts, which cannot hold numerators above
        // 2147483647, so the unsigned pair is taken from the typed value.
        const auto* value = dynamic_cast<const Exiv2::URationalValue*>(&datum.value());
        if (!value || static_cast<std::size_t>(index) >= value->value_.size())
            return Value();
        const Exiv2::URational r = value->value_[static_cast<std::size_t>(index)];
        // With a zero denominator, 0/0 becomes NaN and 5/0 infinity. ToRational writes these back
        // as 0/0 and 1/0.
        return Value(r.second == 0 ? (r.first == 0 ? std::nan("") : HUGE_VAL)
                                   : static_cast<double>(r.first) / static_cast<double>(r.second));
    }
    case Exiv2::signedRational: {
        const Exiv2::Rational r = datum.toRational(index);
        return Value(r.second == 0 ? (r.first == 0 ? std::nan("") : std::copysign(HUGE_VAL, r.first))
                                   : static_cast<double>(r.first) / static_cast<double>(r.second));
    }
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble:
        return Value(static_cast<double>(datum.toFloat(index)));
    default:
        return Value();
    }
}

Value ValueOf(const Exiv2::Exifdatum& datum)
{
    switch (datum.typeId()) {
    case Exiv2::asciiString: {
        std::string text = datum.toString();
        // Zero bytes at the end belong to the way EXIF stores text, not to the text itself.
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        return Value(text);
    }
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::tiffIfd:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::unsignedRational:
    case Exiv2::signedRational:
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble: {
        const long count = datum.count();
        // A single number is returned bare, any other count as an array: a GPS latitude of 40/1
        // 30/1 0/1 becomes an array of 40.0, 30.0 and 0.0, and an entry without elements an empty
        // array.
        if (count == 1)
            return Element(datum, 0);
        ValueArray elements;
        for (long i = 0; i < count; ++i)
            elements.Append(Element(datum, i));
        return Value(elements);
    }
    default: {
        // All remaining types, such as undefined, keep their raw bytes. Add reads byte arrays in
        // the same byte order, so they survive a round trip.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(datum.size()));
        if (!bytes.empty())
            datum.copy(bytes.data(), Exiv2::littleEndian);
        return Value(ByteArray(std::move(bytes)));
    }
    }
}

// The text exiv2 reads for one element of a numeric type.
std::string NumberText(const Value& element, Exiv2::TypeId type)
{
    // Each branch returns an empty string when the element does not convert, and Add then refuses
    // the whole value.
    bool ok = false;
    switch (type) {
    case Exiv2::unsignedRational:
    case Exiv2::signedRational: {
        const double number = element.AsDouble(&ok);
        if (!ok)
            return std::string();
        // 0.5 becomes "1/2", the form exiv2 parses for rationals.
        const auto [numerator, denominator] = ToRational(number, type == Exiv2::signedRational);
        return std::to_string(numerator) + "/" + std::to_string(denominator);
    }
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong: {
        const std::int32_t number = element.AsInt(&ok);
        return ok ? std::to_string(number) : std::string();
    }
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble: {
        const double number = element.AsDouble(&ok);
        std::ostringstream text;
        // 17 significant digits are enough to restore any double exactly.
        text.precision(17);
        text << number;
        return ok ? text.str() : std::string();
    }
    default: {
        // Covers the unsigned types, including the unsigned byte that Add uses for the elements of
        // undefined tags.
        const std::uint32_t number = element.AsUnsignedInt(&ok);
        return ok ? std::to_string(number) : std::string();
    }
    }
}

// Must agree with the numeric cases in ValueOf, or values read as numbers could not be written
// back.
bool IsNumericType(Exiv2::TypeId type)
{
    switch (type) {
    case Exiv2::unsignedByte: case Exiv2::unsignedShort: case Exiv2::unsignedLong: case Exiv2::signedByte:
    case Exiv2::signedShort: case Exiv2::signedLong: case Exiv2::unsignedRational: case Exiv2::signedRational:
    case Exiv2::tiffFloat: case Exiv2::tiffDouble: case Exiv2::tiffIfd:
        return true;
    default:
        return false;
    }
}

// Adds one EXIF entry in the tag's own type; false when the value does not fit it.
bool Add(Exiv2::ExifData& data, const Exiv2::ExifKey& key, const Value& value)
{
    Exiv2::TypeId type = key.defaultTypeId();
    // A tag without a known type is stored as undefined, that is, as plain bytes.
    if (type == Exiv2::invalidTypeId)
        type = Exiv2::undefined;
    Exiv2::Value::AutoPtr stored = Exiv2::Value::create(type);
    // Starts as failed, so a value that no branch below handles is refused, for example a number
    // for a text tag.
    int failed = 1;
    if (value.IsTypeEqual(Value::kByteArray)) {
        const ByteArray bytes = value.AsByteArray();
        // Raw bytes are accepted for byte tags and non-numeric tags only; for a short or rational
        // tag they would be reinterpreted as elements.
        if (IsNumericType(type) && type != Exiv2::unsignedByte)
            return false;
        failed = stored->read(bytes.Bytes(), static_cast<long>(bytes.Count()), Exiv2::littleEndian);
    } else if (value.IsTypeEqual(Value::kString)) {
        // exiv2 parses the string by the tag's type, so "1/50" is a fitting value for a rational
        // tag.
        failed = stored->read(value.AsString());
    } else if (IsNumericType(type) || type == Exiv2::undefined) {
        std::string text;
        // A single value is treated as an array of one, so both forms share the loop.
        const ValueArray elements =
            value.IsTypeEqual(Value::kValueArray) ? value.AsValueArray() : ValueArray(std::vector<Value>{value});
        const Exiv2::TypeId elementType = type == Exiv2::undefined ? Exiv2::unsignedByte : type;
        for (const Value& element : elements) {
            const std::string number = NumberText(element, elementType);
            if (number.empty())
                return false;
            // exiv2 expects the elements separated by spaces: 40.0 and 30.5 for a rational tag
            // become "40/1 61/2".
            if (!text.empty())
                text += ' ';
            text += number;
        }
        // An empty array has nothing to store and counts as not fitting.
        if (text.empty())
            return false;
        failed = stored->read(text);
    }
    if (failed != 0)
        return false;
    data.add(key, stored.get());
    return true;
}

} // namespace

bool DecodeExifBlob(const std::uint8_t* data, std::size_t size, Exif& exif)
{
    const auto exiv2 = LockExiv2();
    // exiv2's parser takes a 32-bit length, so a larger size is refused instead of being cut off
    // by the cast below.
    if (!data || size == 0 || size > 0xFFFFFFFFu)
        return false;
    try {
        // Parsing goes into a local set first, so a payload that exiv2 rejects leaves exif as it
        // was. Decoded entries are merged into exif: they replace equal keys, and its other keys
        // stay.
        Exiv2::ExifData decoded;
        Exiv2::ExifParser::decode(decoded, data, static_cast<std::uint32_t>(size));
        for (const Exiv2::Exifdatum& datum : decoded) {
            const std::string group = datum.groupName();
            if (!KeptGroup(group))
                continue;
            if (group == kExifGroupImage && IsStructuralTag(datum.tag()))
                continue;
            if (group == kExifGroupPhoto && IsStructuralTag(datum.tag()))
                continue;
            const Value value = ValueOf(datum);
            if (value.IsValid())
                exif.SetValue(datum.key(), value);
        }
    } catch (const std::exception& error) {
        ORV_LOG(kLogWarning, "Unreadable EXIF data ignored: %s", error.what());
        return false;
    }
    return true;
}

// Entries from exif go in first, and orientation, resolution and dimensions are set afterwards, so
// the image's own values win. One entry that does not fit is logged and dropped without failing
// the rest.
bool EncodeExifBlob(const Exif& exif, const Size& size, const std::optional<Resolution>& resolution,
                    std::vector<std::uint8_t>& blob)
{
    const auto exiv2 = LockExiv2();
    try {
        Exiv2::ExifData data;
        bool hasPhotoGroup = false;
        for (const std::string& keyName : exif.GetKeys()) {
            std::string group;
            std::uint16_t tag = 0;
            // Tag 274 of the Image group is the orientation, which is left out here and added
            // below only after its range check.
            if (!ParseExifKey(keyName, group, tag) || IsStructuralTag(tag) ||
                (group == kExifGroupImage && (IsResolutionTag(tag) || tag == 274)))
                continue;
            const Exiv2::ExifKey key(keyName);
            if (!Add(data, key, exif.GetValue(keyName)))
                ORV_LOG(kLogDebug, "EXIF entry %s not written: its value does not fit the tag", keyName.c_str());
            else if (group == kExifGroupPhoto)
                hasPhotoGroup = true;
        }
        bool ok = false;
        const std::uint32_t orientation = exif.GetValue(Exif::kMetaDataOrientationKey).AsUnsignedInt(&ok);
        // An orientation of 6 is written, while 0 or 9 leaves the tag out. The cast matters,
        // because exiv2 derives the stored type from the C++ type of the assigned value.
        if (ok && orientation >= 1 && orientation <= 8)
            data["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
        if (resolution) {
            // A resolution of 300 is written as 300/1, the same for both axes.
            const auto [numerator, denominator] = ToRational(resolution->value, false);
            const Exiv2::URational density(static_cast<std::uint32_t>(numerator), static_cast<std::uint32_t>(denominator));
            data["Exif.Image.XResolution"] = density;
            data["Exif.Image.YResolution"] = density;
            data["Exif.Image.ResolutionUnit"] = static_cast<std::uint16_t>(resolution->unit);
        }
        // Dimensions and version are added only next to a Photo entry that was really written, so
        // they never create that group on their own. Dimensions copied from exif are overwritten
        // with the given size.
        if (hasPhotoGroup) {
            data["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(size.width);
            data["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(size.height);
            // A version that came with exif is kept.
            if (data.findKey(Exiv2::ExifKey("Exif.Photo.ExifVersion")) == data.end()) {
                Exiv2::DataValue version(Exiv2::undefined);
                version.read("48 50 51 48"); // "0230"
                data.add(Exiv2::ExifKey("Exif.Photo.ExifVersion"), &version);
            }
        }
        // With no entries the blob stays empty and the result is still true, so callers must allow
        // for an empty blob.
        blob.clear();
        if (data.empty())
            return true;
        Exiv2::Blob encoded;
        Exiv2::ExifParser::encode(encoded, Exiv2::littleEndian, data);
        blob.assign(encoded.begin(), encoded.end());
    } catch (const std::exception& error) {
        ORV_LOG(kLogError, "Cannot encode EXIF data: %s", error.what());
        return false;
    }
    return true;
}

} // namespace Orv::detail
