// The filmstrip of the merge page over the real merge options: the middle
// image of a new series becomes the ghost-reduction reference, a click picks
// another only while ghost reduction is on, and the exposure spin boxes hand
// what is stepped or typed to the controller, which parses it.
#include "HdrViewsFixture.h"

#include "filter/VelCorrectionModel.h"
#include "hdrMerge/MergeCorrectionController.h"
#include "hdrMerge/MergeInputImagesModel.h"

#include <QQmlProperty>
#include <QTest>
#include <cmath>

namespace hdrviews_test {
namespace {

using ui::hdr::MergeInputImagesModel;

class FilmstripTest : public HdrViewsFixture {
protected:
    ui::hdr::MergeCorrectionController& merge() { return *controller->mergeCorrectionController; }
    MergeInputImagesModel& images() { return merge().inputImagesModel(); }
    int reference()
    {
        return int(std::lround(
            merge().model("ReferenceExposureIndex")->index(0).data(VelCorrectionModel::CurrentValue).toDouble()));
    }
    int inputIndexAt(int row) { return images().index(row).data(MergeInputImagesModel::InputIndexRole).toInt(); }
    double evAt(int row) { return images().index(row).data(MergeInputImagesModel::ExposureValueNumberRole).toDouble(); }
    QQuickItem* spinBoxOf(int row)
    {
        QQuickItem* cell = waitForItem(QStringLiteral("thumbnail%1").arg(row));
        return cell ? waitForItem("spinBox", cell->parentItem()) : nullptr;
    }
};

TEST_F(FilmstripTest, TheMiddleImageOfANewSeriesIsTheReference)
{
    start();
    const struct {
        const char* evs;
        int position;
    } cases[] = {{"-2,2", 0}, {"-3,-1,1,3", 1}, {"-4,-2,0,2,4", 2}};
    for (const auto& c : cases) {
        const auto files = brackets(c.evs);
        ASSERT_TRUE(open(files)) << c.evs;
        ASSERT_NE(waitForItem(QStringLiteral("thumbnail%1").arg(files.size() - 1)), nullptr) << c.evs;
        EXPECT_TRUE(QTest::qWaitFor([&] { return reference() == inputIndexAt(c.position); }, kWaitMs))
            << c.evs << ": reference " << reference() << ", expected the input of position " << c.position;
    }
}

TEST_F(FilmstripTest, AThumbnailClickPicksTheReferenceOnlyWithGhostReductionOn)
{
    start();
    ASSERT_TRUE(open(brackets("-2,0,2")));
    QQuickItem* last = waitForItem("thumbnailButton2");
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reference() == inputIndexAt(1); }, kWaitMs));
    const QString ghost = merge().model("AntiGhostingStrength")->modelName();

    merge().setCorrectionEnabled(false, ghost);
    click(last);
    QTest::qWait(0);
    EXPECT_EQ(reference(), inputIndexAt(1)) << "ghost reduction off: the click does nothing";
    EXPECT_FALSE(findIn(last, "referenceFrame")->property("visible").toBool());

    merge().setCorrectionEnabled(true, ghost);
    click(last);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reference() == inputIndexAt(2); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return findIn(last, "referenceFrame")->property("visible").toBool(); }));
}

TEST_F(FilmstripTest, TheSpinBoxHandsTypedTextsToTheControllerAndItsCreationSendsNothing)
{
    start();
    // Two frames of one value: the values need fixing, so they may be edited.
    ASSERT_TRUE(open(brackets("0,0,2")));
    ASSERT_TRUE(images().evEditable());
    QQuickItem* spinBox = spinBoxOf(0);
    ASSERT_NE(spinBox, nullptr);
    EXPECT_EQ(evAt(0), 0.0) << "showing the spin boxes changes no value";
    EXPECT_EQ(evAt(2), 2.0);
    EXPECT_EQ(spinBox->property("value").toInt(), 60) << "the entry of 0";

    const struct {
        const char* text;
        double stored;
    } cases[] = {{"1⅓", 1.33}, {"-½", -0.51}, {"2,7", 3}, {"0.55", 0.51}, {"20", 15}, {"-20", -15}, {"abc", 0}};
    for (const auto& c : cases) {
        QMetaObject::invokeMethod(spinBox, "editingFinished", Q_ARG(QString, QString::fromUtf8(c.text)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(evAt(0) - c.stored) < 1e-6; }, kWaitMs))
            << c.text << " gave " << evAt(0);
    }
    // The controller's answer comes back: the spin box stands on the stored entry.
    QMetaObject::invokeMethod(spinBox, "editingFinished", Q_ARG(QString, QStringLiteral("1.33")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spinBox->property("value").toInt() == 65; }, kWaitMs))
        << spinBox->property("value").toInt();
}

// A value past the list's ends is held at the nearer end: the spin box does
// not fall back to the entry of 0.
TEST_F(FilmstripTest, AValuePastTheListIsHeldAtItsEnd)
{
    start();
    ASSERT_TRUE(open(brackets("0,0,2")));
    QQuickItem* spinBox = spinBoxOf(0);
    ASSERT_NE(spinBox, nullptr);
    const struct {
        const char* value;
        int index;
    } cases[] = {{"16", 120}, {"-16", 0}, {"15", 120}, {"⅓", 61}, {"x", 60}};
    for (const auto& c : cases) {
        spinBox->setProperty("exposureValue", QString::fromUtf8(c.value));
        EXPECT_EQ(spinBox->property("value").toInt(), c.index) << c.value;
    }
    EXPECT_EQ(evAt(0), 0.0) << "nothing was sent";
}

} // namespace
} // namespace hdrviews_test
