#pragma once

#include "Fixtures.h"

#include "../corrections/EditorOwner.h"

#include "dynamicFilters/DynamicFilterListController.h"
#include "history/HistoryCommandBase.h"
#include "preset/FiltersDBController.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace dynamicfilters_test {

using ui::filter::DynamicFilterListController;
using ui::history::HistoryCommandController;
using ApplicationType = corrections_test::ApplicationType;

// A filter of the shipped descriptions (res/db/filters) at a list index of
// the test's choosing, for an application whose database lacks it.
inline ::common::db::filter::BasicInfo shippedFilter(const char* file, std::uint64_t index)
{
    QFile json(QStringLiteral(VZ_FILTERS_DIR "/") + QLatin1String(file));
    EXPECT_TRUE(json.open(QIODevice::ReadOnly)) << file;
    const QJsonObject description = QJsonDocument::fromJson(json.readAll()).object();
    ::common::db::filter::BasicInfo info;
    info.name = description.value("name").toString();
    info.engineKey = description.value("engineKey").toString();
    info.scheme = description.value("scheme").toObject();
    info.index = index;
    return info;
}

// The stack of a real correction controller over the shipped filter
// database, which writes it into its corrections and rebuilds it from
// applied ones (undo and redo).
class StackController : public ::testing::Test {
protected:
    explicit StackController(ApplicationType type = ApplicationType::ColorLumo)
        : owner(type), filters(owner.owner->getFiltersDBController()), controller(owner.owner->getDynamicFilterList())
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return filters->filtersCount() > 3; }));
    }

    ::common::db::filter::BasicInfo at(int row) const { return filters->basicInfoAt(row); }
    ::common::db::filter::BasicInfo named(const char* engineKey) const
    {
        const auto info = filters->findBasicInfo(QString::fromLatin1(engineKey));
        EXPECT_TRUE(info) << engineKey;
        return info.value_or(::common::db::filter::BasicInfo{});
    }
    std::vector<std::uint64_t> stack() const
    {
        std::vector<std::uint64_t> indexes;
        for (int row = 0; row < controller->filtersCount(); ++row)
            indexes.push_back(controller->getFilterInfo(row).index);
        return indexes;
    }
    const ui::history::HistoryCommandBase* lastStep() const
    {
        const QUndoStack* undo = owner.services->history->getCurrentStackInfo().stack.get();
        return dynamic_cast<const ui::history::HistoryCommandBase*>(undo->command(undo->count() - 1));
    }

    editors_test::OwnerFixture owner;
    std::shared_ptr<ui::preset::FiltersDBController> filters;
    std::shared_ptr<DynamicFilterListController> controller;
};

// The film-effects application stacks each filter once.
class UniqueStackController : public StackController {
protected:
    UniqueStackController() : StackController(ApplicationType::ZozuraLumo) {}
};

} // namespace dynamicfilters_test
