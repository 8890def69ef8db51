/*
 * Gives the task enumerations readable names for log lines and turns an image's Exif orientation
 * into one of four rotations. Each stream operator asks its nameOf overload for the text and
 * prints a fallback when there is none, so a value outside the enumeration still gives a usable
 * line. The code keeps no state, and the orientation mapping is independent of the printing.
 */
#include "tasks/TaskTypes.h"

#include "orv/Exif.h"

#include <ostream>

namespace vel::plugin::logic {

namespace {

// The switches in these overloads have no default case, so a compiler can warn when a new
// enumerator lacks a name. The null after the switch covers numbers cast to the enumeration that
// match no enumerator.
const char* nameOf(ImageType type)
{
    switch (type) {
    case ImageType::Input: return "Input";
    case ImageType::Output: return "Output";
    case ImageType::FullScaleInput: return "FullScaleInput";
    case ImageType::FullScaleOutput: return "FullScaleOutput";
    case ImageType::Result: return "Result";
    case ImageType::LoupeInput: return "LoupeInput";
    case ImageType::LoupeOutput: return "LoupeOutput";
    case ImageType::Navigator: return "Navigator";
    case ImageType::Histogram: return "Histogram";
    case ImageType::Temporary: return "Temporary";
    case ImageType::CPColors: return "CPColors";
    case ImageType::HdrInputImageThumbnail: return "HdrInputImageThumbnail";
    }
    return nullptr;
}

const char* nameOf(ProcessingTarget target)
{
    switch (target) {
    case ProcessingTarget::Input: return "Input";
    case ProcessingTarget::Output: return "Output";
    case ProcessingTarget::Geometry: return "Geometry";
    case ProcessingTarget::Histogram: return "Histogram";
    case ProcessingTarget::Temporary: return "Temporary";
    }
    return nullptr;
}

// Names are matched by enumerator, not by number, so the priorities can be renumbered without
// touching this list.
const char* nameOf(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::Default: return "Default";
    case TaskPriority::CPColors: return "CPColors";
    case TaskPriority::SubImageInput: return "SubImageInput";
    case TaskPriority::SubImageOutput: return "SubImageOutput";
    case TaskPriority::Thumbnail: return "Thumbnail";
    case TaskPriority::Navigator: return "Navigator";
    case TaskPriority::Histogram: return "Histogram";
    case TaskPriority::InputImageThumbnail: return "InputImageThumbnail";
    case TaskPriority::FullScaleInputImage: return "FullScaleInputImage";
    case TaskPriority::FullScaleOutputImage: return "FullScaleOutputImage";
    case TaskPriority::InputImage: return "InputImage";
    case TaskPriority::OutputImage: return "OutputImage";
    case TaskPriority::LowScaleInputImage: return "LowScaleInputImage";
    case TaskPriority::LowScaleOutput: return "LowScaleOutput";
    case TaskPriority::LowScaleInputImage1: return "LowScaleInputImage1";
    case TaskPriority::LowScaleOutput1: return "LowScaleOutput1";
    case TaskPriority::LowScaleInputImage2: return "LowScaleInputImage2";
    case TaskPriority::LowScaleOutput2: return "LowScaleOutput2";
    case TaskPriority::LowScaleInputImage3: return "LowScaleInputImage3";
    case TaskPriority::LowScaleOutput3: return "LowScaleOutput3";
    case TaskPriority::ResultImage: return "ResultImage";
    }
    return nullptr;
}

// These texts are for reading in logs; "No rotation" differs from its enumerator's spelling, so
// they can't be matched back to the code one to one.
const char* nameOf(Rotation rotation)
{
    switch (rotation) {
    case Rotation::NoRotation: return "No rotation";
    case Rotation::Right: return "Right";
    case Rotation::Reverse: return "Reverse";
    case Rotation::Left: return "Left";
    }
    return nullptr;
}

} // namespace

// The null has to be replaced before streaming, because passing a null character pointer to a
// stream is undefined behaviour. The operators below do the same.
std::ostream& operator<<(std::ostream& stream, ImageType type)
{
    const char* name = nameOf(type);
    return stream << (name ? name : "Wrong Image Type");
}

std::ostream& operator<<(std::ostream& stream, ProcessingTarget target)
{
    const char* name = nameOf(target);
    return stream << (name ? name : "Wrong Processing Target");
}

// Adds the number to the name, since it is what shows how two priorities compare. For an unknown
// value the number is the only clue, so it is printed there as well.
std::ostream& operator<<(std::ostream& stream, TaskPriority priority)
{
    if (const char* name = nameOf(priority))
        return stream << name << '(' << toNumber(priority) << ')';
    return stream << "Wrong Task priority" << toNumber(priority);
}

std::ostream& operator<<(std::ostream& stream, Rotation rotation)
{
    const char* name = nameOf(rotation);
    return stream << (name ? name : "Wrong rotation provided");
}

// Only the turn survives: Rotation has no mirrored values, so a mirrored orientation gets the same
// answer as its unmirrored partner. Orientation 6 and 7 both give Right, 8 and 5 both give Left.
// The four values from 5 to 8 are those that swap width and height, and they must stay on Right or
// Left for sizes derived from the rotation to come out right.
Rotation rotationFromExif(const Orv::Exif& exif)
{
    switch (exif.GetValue(Orv::Exif::kMetaDataOrientationKey).AsUnsignedInt()) {
    case 3: // turned half-way
    case 4: // mirrored top to bottom: a half turn of a left-right mirror image
        return Rotation::Reverse;
    case 6: // turned right
    case 7: // transverse: turned right and mirrored, so width and height swap as for 6
        return Rotation::Right;
    case 8: // turned left
    case 5: // transposed: turned left and mirrored
        return Rotation::Left;
    default: // 1, 2 (mirrored left to right), 0 and unknown values
        return Rotation::NoRotation;
    }
}

} // namespace vel::plugin::logic
