// The histogram model: its addressing, what a partial or short histogram
// leaves, and the counts of a real render as the histogram item reads them.
#include "histogram/HistogramModel.h"

#include <testsupport/QtMessageCapture.h>

#include <orv/Image.h>
#include <orv/PixelData.h>
#include <orvengine/Target.h>
#include <samplegen/Render.h>

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace editors_test {
namespace {

using ui::histogram::HistogramModel;
using Counts = std::vector<std::uint32_t>;

// Column 3 is the RGB column, which stays at zero, so the luminance is column 4 although it is the
// fourth array of the dictionary.
constexpr int kLuminance = 4;

// The array's size is given in bytes, four for each count: 256 levels make 1024 bytes.
Orv::Value countsValue(const Counts& counts)
{
    return Orv::Value(Orv::ByteArray(counts.data(), counts.size() * sizeof(std::uint32_t)));
}

// A histogram whose channel c counts level l as (c + 1) * 1000 + l.
Orv::Dictionary histogram(int peak, std::size_t levels = 256)
{
    Orv::Dictionary d;
    d.SetValueForKey("Peak", Orv::Value(std::int32_t(peak)));
    const char* keys[] = {"Red", "Green", "Blue", "Luminance"};
    // Channel and level can be told from a count alone: 2007 is level 7 of green. A mix-up of
    // columns or an offset in the levels therefore shows.
    for (std::uint32_t c = 0; c < 4; ++c) {
        Counts counts(levels);
        for (std::uint32_t l = 0; l < levels; ++l)
            counts[l] = (c + 1) * 1000 + l;
        d.SetValueForKey(keys[c], countsValue(counts));
    }
    return d;
}

// The counts of a channel as the histogram item reads them.
Counts column(const HistogramModel& model, int channel)
{
    // The number of levels is asked of a cell in the channel's column, because rowCount without an
    // index answers 0.
    Counts counts;
    const int levels = model.rowCount(model.index(0, channel));
    for (int level = 0; level < levels; ++level)
        counts.push_back(model.index(level, channel).data(HistogramModel::CurrentValueRole).toUInt());
    return counts;
}

unsigned peakOf(const HistogramModel& model)
{
    // The peak belongs to the histogram as a whole; it is simply asked of the first cell.
    return model.index(0, 0).data(HistogramModel::PeakRole).toUInt();
}

TEST(HistogramModel, AddressesFiveChannelsOf256Levels)
{
    HistogramModel model;
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.rowCount(model.index(0, kLuminance)), 256);
    EXPECT_TRUE(model.index(255, 4).isValid());
    EXPECT_FALSE(model.index(256, 0).isValid());
    EXPECT_FALSE(model.index(0, 5).isValid());
    EXPECT_FALSE(model.index(-1, 0).isValid());
    EXPECT_EQ(peakOf(model), 0u);
    for (int channel = 0; channel < 5; ++channel)
        EXPECT_EQ(column(model, channel), Counts(256, 0)) << channel;
    EXPECT_EQ(model.roleNames(), (QHash<int, QByteArray>{{HistogramModel::CurrentValueRole, "currentValue"}}));

    testsupport::QtMessageCapture messages;
    EXPECT_FALSE(model.index(0, 0).data(Qt::DisplayRole).isValid());
    EXPECT_TRUE(messages.contains(QtDebugMsg, "Incorrect role asked from HistogramModel"));
    // An index that points to no cell gives an invalid value even for a known role.
    EXPECT_FALSE(model.data(QModelIndex(), HistogramModel::PeakRole).isValid());
}

TEST(HistogramModel, TakesEachChannelItsDictionaryHolds)
{
    HistogramModel model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setHistogram(histogram(1255));
    ASSERT_EQ(changed.count(), 1);
    // The signal names no cell: its top left index is invalid. A listener has to read the whole
    // histogram again.
    EXPECT_FALSE(changed.front().at(0).toModelIndex().isValid());
    EXPECT_EQ(peakOf(model), 1255u);
    EXPECT_EQ(column(model, 0)[7], 1007u);
    EXPECT_EQ(column(model, 2)[255], 3255u);
    EXPECT_EQ(column(model, kLuminance)[0], 4000u);

    // An empty luminance array keeps the luminance; the others and the peak change.
    Orv::Dictionary next;
    // Green and Blue are left out of this dictionary, so their columns must keep the earlier
    // counts.
    next.SetValueForKey("Peak", Orv::Value(std::int32_t(9)));
    next.SetValueForKey("Red", countsValue(Counts(256, 9)));
    next.SetValueForKey("Luminance", Orv::Value(Orv::ByteArray()));
    model.setHistogram(next);
    EXPECT_EQ(peakOf(model), 9u);
    EXPECT_EQ(column(model, 0), Counts(256, 9));
    EXPECT_EQ(column(model, 1)[0], 2000u);
    EXPECT_EQ(column(model, kLuminance)[3], 4003u);
    // The RGB column is never filled.
    EXPECT_EQ(column(model, 3), Counts(256, 0));
}

// A short array gives what it holds and nothing beyond it.
TEST(HistogramModel, AShortArrayIsNotReadPastItsEnd)
{
    HistogramModel model;
    // A full histogram comes first so that leftovers would show. After the array of three counts
    // the levels from 3 on must read 0, not the earlier 1003, 1004 and so on.
    model.setHistogram(histogram(5));
    model.setHistogram(histogram(6, 3));
    Counts expected(256, 0);
    expected[0] = 1000, expected[1] = 1001, expected[2] = 1002;
    EXPECT_EQ(column(model, 0), expected);
    EXPECT_EQ(peakOf(model), 6u);
}

// An image is given back with Release, so the unique_ptr needs this in place of its default
// delete.
struct ImageRelease {
    void operator()(Orv::Image* image) const { image->Release(); }
};

TEST(HistogramModel, ShowsWhatTheEngineMeasuredOnARender)
{
    samplegen::RenderOptions options;
    options.width = 240;
    options.height = 160;
    const samplegen::RgbImage frame = samplegen::render(options);
    Orv::PixelData source(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, frame.width(), frame.height(), "scene");
    // Copied row by row through each side's own row pointer, so the two need not have the same row
    // length. A pixel takes three bytes.
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(source.Row<std::uint8_t>(y), frame.row<std::uint8_t>(y), std::size_t(frame.width()) * 3);
    // Declared before the agent that refers to it, so that it is destroyed after it.
    const std::unique_ptr<Orv::Image, ImageRelease> image(Orv::CreateImageFromPixelData(source));
    Orv::Agent agent(*image);
    Orv::Dictionary parameters;
    parameters.SetValueForKey("HistogramActive", Orv::Value(true));
    parameters.SetValueForKey("TamberParams", Orv::Value([] {
                                  Orv::Dictionary tone;
                                  tone.SetValueForKey("TamberContrast", Orv::Value(40));
                                  return tone;
                              }()));
    Orv::Target* target = agent.AddTarget("HistogramTarget", Orv::kCorrectionModePreview, parameters);
    ASSERT_NE(target, nullptr);
    // The size, the render and the output parameters are asked for at this same level; counts from
    // another level would belong to a picture of another size.
    const unsigned level = 1;
    Orv::Size size;
    ASSERT_TRUE(target->ComputeScaledOutputSize(level, size));
    Orv::PixelData rendered(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, size, "");
    ASSERT_TRUE(target->ComputeScaledOutputImage(rendered, level, nullptr));

    HistogramModel model;
    // Read after the image is computed, so the counts can be compared with the pixels of that
    // render.
    const Orv::Dictionary measured =
        target->GetOutputParams(level, false).GetValueForKey("HistogramData").AsDictionary();
    model.setHistogram(measured);

    std::array<Counts, 5> expected;
    expected.fill(Counts(256, 0));
    for (int y = 0; y < rendered.Height(); ++y) {
        const std::uint8_t* row = rendered.Row<std::uint8_t>(y);
        for (int x = 0; x < rendered.Width(); ++x) {
            const std::uint8_t* px = row + 3 * x;
            for (int c = 0; c < 3; ++c)
                ++expected[c][px[c]];
            // The weights add up to 256 and the 128 rounds to the nearest level. White gives
            // (65280 + 128) / 256 = 255, so the index stays within the 256 counts.
            ++expected[kLuminance][(54 * px[0] + 183 * px[1] + 19 * px[2] + 128) / 256];
        }
    }
    std::uint32_t largest = 0;
    for (int channel : {0, 1, 2, kLuminance}) {
        EXPECT_EQ(column(model, channel), expected[channel]) << channel;
        // Column 3 is left out of the loop, as it has no counts of its own.
        largest = std::max(largest, *std::max_element(expected[channel].begin(), expected[channel].end()));
    }
    EXPECT_EQ(column(model, 3), Counts(256, 0));
    // The scale the engine gives, which leaves spikes out: at most the largest count.
    EXPECT_EQ(peakOf(model), measured.GetValueForKey("Peak").AsUnsignedInt());
    EXPECT_GT(peakOf(model), 0u);
    EXPECT_LE(peakOf(model), largest);
}

} // namespace
} // namespace editors_test
