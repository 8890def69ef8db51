/*
 * Pins the printed text of the task enumerations and parameters, the parameter defaults, and the
 * mapping from Exif orientation to rotation. Values go through their stream operators into a
 * string and are compared literally, so a change in wording or spacing fails here. Numbers without
 * a named enumerator are cast in on purpose to reach the fallback texts.
 */
#include "tasks/IRunnable.h"
#include "tasks/TaskTypes.h"

#include "orv/Exif.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace vel::plugin::logic;

namespace {

// Works for any type with an output operator, which lets enumerations and the parameter struct
// share one helper.
template <typename T>
std::string printed(const T& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

} // namespace

TEST(TaskTypes, PrintedFormsOfTheEnumerations)
{
    EXPECT_EQ(printed(ImageType::HdrInputImageThumbnail), "HdrInputImageThumbnail");
    EXPECT_EQ(printed(ImageType::CPColors), "CPColors");
    EXPECT_EQ(printed(static_cast<ImageType>(12)), "Wrong Image Type");
    EXPECT_EQ(printed(ProcessingTarget::Geometry), "Geometry");
    EXPECT_EQ(printed(static_cast<ProcessingTarget>(5)), "Wrong Processing Target");
    EXPECT_EQ(printed(Rotation::NoRotation), "No rotation");
    EXPECT_EQ(printed(Rotation::Left), "Left");
    EXPECT_EQ(printed(static_cast<Rotation>(4)), "Wrong rotation provided");
}

TEST(TaskTypes, PrioritiesPrintNameAndNumberOrTheUnnamedText)
{
    // Named priorities print as name and number. The fallback text has no space before the number,
    // so 4000 becomes "Wrong Task priority4000".
    const std::pair<int, const char*> cases[] = {
        {0, "Default(0)"},
        {5001, "OutputImage(5001)"},
        {6011, "LowScaleOutput1(6011)"},
        {6030, "LowScaleInputImage3(6030)"},
        {10000, "ResultImage(10000)"},
        {4000, "Wrong Task priority4000"},
        {65535, "Wrong Task priority65535"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(printed(static_cast<TaskPriority>(number)), text) << number;
    // Formatting through fmt has to give the same form as the stream operator.
    EXPECT_EQ(fmt::format("{}", TaskPriority::Navigator), "Navigator(2000)");
}

TEST(TaskTypes, DefaultParamsAndTheirPrintedForm)
{
    IRunnable::Params params;
    // The default priority has no name of its own, which is why the printed form below shows the
    // fallback text.
    EXPECT_EQ(toNumber(params.priority), 65535);
    EXPECT_TRUE(params.customID.empty());
    EXPECT_TRUE(params.area.Empty());
    EXPECT_EQ(params.scale, 0u);
    EXPECT_EQ(params.lowScaleAddition, 0);
    EXPECT_EQ(params.maxLowScaleAddition, 0);
    EXPECT_EQ(params.extra, 0u);
    // An empty customID still prints its separators, leaving two spaces before "area".
    EXPECT_EQ(printed(params), "Params: [ type: Input priority: Wrong Task priority65535 target: Input customID:  "
                               "area: (0, 0, 0x0) scale: 0 lowScaleAddition: 0 scaledSize: 0x0 ]");

    params.type = ImageType::LoupeOutput;
    params.target = ProcessingTarget::Output;
    params.priority = TaskPriority::SubImageOutput;
    params.customID = "id7";
    params.area = Orv::Rect(10, 20, 300, 200);
    params.scale = 1;
    params.lowScaleAddition = 2;
    params.maxLowScaleAddition = 2; // not printed
    params.extra = 99;               // not printed
    params.scaledSize = Orv::Size(300, 200);
    EXPECT_EQ(printed(params), "Params: [ type: LoupeOutput priority: SubImageOutput(1000) target: Output "
                               "customID: id7 area: (10, 20, 300x200) scale: 1 lowScaleAddition: 2 "
                               "scaledSize: 300x200 ]");
}

TEST(TaskTypes, RotationFromExifOrientation)
{
    // Values outside 1 to 8, such as 0 and 9, count as unrotated. The quarter turns are 5 to 8: 5
    // and 8 give Left, 6 and 7 give Right.
    const std::pair<std::uint32_t, Rotation> cases[] = {
        {1, Rotation::NoRotation}, {3, Rotation::Reverse}, {6, Rotation::Right}, {8, Rotation::Left},
        {0, Rotation::NoRotation}, {9, Rotation::NoRotation},
        // Mirrored orientations: the size swaps exactly when the picture is turned a quarter.
        {2, Rotation::NoRotation}, {4, Rotation::Reverse}, {5, Rotation::Left}, {7, Rotation::Right},
    };
    for (const auto& [orientation, rotation] : cases) {
        Orv::Exif exif;
        exif.SetValue(Orv::Exif::kMetaDataOrientationKey, Orv::Value(orientation));
        EXPECT_EQ(rotationFromExif(exif), rotation) << orientation;
    }
    // Metadata without an orientation entry is treated like orientation 1.
    EXPECT_EQ(rotationFromExif(Orv::Exif()), Rotation::NoRotation);
}
