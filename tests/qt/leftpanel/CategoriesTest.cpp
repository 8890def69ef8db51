// The categories box: the navigator steps through the listed categories
// with wrap-around, a filter that hides the current category makes the
// first listed one current, and switched off the box is dimmed; from a
// first start on, its grid shows whole rows, and the current category stays
// in sight when the list is sorted anew.

#include "LeftPanelFixture.h"

#include "categories/Model.h"

#include <QAbstractItemModel>
#include <QTest>
#include <map>
#include <vector>

namespace leftpanel_test {
namespace {

class CategoriesTest : public LeftPanelFixture {
protected:
    CategoriesTest() : LeftPanelFixture(Type::ColorLumo) {}

    void SetUp() override
    {
        ASSERT_NE(showPanel(), nullptr);
        categories = contextObject("CategoriesController");
        gridView = inPanel(QStringLiteral("CategoriesGrid"));
        ASSERT_NE(gridView, nullptr);
        listed = gridView->property("model").value<QAbstractItemModel*>();
        ASSERT_NE(listed, nullptr);
        ASSERT_GT(listed->rowCount(), 2);
    }
    QVariant idAt(int row) const { return listed->index(row, 0).data(listed->roleNames().key("uniqueId")); }
    QVariant current() const { return categories->property("currentCategoryId"); }

    QObject* categories = nullptr;
    QQuickItem* gridView = nullptr;
    QAbstractItemModel* listed = nullptr;
};

TEST(CategoryNames, AShippedNameShowsWithoutTheBlankThatSortsItFirst)
{
    using ::common::db::category::Data;
    struct Case {
        Data category;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {Data{1, QStringLiteral(" All Personal"), false, false, true, ::common::db::category::Vel}, "All Personal"},
        {Data{2, QStringLiteral("Custom"), false, false, true, ::common::db::category::Vel}, "Custom"},
        // A person's own name stays as typed.
        {Data{3, QStringLiteral(" mine "), false, false, true, ::common::db::category::Custom}, " mine "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::categories::Model::displayName(c.category), QString::fromLatin1(c.shown))
            << c.category.name.toStdString();
}

TEST_F(CategoriesTest, TheNavigatorStepsThroughTheListedCategoriesAndWraps)
{
    const int last = listed->rowCount() - 1;
    struct Step {
        int from;
        const char* button;
        int to;
    };
    for (const Step& s : {Step{0, "categoriesPrevious", last}, Step{last, "categoriesNext", 0}, Step{0, "categoriesNext", 1},
                          Step{1, "categoriesPrevious", 0}}) {
        categories->setProperty("currentCategoryId", idAt(s.from));
        click(inPanel(QString::fromLatin1(s.button)));
        EXPECT_EQ(current(), idAt(s.to)) << s.button << " from " << s.from;
    }
    // The tile of the current category is checked and the line names it.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return inPanel(QStringLiteral("categoriesNavigatorName"))->property("text") ==
               listed->index(0, 0).data(listed->roleNames().key("tagName"));
    }));
}

TEST_F(CategoriesTest, AFilterHidingTheCurrentCategoryMakesTheFirstListedCurrent)
{
    QObject* types = categories->property("categoryTypeModel").value<QObject*>();
    ASSERT_NE(types, nullptr);
    categories->setProperty("currentCategoryId", idAt(listed->rowCount() - 1));
    // Favourites only: the current one is not a favourite.
    const QVariant before = current();
    types->setProperty("showFavorites", true);
    if (listed->rowCount() > 0) {
        EXPECT_NE(current(), before);
        EXPECT_EQ(current(), idAt(0));
    } else {
        EXPECT_EQ(current(), before);
        EXPECT_TRUE(inPanel(QStringLiteral("noCategories"))->isVisible());
    }
    types->setProperty("showFavorites", false);
}

TEST_F(CategoriesTest, SwitchedOffTheBoxIsDimmedAndCollapsingShrinksIt)
{
    QQuickItem* body = inPanel(QStringLiteral("categoriesBody"));
    EXPECT_EQ(body->opacity(), 1.0);
    categories->setProperty("categoriesEnabled", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return body->opacity() == 0.4 && !body->isEnabled(); }));
    categories->setProperty("categoriesEnabled", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return body->opacity() == 1.0; }));

    click(inPanel(QStringLiteral("categoriesCollapse")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return body->height() == 0; }));
    EXPECT_TRUE(inPanel(QStringLiteral("categoriesNavigatorName"))->isVisible());
}

// A first start of the local-adjustments application on a photograph.
class FirstStartTest : public LeftPanelFixture {
protected:
    FirstStartTest() : LeftPanelFixture(Type::Tamber) {}

    // The grid's category buttons by their rows, top to bottom.
    std::map<qreal, std::vector<QQuickItem*>> rows(QQuickItem* grid) const
    {
        std::map<qreal, std::vector<QQuickItem*>> byRow;
        for (QQuickItem* cell : grid->property("contentItem").value<QQuickItem*>()->childItems())
            if (cell->property("categoryId").isValid() && cell->isVisible())
                byRow[cell->y()].push_back(cell);
        return byRow;
    }
};

TEST_F(FirstStartTest, TheCategoriesShowWholeRowsAndTheFirstPresetItsPicture)
{
    ASSERT_NE(showPanel(1280, 800), nullptr);
    open(photo("480x320", "jpeg"));
    QQuickItem* grid = inPanel(QStringLiteral("CategoriesGrid"));
    ASSERT_NE(grid, nullptr);
    const auto atTop = [&] { return grid->property("contentY").toReal() == grid->property("originY").toReal(); };

    // The first preset of the category a first start makes current renders.
    QQuickItem* first = firstPresetCell();
    ASSERT_NE(first, nullptr);
    QQuickItem* picture = testsupport::findItem(first, QStringLiteral("presetVelImage"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture->property("status").toInt() == 1; }, 60000))
        << first->property("presetName").toString().toStdString() << " shows no picture";
    ASSERT_TRUE(nextFrame());
    EXPECT_TRUE(atTop()) << "contentY " << grid->property("contentY").toReal();
    // The type filters side by side, each whole.
    QQuickItem* vel = inPanel(QStringLiteral("categoryType0"));
    QQuickItem* personal = inPanel(QStringLiteral("categoryType1"));
    ASSERT_TRUE(vel && personal);
    EXPECT_GT(vel->width(), 0);
    EXPECT_GE(personal->x(), vel->x() + vel->width()) << "Vel at " << vel->x() << " (" << vel->width()
                                                       << " px), Personal at " << personal->x();

    // Each category of the last row chosen by a click: all rows fit, and
    // the grid stays at its top.
    const auto byRow = rows(grid);
    ASSERT_GE(byRow.size(), 2u);
    const qreal rowSpacing = grid->property("cellHeight").toReal() - byRow.begin()->second.front()->height();
    ASSERT_LE(grid->property("contentHeight").toReal() - rowSpacing, grid->height());
    for (QQuickItem* cell : byRow.rbegin()->second) {
        const QVariant id = cell->property("categoryId");
        SCOPED_TRACE(cell->objectName().toStdString());
        click(cell);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return contextObject("CategoriesController")->property("currentCategoryId") == id; }));
        // The grid is scrolled to the chosen one at the next turn.
        ASSERT_TRUE(nextFrame());
        ASSERT_TRUE(nextFrame());
        EXPECT_TRUE(atTop()) << "contentY " << grid->property("contentY").toReal();
    }
}

// The black-and-white application lists more categories than its grid shows.
class SortedAnewTest : public LeftPanelFixture {
protected:
    SortedAnewTest() : LeftPanelFixture(Type::DuvuroLumo) {}
};

TEST_F(SortedAnewTest, TheCurrentCategoryStaysInSightWhenItsPlaceInTheListChanges)
{
    ASSERT_NE(showPanel(), nullptr);
    QQuickItem* grid = inPanel(QStringLiteral("CategoriesGrid"));
    ASSERT_NE(grid, nullptr);
    auto* listed = grid->property("model").value<QAbstractItemModel*>();
    ASSERT_NE(listed, nullptr);
    const int nameRole = listed->roleNames().key("tagName");
    const auto cellOf = [&](const QString& name) -> QQuickItem* {
        for (QQuickItem* cell : grid->property("contentItem").value<QQuickItem*>()->childItems())
            if (cell->property("categoryId").isValid() && cell->isVisible() && cell->property("name") == name)
                return cell;
        return nullptr;
    };
    const auto current = [&] { return inPanel(QStringLiteral("categoriesNavigatorName"))->property("text").toString(); };
    const auto inSight = [&](QQuickItem* cell) {
        const qreal top = grid->property("contentY").toReal();
        return cell->y() >= top && cell->y() + cell->height() <= top + grid->height();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->property("contentHeight").toReal() > grid->height(); }))
        << "the grid shows all its categories; nothing to scroll";
    // At the start the current category is one of the first rows: the grid
    // shows them from its top.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cellOf(current()) && cellOf(current())->property("checked").toBool(); }));
    ASSERT_TRUE(nextFrame());
    ASSERT_TRUE(nextFrame());
    ASSERT_LT(cellOf(current())->y() + cellOf(current())->height(), grid->height());
    EXPECT_EQ(grid->property("contentY").toReal(), grid->property("originY").toReal());

    // The last category chosen by stepping back from the first: the grid
    // scrolls down to it.
    const QString last = listed->index(listed->rowCount() - 1, 0).data(nameRole).toString();
    QQuickItem* previous = inPanel(QStringLiteral("categoriesPrevious"));
    ASSERT_NE(previous, nullptr);
    QQuickItem* cell = nullptr;
    for (int step = 0; step <= listed->rowCount() && !(cell && cell->property("checked").toBool()); ++step) {
        click(previous);
        ASSERT_TRUE(nextFrame());
        cell = cellOf(last);
    }
    ASSERT_NE(cell, nullptr) << last.toStdString() << " never became current";
    ASSERT_TRUE(QTest::qWaitFor([&] { return inSight(cell); }));
    ASSERT_GT(grid->property("contentY").toReal(), grid->property("originY").toReal());

    // Made a favourite, it is listed first; the grid follows it up.
    click(testsupport::findItem(cell, QStringLiteral("favoriteButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed->index(0, 0).data(nameRole).toString() == last; }));
    cell = cellOf(last);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inSight(cell); }))
        << last.toStdString() << " at " << cell->y() << ", the grid shows " << grid->property("contentY").toReal()
        << " to " << grid->property("contentY").toReal() + grid->height();
}

} // namespace
} // namespace leftpanel_test
