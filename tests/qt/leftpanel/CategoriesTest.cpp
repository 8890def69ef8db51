// The categories box: the navigator steps through the listed categories
// with wrap-around, a filter that hides the current category makes the
// first listed one current, and switched off the box is dimmed.

#include "LeftPanelFixture.h"

#include <QAbstractItemModel>
#include <QTest>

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

} // namespace
} // namespace leftpanel_test
