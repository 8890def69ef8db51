// The histogram: shown only while a view needs it, and painted in a real QML
// scene, per channel and composition mode, from what the real engine
// measured on a generated photograph.
#include "HistogramController.h"
#include "QmlScene.h"
#include "VelPlugin.h"
#include "IGeneralProcessingEngine.h"
#include "IImageContainer.h"
#include "common/UIContext.h"
#include "histogram/HistogramController.h"
#include "histogram/HistogramModel.h"
#include "histogram/HistogramQuickItem.h"

#include <testsupport/QtMessageCapture.h>
#include <testsupport/RunProgram.h>

#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <gtest/gtest.h>

namespace imageview_test {
namespace {

using ui::histogram::HistogramController;
using ui::histogram::HistogramModel;
using Counts = std::vector<std::uint32_t>;

constexpr int kWidth = 256;
constexpr int kHeight = 100;

Orv::Value countsValue(const Counts& counts)
{
    return Orv::Value(Orv::ByteArray(counts.data(), counts.size() * sizeof(std::uint32_t)));
}

Counts countsOf(const Orv::Dictionary& histogram, const char* key)
{
    const Orv::ByteArray bytes = histogram.GetValueForKey(key).AsByteArray();
    Counts counts(bytes.Count() / sizeof(std::uint32_t));
    std::memcpy(counts.data(), bytes.Bytes(), counts.size() * sizeof(std::uint32_t));
    return counts;
}

// Level counts that are the same at every level, per channel.
Orv::Dictionary flatHistogram(std::int32_t peak, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                              std::uint32_t luminance)
{
    Orv::Dictionary histogram;
    histogram.SetValueForKey("Peak", Orv::Value(peak));
    histogram.SetValueForKey("Red", countsValue(Counts(256, red)));
    histogram.SetValueForKey("Green", countsValue(Counts(256, green)));
    histogram.SetValueForKey("Blue", countsValue(Counts(256, blue)));
    histogram.SetValueForKey("Luminance", countsValue(Counts(256, luminance)));
    return histogram;
}

TEST(HistogramController, AsksForAHistogramOnlyWhileOneIsShown)
{
    auto logic = std::make_shared<vel::plugin::logic::HistogramController>();
    logic->setEnabled(true);
    int requests = 0;
    const boost::signals2::scoped_connection counted = logic->updateRequested.connect([&] { ++requests; });
    HistogramController controller(logic);
    EXPECT_FALSE(logic->isEnabled());

    controller.dynamicModelShown(true);
    EXPECT_TRUE(logic->isEnabled());
    EXPECT_EQ(requests, 1);
    {
        testsupport::QtMessageCapture messages;
        controller.dynamicModelShown(true);
        EXPECT_TRUE(messages.empty());
    }
    EXPECT_EQ(requests, 1);
    controller.dynamicModelShown(false);
    EXPECT_FALSE(logic->isEnabled());
    EXPECT_FALSE(controller.isShown());
    controller.dynamicModelShown(true);
    EXPECT_EQ(requests, 2);

    controller.setHistogram(flatHistogram(7, 1, 2, 3, 4));
    QAbstractListModel* model = controller.model();
    EXPECT_EQ(model->index(0, 0).data(HistogramModel::PeakRole).toInt(), 7);
    EXPECT_EQ(model->index(9, 4).data(HistogramModel::CurrentValueRole).toUInt(), 4u);
}

// A view shows an empty histogram until the engine's first one: the window
// is not finished while one in sight waits for it.
TEST(HistogramController, MeasuredFromTheEnginesFirstHistogramOn)
{
    auto logic = std::make_shared<vel::plugin::logic::HistogramController>();
    HistogramController controller(logic);
    QSignalSpy measured(&controller, &HistogramController::measuredChanged);
    EXPECT_FALSE(controller.isMeasured());
    controller.dynamicModelShown(true);
    EXPECT_FALSE(controller.isMeasured());
    for (int histogram = 0; histogram < 2; ++histogram)
        controller.setHistogram(flatHistogram(7, 1, 2, 3, 4));
    EXPECT_TRUE(controller.isMeasured());
    EXPECT_EQ(measured.count(), 1);
}

using Channel = ui::common::UICommon::ColorChannel;

// A histogram item in a window over a black ground. The channel is set from
// C++: QML names the channels only once UICommon is registered with it.
class HistogramScene {
public:
    HistogramScene(QAbstractListModel* model, const QByteArray& itemProperties,
                   std::optional<Channel> channel = std::nullopt)
        : scene("import QtQuick\nimport HistogramQuickItem 1.0\n"
                "Rectangle { width: 256; height: 100; color: \"black\"\n"
                "    HistogramQuickItem { objectName: \"histogram\"; anchors.fill: parent; histogramModel: model\n" +
                    itemProperties + "\n    }\n}",
                {{"model", model}})
    {
        if (channel && item())
            item()->setChannel(*channel);
    }
    ui::histogram::HistogramQuickItem* item() const
    {
        return qobject_cast<ui::histogram::HistogramQuickItem*>(scene.item("histogram"));
    }
    QImage frame()
    {
        QTest::qWait(50);
        return scene.window().grabWindow().convertToFormat(QImage::Format_RGB32);
    }
    bool ok() const { return scene.ok(); }
    QString errors() const { return scene.errors(); }

private:
    qmlitems_test::QmlScene scene;
};

// The colour at a height above the bottom edge, in the middle column.
QColor at(const QImage& frame, int height)
{
    return frame.pixelColor(kWidth / 2, kHeight - height);
}

struct PaintCase {
    QByteArray properties;
    std::optional<Channel> channel;
    // From the bottom: inside all bars, above blue, above green.
    std::array<QColor, 3> colors;
};

TEST(HistogramItem, ChannelsAndCompositionModes)
{
    // Red reaches the top, green half, blue a quarter, luminance three quarters.
    HistogramModel model;
    model.setHistogram(flatHistogram(200, 200, 100, 50, 150));
    const QColor black(Qt::black);
    const std::vector<PaintCase> cases = {
        // The later curve replaces the earlier one.
        {"compositionMode: HistogramQuickItem.SOURCE_OVER", {}, {QColor(Qt::blue), QColor(Qt::green), QColor(Qt::red)}},
        // The curves add up.
        {"compositionMode: HistogramQuickItem.SRC_PLUS_DEST", {},
         {QColor(Qt::white), QColor(Qt::yellow), QColor(Qt::red)}},
        {"luminanceColor: \"#ffd2d2d2\"", Channel::L, {QColor(0xd2, 0xd2, 0xd2), QColor(0xd2, 0xd2, 0xd2), black}},
        {"", Channel::G, {QColor(Qt::green), QColor(Qt::green), black}},
        {"", Channel::TOTAL, {black, black, black}},
    };
    for (const PaintCase& c : cases) {
        HistogramScene scene(
            &model, "redColor: \"#ff0000\"; greenColor: \"#00ff00\"; blueColor: \"#0000ff\"\n" + c.properties, c.channel);
        ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
        const QImage frame = scene.frame();
        EXPECT_EQ(at(frame, 10), c.colors[0]) << c.properties.toStdString();
        EXPECT_EQ(at(frame, 40), c.colors[1]) << c.properties.toStdString();
        EXPECT_EQ(at(frame, 80), c.colors[2]) << c.properties.toStdString();
    }
}

TEST(HistogramItem, ColoursTakeEffectWithTheNextPaint)
{
    HistogramModel model;
    model.setHistogram(flatHistogram(100, 100, 0, 0, 0));
    HistogramScene scene(&model, "", Channel::R);
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    EXPECT_EQ(at(scene.frame(), 50), QColor(Qt::red));
    scene.item()->setProperty("redColor", QColor(Qt::cyan));
    EXPECT_EQ(at(scene.frame(), 50), QColor(Qt::red));
    model.setHistogram(flatHistogram(100, 100, 0, 0, 0));
    EXPECT_EQ(at(scene.frame(), 50), QColor(Qt::cyan));

    // A histogram of no peak shows nothing.
    model.setHistogram(flatHistogram(0, 100, 0, 0, 0));
    EXPECT_EQ(at(scene.frame(), 1), QColor(Qt::black));
    EXPECT_EQ(at(scene.frame(), 99), QColor(Qt::black));
}

TEST(HistogramItem, NoHistogramYetPaintsNothing)
{
    HistogramModel model;
    testsupport::QtMessageCapture messages;
    HistogramScene scene(&model, "");
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    const QImage frame = scene.frame();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; x += 15)
            ASSERT_EQ(frame.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
    EXPECT_TRUE(messages.empty());
}

// The engine's histogram of a generated photograph, through the histogram
// controller, as the histogram item paints it.
class EngineHistogram : public testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() + "/histogram";
        std::filesystem::create_directories(folder);
        const auto run = testsupport::runProgram(
            VZSAMPLES_PATH, {"--out", folder.string(), "--size", "480x320", "--format", "tiff", "--depth", "8"}, folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        plugin = std::make_unique<vel::plugin::logic::VelPlugin>(vel::plugin::logic::createEngineConfiguration(),
                                                                 "tamberapp", "7", &context, "");
        engine = std::dynamic_pointer_cast<vel::plugin::logic::IGeneralProcessingEngine>(plugin->getProcessingEngine());
        ASSERT_TRUE(engine);
        const auto loaded =
            engine->getImageContainer()->loadImage((folder / "sample-480x320-8bit.tif").string(), "Tamber", nullptr,
                                                   true, std::string(), false);
        ASSERT_EQ(loaded.status.code, 0) << loaded.status.message;
        // As the application does once an image is open.
        engine->connectSignals();
    }
    void TearDown() override
    {
        engine.reset();
        plugin.reset();
    }

    QObject guiTarget;
    ui::UIContext context{&guiTarget};
    std::unique_ptr<vel::plugin::logic::VelPlugin> plugin;
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine;
};

// What the item covers in each column, in pixels of height.
std::vector<double> columnHeights(const QImage& frame)
{
    std::vector<double> heights(kWidth, 0);
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y)
            heights[static_cast<std::size_t>(x)] += qGray(frame.pixel(x, y)) / 255.0;
    return heights;
}

TEST_F(EngineHistogram, PaintedAsTheEngineMeasuredIt)
{
    HistogramController controller(engine->getHistogramController());
    std::optional<Orv::Dictionary> measured;
    const boost::signals2::scoped_connection delivered =
        engine->resultReady.connect([&](const vel::plugin::logic::ProcessingResults& results) {
            if (results.type != vel::plugin::logic::ImageType::Histogram)
                return;
            measured = results.options;
            controller.setHistogram(results.options);
        });
    HistogramScene scene(controller.model(), "luminanceColor: \"white\"; compositionMode: HistogramQuickItem.SRC_PLUS_DEST",
                         Channel::L);
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    controller.dynamicModelShown(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return measured.has_value(); }, 30000));

    const Counts luminance = countsOf(*measured, "Luminance");
    ASSERT_EQ(luminance.size(), 256u);
    const int peak = measured->GetValueForKey("Peak").AsInt();
    ASSERT_GT(peak, 0);
    // A bar of a level reaches peak / height counts per pixel, rounded up; the
    // curve joins the bars' tops, so a column of the 256 holds their mean.
    std::vector<double> bars;
    for (const std::uint32_t count : luminance)
        bars.push_back(std::min<double>(kHeight, std::ceil(float(count) * (float(kHeight) / float(peak)))));
    bars.push_back(0);
    const std::vector<double> heights = columnHeights(scene.frame());
    for (int x = 0; x < kWidth; ++x)
        EXPECT_NEAR(heights[static_cast<std::size_t>(x)], (bars[x] + bars[x + 1]) / 2, 0.75) << "column " << x;
    // The photograph's tones spread: the curve is no flat line.
    EXPECT_GT(*std::max_element(bars.begin(), bars.end()), 10);
}

} // namespace
} // namespace imageview_test
