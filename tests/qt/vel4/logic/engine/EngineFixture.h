/*
 * Builds a real GeneralProcessingEngine on top of fakes and collects what it announces. Loading an
 * image into SampleImageContainer signals the engine; its worker renders into buffers from that
 * container and posts results to the TestContext. Draining the context on the test's thread runs
 * the handler that appends to received, so nothing is delivered until a test drains, which the
 * runUntil helpers do. Tests steer the engine by setting the public fields of the fakes before
 * they make a request.
 */
#pragma once

// A general engine over a generated photograph: an image container with the
// result buffers, fake managers and controllers, and a test-owned GUI thread.

#include "LogicFakes.h"

#include "GeneralProcessingEngine.h"
#include "common/RelativeProgress.h"
#include "IClippingColorsManager.h"
#include "IColorProfileManager.h"
#include "IHistogramController.h"
#include "testsupport/LogCapture.h"
#include "testsupport/TestRoot.h"

#include "orv/Image.h"
#include "orv/Scale.h"
#include "orvengine/Engine.h"
#include "orvengine/Testing.h"
#include "samplegen/Render.h"

#include <gtest/gtest.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace enginetest {

using namespace vel::plugin::logic;
using logictest::TestContext;

inline Orv::Image* makeSampleImage(int width, int height)
{
    samplegen::RenderOptions options;
    options.width = width;
    options.height = height;
    const samplegen::RgbImage rgb = samplegen::render(options);
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, width, height, "");
    // Rows are copied one at a time, width * 3 bytes of 8-bit RGB each, so the two buffers may pad
    // their rows differently.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.Row<std::uint8_t>(y), rgb.row<std::uint8_t>(y), static_cast<std::size_t>(width) * 3);
    return Orv::CreateImageFromPixelData(pixels);
}

// Owns one reference to the input image and one to the output color space. The mutex guards the
// stored buffers, which the worker and the test both reach.
class SampleImageContainer : public IImageContainer {
public:
    ~SampleImageContainer() override
    {
        if (input)
            input->Release();
        if (outputColorSpace)
            outputColorSpace->Release();
    }
    void load(Orv::Image* image)
    {
        // Announced while the old image is still alive; the release follows, and imageLoaded comes
        // last so that its listeners find the new input. The container takes over the caller's
        // reference without a Retain.
        imageAboutToLoad();
        if (input)
            input->Release();
        input = image;
        imageLoaded("", {});
    }

    std::shared_ptr<Orv::PixelData> resizePixelData(ImageType type, const Orv::Size& size,
                                                    Orv::SampleType sampleType) override
    {
        std::lock_guard lock(mutex);
        if (raceWith.count(type))
            return raceWith.at(type);
        // These types get a fresh buffer on each call, so a result received earlier keeps its
        // pixels when a newer render runs. The other types share one stored buffer per type,
        // replaced when the requested size differs.
        if (type == ImageType::Input || type == ImageType::Output || type == ImageType::FullScaleInput ||
            type == ImageType::FullScaleOutput)
            return std::make_shared<Orv::PixelData>(sampleType, Orv::kSampleLayoutRGB, size, "");
        auto& stored = store[type];
        if (!stored || stored->Size() != size)
            stored = std::make_shared<Orv::PixelData>(sampleType, Orv::kSampleLayoutRGB, size, "");
        return stored;
    }
    void setOutputPixelData(std::shared_ptr<Orv::PixelData>) override {}
    std::uint32_t getFullScale() const override
    {
        return input ? static_cast<std::uint32_t>(Orv::FullScaleForImageSize(input->Size())) : 0;
    }
    std::shared_ptr<Orv::PixelData> getPixelData(ImageType type) override
    {
        std::lock_guard lock(mutex);
        // Throws std::out_of_range when no buffer of this type is stored; ask has() first where
        // that can happen.
        return store.at(type);
    }
    void allocateFullScaleOutputPixelData(std::int32_t sampleType) override
    {
        std::lock_guard lock(mutex);
        // Keeps the number as it was passed, where 0 leaves the choice to the container and gives
        // an 8-bit buffer. An input must be loaded, because the size comes from it.
        allocatedSampleType = sampleType;
        const auto type = static_cast<Orv::SampleType>(sampleType != 0 ? sampleType : Orv::kSampleTypeUInt8);
        store[ImageType::Result] = std::make_shared<Orv::PixelData>(type, Orv::kSampleLayoutRGB, input->Size(), "");
    }
    void releasePixelData(ImageType type) override
    {
        std::lock_guard lock(mutex);
        store.erase(type);
    }
    void setOutputColorSpace(Orv::ColorSpace* colorSpace) override
    {
        // Retain comes before Release, so setting the same color space again cannot destroy it in
        // between.
        colorSpace->Retain();
        if (outputColorSpace)
            outputColorSpace->Release();
        outputColorSpace = colorSpace;
    }
    std::int32_t getOutputSampleType() const override { return outputSampleType; }
    std::int32_t getInputRotation() const override { return rotation; }
    const Orv::Image* getInputImage() const override { return input; }

    bool has(ImageType type)
    {
        std::lock_guard lock(mutex);
        return store.count(type) != 0;
    }

    Orv::Image* input = nullptr;
    std::int32_t outputSampleType = 0;
    std::int32_t rotation = 0;
    // Stays -1 until a result buffer is allocated, to tell no call from a call with 0.
    std::int32_t allocatedSampleType = -1;
    Orv::ColorSpace* outputColorSpace = nullptr;
    // Buffers handed out whatever size was asked for, to act out a buffer that another request has
    // resized in the meantime.
    std::map<ImageType, std::shared_ptr<Orv::PixelData>> raceWith;

private:
    std::mutex mutex;
    std::map<ImageType, std::shared_ptr<Orv::PixelData>> store;
};

class FakeColorProfileManager : public IColorProfileManager {
public:
    void setColorProfilePath(const std::wstring&) override {}
    const std::wstring& setupColorProfileFromWindow(NativeWindowHandle) override { return widePath; }
    void addToParameters(Orv::Dictionary& parameters) const override
    {
        // An empty path means no display profile, and then neither key is added.
        if (path.empty())
            return;
        parameters.SetValueForKey("DisplayICCProfile", Orv::Value("Custom"));
        parameters.SetValueForKey("DisplayICCProfilePath", Orv::Value(path));
    }
    std::string path;
    std::wstring widePath;
};

class FakeClippingColorsManager : public IClippingColorsManager {
public:
    void setHighlightClippingActive(bool) override {}
    void setShadowClippingActive(bool) override {}
    void resetClipping(bool) override {}
    void addToParameters(Orv::Dictionary& parameters) const override
    {
        parameters.SetValueForKey("ClippingHighlightActive", Orv::Value(false));
        parameters.SetValueForKey("ClippingShadowActive", Orv::Value(false));
    }
};

class FakeHistogramController : public IHistogramController {
public:
    void requestUpdate() override {}
    void setEnabled(bool value) override { enabled = value; }
    bool isEnabled() const override { return enabled; }
    bool takeUnheardRequest() override { return false; }
    bool enabled = false;
};

// A task completes its caller's progress on the worker right after posting
// its result; waits (bounded) until that has happened.
inline void waitForCompletion(const Orv::Progress& progress)
{
    // Shares of a request may add up to a hair below 1.
    for (int i = 0; i < 5000 && progress.ProgressValue() < 1.0 - 1e-9; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// With call recording on: waits (bounded) until the engine has started the
// named call, for example "Render DefaultTarget level 1".
inline void waitForRender(const std::string& call)
{
    // Looks up to 5000 times, 1 ms apart. Running out of rounds adds a failure but lets the test
    // go on.
    for (int i = 0; i < 5000; ++i) {
        for (const auto& recorded : Orv::testing::engine::TakeRecordedCalls())
            if (recorded == call)
                return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "the engine never started " << call;
}

// What an engine announced, in order, and the test-run GUI loop that delivers it.
class ReceivedResults {
protected:
    // Runs the GUI thread of the context until the predicate holds.
    template <typename Context>
    static void runUntil(Context& context, const std::function<bool()>& done)
    {
        // The first drain handles what is already posted, so the loop does not block on a result
        // that has arrived. The wait has no time limit.
        context.drain();
        while (!done()) {
            context.waitForPosted(1);
            context.drain();
        }
    }
    // Counts failures too: a result without pixelData still has its type.
    std::size_t countOf(ImageType type) const
    {
        std::size_t count = 0;
        for (const auto& results : received)
            count += results.type == type;
        return count;
    }
    // The pointer leads into received and dangles after the next delivery or clear, so copy the
    // result to keep it.
    const ProcessingResults* last(ImageType type) const
    {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (it->type == type)
                return &*it;
        return nullptr;
    }

    std::vector<ProcessingResults> received;
};

class GeneralEngineTest : public ::testing::Test, protected ReceivedResults {
protected:
    void SetUp() override
    {
        Orv::testing::engine::Reset();
        Orv::Engine::Configuration configuration;
        Orv::Engine::Initialize(configuration, nullptr);
        engine = makeEngine(product);
        engine->resultReady.connect([this](const ProcessingResults& results) { received.push_back(results); });
    }
    void TearDown() override
    {
        // The engine goes first, then the drain runs what it left posted while the container and
        // received still exist.
        engine.reset();
        context.drain();
        Orv::testing::engine::Reset();
    }

    std::shared_ptr<GeneralProcessingEngine> makeEngine(const std::string& productName)
    {
        // resultReady is not connected here. SetUp does that for the first engine; a test that
        // makes another one connects it if it needs results.
        return std::make_shared<GeneralProcessingEngine>(container, zoom, &profiles, subImage, &clipping, navigator,
                                                         histogram, &context, productName, "");
    }
    // The default size has a single preview level, while 1200 x 800 gets a series of three.
    void load(int width = 320, int height = 240) { container->load(makeSampleImage(width, height)); }

    void runUntil(const std::function<bool()>& done) { ReceivedResults::runUntil(context, done); }
    // As runUntil, for a result that may never come: a request lost for good
    // posts nothing to wait on. Gives up after at least 30 s without it.
    bool runUntilOrGiveUp(const std::function<bool()>& done)
    {
        // Sleeps only after a round that delivered nothing. The done() after the loop counts what
        // the final round brought.
        for (int i = 0; i < 30000 && !done(); ++i)
            if (context.drain() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    }

    testsupport::TestRoot root;
    testsupport::LogCapture log;
    TestContext context;
    std::string product = "Color Lumo Pro 5";
    std::shared_ptr<SampleImageContainer> container = std::make_shared<SampleImageContainer>();
    std::shared_ptr<logictest::FakeZoomController> zoom = std::make_shared<logictest::FakeZoomController>();
    std::shared_ptr<logictest::FakeSubImageController> subImage = std::make_shared<logictest::FakeSubImageController>();
    std::shared_ptr<logictest::FakeNavigatorController> navigator =
        std::make_shared<logictest::FakeNavigatorController>();
    std::shared_ptr<FakeHistogramController> histogram = std::make_shared<FakeHistogramController>();
    FakeColorProfileManager profiles;
    FakeClippingColorsManager clipping;
    // Declared last and so released first by the fixture: the engine was given plain pointers to
    // context, profiles and clipping.
    std::shared_ptr<GeneralProcessingEngine> engine;
};

} // namespace enginetest
