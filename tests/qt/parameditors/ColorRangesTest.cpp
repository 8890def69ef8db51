// The colour ranges of the output-sharpening application in a test panel
// over its real colour-range controller and model: a new range arms its
// picker and keeps the add line in view, the range scope limits adding and
// deleting, and deleting renumbers the rows below.
#include "EditorsFixture.h"

#include "ApplicationFixture.h"
#include "filter/colorRanges/ColorRangesController.h"

#include <QQmlContext>
#include <QTest>
#include <memory>

namespace parameditors_test {
namespace {

const QByteArray kPanel = R"(
    // The preview's tool as the panel's colour pickers set it.
    property QtObject previewSection: QtObject { property var controller: null }
    Flickable {
        id: scroll
        objectName: "scroll"
        width: 300; height: 200
        contentHeight: ranges.implicitHeight
        clip: true
        ColorRanges {
            id: ranges
            width: 300
            parentScrollView: scroll
            colorRangeModel: TestColorRangesModel
            colorRangeController: TestColorRangesController
        }
    })";

class ColorRangesTest : public EditorsFixture {
protected:
    ColorRangesTest() : EditorsFixture(ui::common::ApplicationConfiguration::ZRTOS) {}
    ~ColorRangesTest() override { window.reset(); }
    void SetUp() override
    {
        // The output-sharpening application's colour ranges, with a history of their own.
        const QJsonObject configuration =
            corrections_test::shippedCorrectionModel(corrections_test::applicationOf(corrections_test::ApplicationType::ZRTOS))
                .object()
                .value("ColorRangesParams")
                .toObject();
        ASSERT_FALSE(configuration.isEmpty());
        rangesHistory = std::make_shared<ui::history::HistoryCommandController>(nullptr, QJsonDocument());
        ranges = std::make_unique<ui::colorRanges::ColorRangesController>(
            configuration, rangesHistory, std::make_unique<ui::colorRanges::ColorRangesModel>(configuration));
        engine->rootContext()->setContextProperty("TestColorRangesController", ranges.get());
        engine->rootContext()->setContextProperty("TestColorRangesModel", ranges->getModel());
        shown = scene(kPanel, 320, 240);
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(activate(shown));
        repeater = item("colorRangesRepeater");
        ASSERT_NE(repeater, nullptr);
    }
    int count() const { return repeater->property("count").toInt(); }
    QQuickItem* picker(int row) const { return item(QStringLiteral("ColorRangeColorPicker%1").arg(row)); }
    // The row's button of that name, found below the row's picker's column.
    QQuickItem* removeButton(int row) const
    {
        return widgets_test::findItem(picker(row)->parentItem(), QStringLiteral("removeColorRange"));
    }
    QObject* previewTool() const
    {
        return window->property("previewSection").value<QObject*>()->property("controller").value<QObject*>();
    }
    void press(QQuickItem* target)
    {
        QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, centreOf(target));
    }

    std::shared_ptr<ui::history::HistoryCommandController> rangesHistory;
    std::unique_ptr<ui::colorRanges::ColorRangesController> ranges;
    QQuickItem* repeater = nullptr;
};

TEST_F(ColorRangesTest, ANewRangeArmsItsPickerAndTheAddLineStaysInView)
{
    ASSERT_EQ(count(), 3);
    QQuickItem* scroll = item("scroll");
    QQuickItem* add = item("addButton");
    ASSERT_TRUE(add->isEnabled());
    // Scrolled to the end, where the add line is.
    const qreal end = scroll->property("contentHeight").toReal() - scroll->height();
    scroll->setProperty("contentY", end);
    ASSERT_TRUE(QTest::qWaitFor([&] { return add->mapToItem(scroll, QPointF(0, 0)).y() < scroll->height(); }));
    press(add);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count() == 4; }));
    ASSERT_NE(picker(3), nullptr);
    EXPECT_EQ(previewTool(), picker(3)->property("colorPicker").value<QObject*>()) << "the new range's picker is armed";
    // The add line lies whole inside the scrolled view.
    const QRectF line = add->mapRectToItem(scroll, QRectF(0, 0, add->width(), add->height()));
    EXPECT_GE(line.top(), 0);
    EXPECT_LE(line.bottom(), scroll->height());
    EXPECT_GT(scroll->property("contentY").toReal(), end) << "the panel scrolled down to it";
}

TEST_F(ColorRangesTest, DeletingRenumbersTheRowsAndStopsAtTheScopesMinimum)
{
    ASSERT_EQ(count(), 3);
    const QColor second = picker(1)->property("colorPickerColor").value<QColor>();
    const QColor third = picker(2)->property("colorPickerColor").value<QColor>();
    QQuickItem* remove = removeButton(0);
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(remove->isEnabled());
    item("scroll")->setProperty("contentY", 0);
    press(remove);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count() == 2; }));
    EXPECT_EQ(picker(2), nullptr);
    EXPECT_EQ(picker(0)->property("colorPickerColor").value<QColor>(), second) << "the rows below moved up";
    EXPECT_EQ(picker(1)->property("colorPickerColor").value<QColor>(), third);
    // The index the controller gets follows the new row.
    QObject* list = widgets_test::findItem(picker(1)->parentItem(), QStringLiteral("colorRangesSlidersWidget"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property("repeaterIndex").toInt(), 1);
    // Two ranges are the scope's minimum: no row can be deleted any more.
    EXPECT_FALSE(removeButton(0)->isEnabled());
    EXPECT_FALSE(removeButton(1)->isEnabled());
    EXPECT_TRUE(item("addButton")->isEnabled());
}

TEST_F(ColorRangesTest, AddingStopsAtTheScopesMaximum)
{
    ASSERT_EQ(ranges->maximumNumber(), 64);
    QQuickItem* scroll = item("scroll");
    QQuickItem* add = item("addButton");
    const auto addInView = [&] {
        const QRectF line = add->mapRectToItem(scroll, QRectF(0, 0, add->width(), add->height()));
        return line.top() >= 0 && line.bottom() <= scroll->height();
    };
    while (count() < 63)
        ranges->addColorRange();
    ASSERT_TRUE(QTest::qWaitFor(addInView));
    EXPECT_TRUE(add->isEnabled());
    press(add);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count() == 64; }));
    EXPECT_EQ(previewTool(), picker(63)->property("colorPicker").value<QObject*>());
    // At the maximum the add line is off, and a press on it adds nothing.
    ASSERT_TRUE(QTest::qWaitFor(addInView));
    EXPECT_FALSE(add->isEnabled());
    press(add);
    EXPECT_EQ(count(), 64);
    EXPECT_EQ(ranges->getModel()->rowCount(), 64);
}

} // namespace
} // namespace parameditors_test
