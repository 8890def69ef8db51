/*
 * Gives every test its own controller over live services. The constructor first makes the
 * correction controller, then pushes the original image as the history's first command, and last
 * builds the presets controller on both. Tests act through `presets` or `edit()`, then compare two
 * views of the result: `model()` and `preset()` read the rows in memory, `storedPresets()` and
 * `stored()` ask the database. Both views are filled through the event loop, which is why the
 * helpers wait instead of reading at once.
 */
#pragma once

// One application's presets controller as its window makes it, over a real
// plug-in and engine, the seeded filter database with the shipped presets,
// the edit history and a recording correction controller; the popups are
// answered by the test.

#include "../corrections/ApplicationFixture.h"

#include "preset/PresetsController.h"
#include "preset/PresetsModel.h"

#include <common/db/Types.h>
#include <testsupport/Popups.h>

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace presets_test {

using corrections_test::ApplicationType;

class PresetsControllerFixture : public ::testing::Test {
protected:
    explicit PresetsControllerFixture(ApplicationType type = ApplicationType::HDRLumo)
        : app(corrections_test::applicationOf(type))
    {
        correction = app.services->makeRecordingController(corrections_test::shippedCorrectionModel(app.application));
        history()->pushOriginalImageCommand(correction);
        presets = makePresets();
    }
    ~PresetsControllerFixture() override
    {
        // Popups close while the controller that opened them still exists. The event pass comes
        // after the reset, so what is still queued is delivered while `app` and its services live.
        testsupport::closeAllPopups();
        presets.reset();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<ui::preset::PresetsController>
    makePresets(const std::shared_ptr<ui::common::MixpanelEventSender>& statistics = nullptr)
    {
        auto made = std::make_unique<ui::preset::PresetsController>(app.plugin, correction, history(),
                                                                    *app.services->store, statistics,
                                                                    app.services->categories,
                                                                    app.services->notifications);
        // Without this wait a test could look up a shipped name in a model that is still empty. It
        // is EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(corrections_test::runUntil([&] { return made->model()->rowCount() > 0; }));
        return made;
    }
    // Moves the saturation slider of the HDR application, one undo step.
    void edit(double value) { correction->setValueByParameterName(QStringLiteral("Saturation"), value, QStringLiteral("Color")); }
    const std::shared_ptr<ui::history::HistoryCommandController>& history() { return app.services->history; }
    ui::preset::PresetsModel& model() { return *presets->model(); }
    const ui::preset::Preset& preset(const QString& name)
    {
        const auto row = model().findRow(name);
        EXPECT_TRUE(row) << name.toStdString();
        // For an unknown name the test has already failed; row 0 just gives the reference
        // something to refer to.
        return model().presetAt(row.value_or(0));
    }
    ::common::db::ApplicationType databaseType() const
    {
        return static_cast<::common::db::ApplicationType>(app.application.type);
    }
    // The preset rows as the database holds them now, once its queue has run.
    std::vector<::common::db::preset::Data> storedPresets()
    {
        std::optional<std::vector<::common::db::preset::Data>> rows;
        QObject receiver;
        app.services->database->presets(databaseType(), &receiver,
                                        [&](std::optional<std::vector<::common::db::preset::Data>>&& r) {
                                            rows = std::move(r);
                                            // An empty optional would look like no answer yet and
                                            // keep the wait below running, so it becomes an empty
                                            // list.
                                            if (!rows)
                                                rows.emplace();
                                        });
        EXPECT_TRUE(corrections_test::runUntil([&] { return rows.has_value(); }));
        return rows.value_or(std::vector<::common::db::preset::Data>());
    }
    std::optional<::common::db::preset::Data> stored(const QString& name)
    {
        for (const auto& row : storedPresets())
            if (row.name == name)
                return row;
        return std::nullopt;
    }
    int undoCount() { return history()->getCurrentStackInfo().stack->count(); }
    const QUndoCommand* top() { return history()->getCurrentCommand(); }

    // Declared first and so destroyed last: the two members below are built from its services.
    corrections_test::ApplicationFixture app;
    std::shared_ptr<corrections_test::RecordingController> correction;
    std::unique_ptr<ui::preset::PresetsController> presets;
};

} // namespace presets_test
