// The filmstrip of the merge page over the real merge options: the middle
// image of a new series becomes the ghost-reduction reference, a click picks
// another only while ghost reduction is on, and the exposure spin boxes hand
// what is stepped or typed to the controller, which parses it.
#include "HdrViewsFixture.h"

#include "filter/VelCorrectionModel.h"
#include "hdrMerge/MergeCorrectionController.h"
#include "hdrMerge/MergeInputImagesModel.h"

#include <QGuiApplication>
#include <QQmlProperty>
#include <QWheelEvent>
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

// A person steps the value with the arrow keys while the field has the
// focus, and with the wheel over it; a typed half is stored as a half.
TEST_F(FilmstripTest, TheSpinBoxStepsByKeysAndWheelAndTakesATypedHalf)
{
    start();
    ASSERT_TRUE(open(brackets("0,0,2")));
    QQuickItem* spinBox = spinBoxOf(0);
    ASSERT_NE(spinBox, nullptr);
    ASSERT_EQ(evAt(0), 0.0);
    const auto stored = [&](double ev) {
        return QTest::qWaitFor([&] { return std::abs(evAt(0) - ev) < 1e-6; }, kWaitMs);
    };
    QQuickItem* field = spinBox->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(field, nullptr);
    click(field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }));
    QTest::keyClick(window(), Qt::Key_Up);
    EXPECT_TRUE(stored(0.33)) << evAt(0);
    QTest::keyClick(window(), Qt::Key_Up);
    EXPECT_TRUE(stored(0.51)) << "a second step: " << evAt(0);
    QTest::keyClick(window(), Qt::Key_Down);
    EXPECT_TRUE(stored(0.33)) << evAt(0);

    const QPointF centre = spinBox->mapToScene({spinBox->width() / 2, spinBox->height() / 2});
    const auto wheel = [&](int notches) {
        QWheelEvent event(centre, window()->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window(), &event);
    };
    wheel(1);
    EXPECT_TRUE(stored(0.51)) << evAt(0);
    wheel(-1);
    EXPECT_TRUE(stored(0.33)) << evAt(0);

    click(field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }));
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    for (const char typed : {'2', '.', '5'})
        QTest::keyClick(window(), typed);
    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_TRUE(stored(2.51)) << "2.5 typed: " << evAt(0);
}

// The bottom line names the bracket under the pointer, and only while it is there.
TEST_F(FilmstripTest, TheBottomLineNamesTheHoveredBracket)
{
    start();
    const auto files = brackets("-2,0,2");
    ASSERT_TRUE(open(files));
    QQuickItem* thumbnail = waitForItem("thumbnailButton1");
    QQuickItem* name = waitForItem("countLabel") ? item("filenameLabel") : nullptr;
    ASSERT_NE(thumbnail, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), QString());
    const QString expected = images().index(1).data(MergeInputImagesModel::NameRole).toString();
    ASSERT_FALSE(expected.isEmpty());
    QTest::mouseMove(window(), thumbnail->mapToScene({thumbnail->width() / 2, thumbnail->height() / 2}).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return name->property("text").toString() == expected; }))
        << name->property("text").toString().toStdString();
    EXPECT_TRUE(item("separator2")->isVisible());
    QTest::mouseMove(window(), QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return name->property("text").toString().isEmpty(); }))
        << name->property("text").toString().toStdString();
    EXPECT_FALSE(item("separator2")->isVisible());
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
