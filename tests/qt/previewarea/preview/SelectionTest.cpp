// The rubber band over the preview selects the real local adjustments of
// the open photograph by their places: in either direction, added to with
// Shift, cleared by a click on an empty spot, and not while a new one is
// being placed.
#include "PreviewFixture.h"

#include "filter/controlPoint/LocalAdjustmentsController.h"

#include <QAbstractItemModel>
#include <QTest>
#include <set>

namespace previewarea_test {
namespace {

class SelectionTest : public PreviewFixture {
protected:
    void SetUp() override
    {
        preview();
        open(photo("1200x800"));
        adjustments = qobject_cast<ui::controlPoint::LocalAdjustmentsController*>(
            contextObject("FilterParametersControl")->property("localAdjustmentsController").value<QObject*>());
        ASSERT_NE(adjustments, nullptr);
        model = adjustments->localAdjustmentsProxyModel();
        ASSERT_NE(model, nullptr);
        output = item(QStringLiteral("ImagePreviewOutputSection"));
        // Three elliptical points, placed in the output image's coordinates.
        for (const QPointF at : {QPointF(100, 100), QPointF(300, 300), QPointF(600, 200)})
            ids.push_back(add(at));
    }
    int add(QPointF at)
    {
        adjustments->resetAddingLocalAdjustment(ui::controlPoint::EllipticalPoint);
        const int id = adjustments->addLocalAdjustment(at);
        adjustments->resetAddingLocalAdjustment(ui::controlPoint::None);
        return id;
    }
    int role(const char* name) const { return model->roleNames().key(name); }
    // The indices (0, 1, 2 in the order added) of the selected ones.
    std::set<int> selected() const
    {
        std::set<int> chosen;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (!model->data(index, role("cp_selected")).toBool())
                continue;
            const int id = model->data(index, role("cp_id")).toInt();
            chosen.insert(static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin()));
        }
        return chosen;
    }
    QPointF onImage(QPointF at) const { return output->mapToScene(at); }

    ui::controlPoint::LocalAdjustmentsController* adjustments = nullptr;
    QAbstractItemModel* model = nullptr;
    QQuickItem* output = nullptr;
    std::vector<int> ids;
};

TEST_F(SelectionTest, TheBandSelectsTheAdjustmentsInsideIt)
{
    ASSERT_EQ(model->rowCount(), 3);
    struct Case {
        const char* name;
        QPointF from;
        QPointF to;
        Qt::KeyboardModifiers modifiers;
        std::set<int> expected;
    };
    const std::vector<Case> cases{
        {"down and right over the first two", {50, 50}, {350, 350}, Qt::NoModifier, {0, 1}},
        {"up and left: the same rectangle", {350, 350}, {50, 50}, Qt::NoModifier, {0, 1}},
        {"over the third: it replaces them", {550, 150}, {650, 250}, Qt::NoModifier, {2}},
        {"with Shift: added", {250, 250}, {350, 350}, Qt::ShiftModifier, {1, 2}},
        {"a click on an empty spot clears them", {450, 450}, {450, 450}, Qt::NoModifier, {}},
    };
    for (const Case& c : cases) {
        drag(onImage(c.from), onImage(c.to), c.modifiers);
        EXPECT_EQ(selected(), c.expected) << c.name;
    }
}

TEST_F(SelectionTest, TheBandFollowsThePointerBackOverThePressPoint)
{
    const QPointF press = onImage({250, 250});
    QTest::mousePress(window(), Qt::LeftButton, {}, press.toPoint());
    QTest::mouseMove(window(), onImage({50, 50}).toPoint());
    QTest::mouseMove(window(), onImage({350, 350}).toPoint());
    QObject* selection = nullptr;
    for (QObject* o : window()->findChildren<QObject*>())
        if (QString::fromLatin1(o->metaObject()->className()).startsWith(QLatin1String("MouseSelectionArea")))
            selection = o;
    ASSERT_NE(selection, nullptr);
    auto* band = selection->property("areaItem").value<QQuickItem*>();
    ASSERT_NE(band, nullptr);
    // From the press point, not from the farthest point reached.
    EXPECT_EQ(band->mapToScene({0, 0}), press);
    EXPECT_EQ(band->size(), QSizeF(100, 100));
    EXPECT_EQ(band->property("border").value<QObject*>()->property("width").toReal(), 3);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, onImage({350, 350}).toPoint());
    EXPECT_EQ(selected(), (std::set<int>{1}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return selection->property("areaItem").value<QObject*>() == nullptr; }));
}

TEST_F(SelectionTest, NoBandWhileANewAdjustmentIsPlaced)
{
    drag(onImage({50, 50}), onImage({350, 350}));
    ASSERT_EQ(selected(), (std::set<int>{0, 1}));
    adjustments->resetAddingLocalAdjustment(ui::controlPoint::EllipticalPoint);
    drag(onImage({550, 150}), onImage({650, 250}));
    adjustments->resetAddingLocalAdjustment(ui::controlPoint::None);
    // The press is left to the preview beneath, which places the new one
    // there as the only selection; no band selects the others.
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(selected(), (std::set<int>{3}));
}

} // namespace
} // namespace previewarea_test
