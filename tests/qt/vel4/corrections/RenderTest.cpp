// The correction controller over the real engine with a generated photograph
// open: every slider the engine renders, moved through the controller,
// changes the preview; and slider moves and local-adjustment gestures reach
// the engine at the paced rate.
#include "ApplicationFixture.h"
#include "FakeLocalAdjustments.h"

#include "filter/CorrectionModelDescription.h"
#include "filter/VelCorrectionStringModel.h"

#include "GeneralProcessingEngine.h"
#include "ValueToJson.h"
#include "VelPlugin.h"

#include <orvengine/Engine.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>

namespace corrections_test {
namespace {

// The object of the engine's dictionary that holds the key, searched depth first.
vel::Json* holderOf(vel::Json& node, const std::string& key)
{
    if (!node.is_object())
        return nullptr;
    if (node.contains(key))
        return &node;
    for (auto& [name, child] : node.items())
        if (vel::Json* found = holderOf(child, key))
            return found;
    return nullptr;
}

// The engine checks the values it reads: a text in the slider's place is refused.
bool engineRenders(VelCorrectionController& controller, const QString& key)
{
    vel::Json parameters = vel::ValueToJson(Orv::Value(controller.getEngineParameters(false)));
    vel::Json* holder = holderOf(parameters, key.toStdString());
    if (!holder)
        return false;
    (*holder)[key.toStdString()] = "not a number";
    std::string reason;
    return !Orv::Engine::ValidateParameters(vel::valueFromJsonNode(parameters).AsDictionary(), reason);
}

// Every slider but one at its upper end; the values before, by model.
std::vector<std::pair<VelCorrectionModel*, std::vector<double>>>
moveToTheirEnds(VelCorrectionController& controller, const CorrectionModelDescription& d,
                const VelCorrectionModel* except, int exceptRow)
{
    std::vector<std::pair<VelCorrectionModel*, std::vector<double>>> kept;
    for (const auto& [name, model] : d.sliderModels) {
        VelCorrectionModel* sliders = controller.findCorrectionModel(name);
        std::vector<double> values;
        for (int row = 0; row < sliders->rowCount(); ++row) {
            values.push_back(sliders->data(sliders->index(row, 0), 257).toDouble());
            if (sliders != except || row != exceptRow)
                sliders->setFloatData(row, sliders->data(sliders->index(row, 0), 262).toDouble());
        }
        kept.emplace_back(sliders, std::move(values));
    }
    return kept;
}

class EveryApplicationRendering : public ::testing::TestWithParam<Application> {
protected:
    EveryApplicationRendering() : fixture(GetParam()) {}
    ApplicationFixture fixture;
};

TEST_P(EveryApplicationRendering, EverySliderTheEngineRendersChangesThePreview)
{
    ASSERT_TRUE(fixture.openPhoto());
    const auto controller = fixture.makeController();
    const CorrectionModelDescription d = CorrectionModelDescription::read(shippedCorrectionModel(GetParam()).object());
    for (const auto& [name, model] : d.sliderModels)
        controller->findCorrectionModel(name)->setCorrectionEnabled(true);
    const std::vector<std::uint8_t> neutral = fixture.renderPreview(*controller);
    ASSERT_FALSE(neutral.empty()) << "no preview";

    QStringList rendered, notRendered;
    for (const auto& [name, model] : d.sliderModels) {
        VelCorrectionModel* sliders = controller->findCorrectionModel(name);
        const auto uiValue = [&](int row, int role) { return sliders->data(sliders->index(row, 0), role).toDouble(); };
        for (int row = 0; row < sliders->rowCount(); ++row) {
            const QString key = sliders->data(sliders->index(row, 0), 258).toString();
            const QString label = name + "/" + key;
            if (!engineRenders(*controller, key)) {
                notRendered.append(label);
                continue;
            }
            rendered.append(label);
            // Some sliders show only beside others away from neutral (a
            // vignette's centre beside its strength), some only with another
            // choice of a list (a print's size on a printer): then the others
            // are moved to their ends first, and each choice of each list is
            // tried with them.
            const auto changesWithOthersAt = [&](bool othersAtTheirEnds) {
                std::vector<std::pair<VelCorrectionModel*, std::vector<double>>> kept;
                if (othersAtTheirEnds)
                    kept = moveToTheirEnds(*controller, d, sliders, row);
                const std::vector<std::uint8_t> before =
                    othersAtTheirEnds ? fixture.renderPreview(*controller) : neutral;
                const double initial = uiValue(row, 257);
                bool changed = false;
                for (const int end : {261, 262}) {
                    sliders->setFloatData(row, uiValue(row, end));
                    changed = changed || fixture.renderPreview(*controller) != before;
                }
                sliders->setFloatData(row, initial);
                for (auto& [model, values] : kept)
                    for (std::size_t other = 0; other < values.size(); ++other)
                        model->setFloatData(static_cast<int>(other), values[other]);
                return changed;
            };
            bool changes = changesWithOthersAt(false) || changesWithOthersAt(true);
            for (auto it = d.stringModels.begin(); !changes && it != d.stringModels.end(); ++it) {
                VelCorrectionStringModel* choices = controller->findStringModel(it->first);
                if (!choices)
                    continue;
                const int selected = choices->selectedIndex();
                for (int choice = 0; !changes && choice < choices->rowCount(); ++choice) {
                    if (choice == selected)
                        continue;
                    choices->setCurrentIndex(choice);
                    changes = changesWithOthersAt(true);
                }
                choices->setCurrentIndex(selected);
            }
            EXPECT_TRUE(changes) << label.toStdString() << " changes nothing at either end";
        }
    }
    // A slider whose key the engine does not check is one it does not read:
    // moving it would change nothing the user sees.
    EXPECT_TRUE(notRendered.isEmpty()) << "sliders the engine does not read: "
                                       << notRendered.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Applications, EveryApplicationRendering, ::testing::ValuesIn(applications()), nameOf);

// --- the paced rate over the real engine

// The real general engine; it also notes when each render was asked for.
class NotingEngine : public OwnPartsEngine<vel::plugin::logic::GeneralProcessingEngine> {
public:
    struct Request {
        std::chrono::steady_clock::time_point at;
        std::int32_t lowScaleOnly;
        Orv::Dictionary parameters;
    };
    using OwnPartsEngine::OwnPartsEngine;
    std::uint64_t processOutputImage(std::int32_t lowScaleOnly, Orv::Dictionary parameters,
                                     const Orv::Dictionary& geometry, std::shared_ptr<Orv::Progress> progress) override
    {
        {
            std::lock_guard lock(mutex);
            requests.push_back({std::chrono::steady_clock::now(), lowScaleOnly, parameters});
        }
        return GeneralProcessingEngine::processOutputImage(lowScaleOnly, std::move(parameters), geometry,
                                                           std::move(progress));
    }
    std::vector<Request> taken()
    {
        std::lock_guard lock(mutex);
        return std::exchange(requests, {});
    }

private:
    std::mutex mutex;
    std::vector<Request> requests;
};

class RealEnginePacing : public ::testing::Test {
protected:
    RealEnginePacing()
    {
        configureApplication(applicationOf(ApplicationType::Quell));
        engine = std::make_shared<NotingEngine>(parts);
        engine->initialize(vel::plugin::logic::createEngineConfiguration());
        services = std::make_unique<ControllerServices>(root().path() / "pacing", engine);
        controller = services->makeController(shippedCorrectionModel(applicationOf(ApplicationType::Quell)), factory);
        engine->getImageContainer()->loadImage(writePhoto(320, 240), "Quell", nullptr, true, std::string(), false);
        sliders = controller->findCorrectionModel("LocalAdjustmentsParamsContrast");
    }
    ~RealEnginePacing() override
    {
        controller.reset();
        services.reset();
        engine->stop();
        engine.reset();
        Orv::Engine::Finalize();
    }
    // Requests one way for the time, one every few milliseconds; returns how
    // long the requests went on, in milliseconds.
    double requestFor(int ms, const std::function<void(int)>& request)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        for (int i = 0; elapsed.elapsed() < ms; ++i) {
            request(i);
            QCoreApplication::processEvents();
            QThread::msleep(3);
        }
        const double took = elapsed.nsecsElapsed() / 1e6;
        // Let the last pending render go out.
        runUntil([] { return false; }, 300);
        return took;
    }
    // At most one render per interval; a timer may fire a little early.
    static std::size_t mostRenders(double requestsMs, int intervalMs)
    {
        return static_cast<std::size_t>(std::ceil(requestsMs / (0.9 * intervalMs))) + 1;
    }

    EngineParts parts;
    std::shared_ptr<NotingEngine> engine;
    std::unique_ptr<ControllerServices> services;
    std::shared_ptr<FakeLocalAdjustmentsFactory> factory = std::make_shared<FakeLocalAdjustmentsFactory>();
    std::shared_ptr<VelCorrectionController> controller;
    VelCorrectionModel* sliders = nullptr;
};

TEST_F(RealEnginePacing, SliderMovesRenderAtMostOncePerIntervalAndTheLastValueIsRendered)
{
    ASSERT_NE(sliders, nullptr);
    ASSERT_TRUE(engine->getImageContainer()->hasInputImage());
    double last = 0;
    const double took = requestFor(200, [&](int i) {
        last = i % 200;
        sliders->setFloatData(0, last);
        controller->updateEngineParameters(nullptr);
    });
    const std::vector<NotingEngine::Request> renders = engine->taken();
    ASSERT_GE(renders.size(), 1u);
    EXPECT_LE(renders.size(), mostRenders(took, 50)) << "requests for " << took << " ms";
    for (const NotingEngine::Request& render : renders)
        EXPECT_EQ(render.lowScaleOnly, 0);
    // The render after the last move holds the last value.
    EXPECT_DOUBLE_EQ(renders.back().parameters.GetValueForKey("QuellContrastNoise").AsDouble(), last);
}

TEST_F(RealEnginePacing, MovingALocalAdjustmentRendersQuickLowScalesThenAFullPreview)
{
    ASSERT_TRUE(engine->getImageContainer()->hasInputImage());
    const double moved = requestFor(100, [&](int) { Q_EMIT factory->advancedOne->localAdjustmentMoved(); });
    std::vector<NotingEngine::Request> renders = engine->taken();
    ASSERT_GE(renders.size(), 1u);
    EXPECT_LE(renders.size(), mostRenders(moved, 5));
    for (const NotingEngine::Request& render : renders)
        EXPECT_EQ(render.lowScaleOnly, 1);

    // A change after the move: the full preview, within 30 ms at most once.
    const double changed = requestFor(100, [&](int i) {
        Q_EMIT (i % 2 ? factory->classic : factory->advancedOne)->localAdjustmentsChanged();
    });
    renders = engine->taken();
    ASSERT_GE(renders.size(), 1u);
    EXPECT_LE(renders.size(), mostRenders(changed, 30));
    EXPECT_EQ(renders.back().lowScaleOnly, 0);
}

TEST_F(RealEnginePacing, WhileBlockedTheEngineReceivesNothing)
{
    controller->setEngineUpdatesBlocked(true);
    auto progress = std::make_shared<Orv::Progress>();
    controller->updateEngineParameters(progress);
    requestFor(100, [&](int) { controller->updateEngineParameters(nullptr); });
    EXPECT_DOUBLE_EQ(progress->ProgressValue(), 1.0);
    EXPECT_TRUE(engine->taken().empty());
    controller->setEngineUpdatesBlocked(false);
    runUntil([] { return false; }, 100);
    EXPECT_TRUE(engine->taken().empty()) << "nothing is made up for";
}

} // namespace
} // namespace corrections_test
