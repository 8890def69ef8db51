#pragma once

#include "CategoriesFixture.h"

#include "HeadlessContext.h"
#include "VelPlugin.h"

#include <preset/FiltersDBController.h>

#include <memory>

namespace presets_test {

// Three dynamic filters of the HDR application in the real database, beside
// its categories, and the application's real processing engine:
//   "Sky" (SkyGlow): categories Essentials and Portrait, presets "Soft" (the default) and "Strong", never used;
//   "Alpha" (AlphaTone): category Landscape, preset "Dusk", last used at 100;
//   "beta" (BetaGrain): a favourite without categories or presets, last used at 50.
class FilterListFixture : public CategoriesFixture {
protected:
    void SetUp() override
    {
        CategoriesFixture::SetUp();
        dbtest::Peek peek(userFile());
        const QStringList statements{
            "INSERT INTO DynamicFilters (name, engineKey, scheme, isFavorite, lastUseTime, applicationId) VALUES "
            "('Sky', 'SkyGlow', '{\"iconUrl\": \"qrc:/icons/sky.svg\"}', 0, 0, 4), "
            "('Alpha', 'AlphaTone', '{}', 0, 100, 4), ('beta', 'BetaGrain', '{}', 1, 50, 4)",
            "INSERT INTO FilterParameters (dynamicFilterId, name, dictionary, isFavorite, isDefault) "
            "SELECT id, 'Soft', '{\"Glow\": 10}', 0, 1 FROM DynamicFilters WHERE engineKey = 'SkyGlow' AND applicationId = 4 "
            "UNION ALL SELECT id, 'Strong', '{\"Glow\": 80}', 0, 0 FROM DynamicFilters WHERE engineKey = 'SkyGlow' AND applicationId = 4 "
            "UNION ALL SELECT id, 'Dusk', '{\"Tone\": -5}', 0, 0 FROM DynamicFilters WHERE engineKey = 'AlphaTone' AND applicationId = 4",
            "INSERT INTO CategoriesDynamicFilters (categoryId, dynamicFilterId) "
            "SELECT c.id, f.id FROM Categories c, DynamicFilters f WHERE c.applicationId = 4 AND f.applicationId = 4 "
            "AND ((f.engineKey = 'SkyGlow' AND c.name IN ('Essentials', 'Portrait')) "
            "OR (f.engineKey = 'AlphaTone' AND c.name = 'Landscape'))",
        };
        for (const QString& statement : statements)
            ASSERT_TRUE(peek.exec(statement)) << statement.toStdString();
        categories = makeCategories();
        plugin = std::make_shared<vel::plugin::logic::VelPlugin>(vel::plugin::logic::createEngineConfiguration(),
                                                                 "hdrlumo", "7", &context, "");
    }
    void TearDown() override
    {
        filters.reset();
        categories.reset();
        plugin.reset();
        CategoriesFixture::TearDown();
    }

    // A controller whose first load has finished.
    std::unique_ptr<ui::preset::FiltersDBController> makeFilters()
    {
        auto made = std::make_unique<ui::preset::FiltersDBController>(plugin->getProcessingEngine(), settings,
                                                                      categories);
        EXPECT_TRUE(dbtest::waitUntil([&] { return made->filtersCount() == 3; }));
        return made;
    }
    // The row of the filter in the list.
    int rowOf(const QString& engineKey)
    {
        const auto& rows = filters->model().elems();
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (rows[row].engineKey == engineKey)
                return static_cast<int>(row);
        return -1;
    }
    int filterId(const QString& engineKey) { return filters->model().elems().at(rowOf(engineKey)).id; }

    vel::plugin::logic::HeadlessContext context;
    std::shared_ptr<vel::plugin::logic::VelPlugin> plugin;
    std::shared_ptr<ui::categories::Controller> categories;
    std::unique_ptr<ui::preset::FiltersDBController> filters;
};

} // namespace presets_test
