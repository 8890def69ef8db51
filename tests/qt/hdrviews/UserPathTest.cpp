// A user's way through the HDR window: "Create HDR" on the merge page, the
// loupe, a preset and two "Tonality" moves on the tone-mapping page, a look
// back at the merge settings, one undo, and a TIFF saved through the file
// dialog.
#include "HdrViewsFixture.h"

#include "history/HistoryCommandController.h"
#include "image/ImageContainerUIController.h"
#include "window/ProgressBarPopupController.h"

#include <orv/Image.h>
#include <testsupport/OrvRef.h>
#include <testsupport/WindowContent.h>

#include <QQmlProperty>
#include <QSignalSpy>
#include <QUndoStack>
#include <QTest>
#include <cmath>

namespace hdrviews_test {
namespace {

using ui::HdrUiController;

// The mean grey of the saved image's centre band.
double meanGrey(const std::string& path)
{
    Orv::ImageStatus status{};
    testsupport::OrvRef<Orv::Image> image(Orv::LoadFullImage(path, Orv::Dictionary(), status, nullptr));
    EXPECT_TRUE(image) << status.message;
    if (!image)
        return -1;
    double sum = 0;
    int count = 0;
    for (int x = 40; x < 320; x += 20)
        for (int y = 40; y < 200; y += 20)
            if (const auto grey = image->GetGrayLevelAtPoint(x, y, 2)) {
                sum += *grey;
                ++count;
            }
    return count ? sum / count : -1;
}

// The largest difference of a channel between the two images' mean colours
// over the rectangle's cells.
int largestDifference(const QImage& a, const QImage& b, const QRect& area)
{
    int largest = 0;
    const int cells = 8;
    for (int cx = 0; cx < cells; ++cx)
        for (int cy = 0; cy < cells; ++cy) {
            const QRect cell(area.x() + area.width() * cx / cells, area.y() + area.height() * cy / cells,
                             area.width() / cells, area.height() / cells);
            long sums[2][3] = {};
            for (int x = cell.left(); x <= cell.right(); x += 2)
                for (int y = cell.top(); y <= cell.bottom(); y += 2)
                    for (int i = 0; i < 2; ++i) {
                        const QRgb p = (i ? b : a).pixel(x, y);
                        sums[i][0] += qRed(p);
                        sums[i][1] += qGreen(p);
                        sums[i][2] += qBlue(p);
                    }
            const long n = long((cell.width() + 1) / 2) * ((cell.height() + 1) / 2);
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, int(std::abs(sums[0][c] - sums[1][c]) / std::max(1L, n)));
        }
    return largest;
}

class UserPathTest : public HdrViewsFixture {
protected:
    // The undo stack's position: one more per recorded step.
    int stepIndex() const
    {
        const QUndoStack* stack = controller->services().history->getCurrentStackInfo().stack.get();
        return stack ? stack->index() : -1;
    }
    QRect previewArea()
    {
        QQuickItem* page = item("toneMappingUI");
        auto* preview = page ? qobject_cast<QQuickItem*>(findIn(page, "PreviewZone")) : nullptr;
        if (!preview)
            return {};
        return preview->mapRectToScene(QRectF(0, 0, preview->width(), preview->height())).toRect();
    }
    // Until the shown preview differs from the former one.
    bool previewLeaves(const QImage& former)
    {
        return QTest::qWaitFor([&] { return largestDifference(former, frame(), previewArea()) > 2; }, kWaitMs);
    }
    // Both halves of the loupe, clear of its line and its pin, show a
    // photograph: many grey levels, and not near black.
    bool loupeShowsThePhotograph(QQuickItem* loupe, QQuickItem* line)
    {
        const QImage shown = frame();
        const QRect view = loupe->mapRectToScene(QRectF(0, 0, loupe->width(), loupe->height())).toAlignedRect();
        const QRect split = line->mapRectToScene(QRectF(0, 0, line->width(), line->height())).toAlignedRect();
        const QRect halves[] = {
            QRect(view.left() + 2, view.top() + 2, split.left() - view.left() - 4, view.height() - 20),
            QRect(split.right() + 2, view.top() + 2, view.right() - split.right() - 4, view.height() - 20)};
        for (const QRect& half : halves)
            if (half.width() < 10 || testsupport::greyLevels(shown, half) <= 20
                || qGray(testsupport::meanColor(shown, half).rgb()) < 40)
                return false;
        return true;
    }
    // Saves the document through the main window's file dialog, accepted
    // as it opens (in that folder, with the image's own name); the saved file.
    QString saveThroughTheDialog(const std::filesystem::path& into)
    {
        std::filesystem::create_directories(into);
        QObject* dialog = find("FileDialog");
        if (!dialog)
            return {};
        QSignalSpy saved(controller->services().imageContainer.get(),
                         &ui::image::ImageContainerUIController::imageSaved);
        contextObject("Settings")->setProperty("lastSaveDialogPath", QString::fromStdString(into.string()));
        QMetaObject::invokeMethod(dialog, "saveImage");
        QMetaObject::invokeMethod(dialog, "accept");
        if (!QTest::qWaitFor([&] { return !saved.isEmpty(); }, kWaitMs)) {
            ADD_FAILURE() << "no save reported";
            return {};
        }
        const QUrl url = saved.first().at(0).toUrl();
        EXPECT_TRUE(saved.first().at(1).toBool()) << url.toString().toStdString();
        return saved.first().at(1).toBool() && waitUntilIdle() ? url.toLocalFile() : QString();
    }
};

TEST_F(UserPathTest, FromCreateHdrToASavedTiffWithTheSlidersChange)
{
    start();
    ASSERT_TRUE(open(brackets("-2,0,2")));
    QQuickItem* create = waitForItem("createHdrBtn");
    ASSERT_NE(create, nullptr);

    // 1. "Create HDR": the merge page's popup tells what happens, then the tone mapping shows.
    QStringList texts;
    auto* progress = controller->services().progressBar.get();
    QObject::connect(progress, &ui::window::ProgressBarPopupController::textChanged,
                     [&](const QString& text) { texts << text; });
    bool popupOnMergePage = false;
    QObject::connect(progress, &ui::window::ProgressBarPopupController::visibleChanged, [&] {
        QObject* loader = findIn(item("mergeUI"), "imageProgressBarLoader");
        popupOnMergePage |= loader && loader->property("item").value<QObject*>();
    });
    QSignalSpy clicked(create, SIGNAL(clicked()));
    click(create);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clicked.isEmpty(); })) << "the button took the click";
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->getMode() == HdrUiController::Toning; }, kWaitMs));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(texts.contains("Preparing HDR image...")) << texts.join(" | ").toStdString();
    ASSERT_NE(waitForItem("tonalityWidget"), nullptr);
    // The loupe beside the preview shows the photograph on either side of its line.
    QQuickItem* loupe = waitForItem("loupeWidget", item("toneMappingUI"));
    ASSERT_NE(loupe, nullptr);
    QQuickItem* line = waitForItem("splitSeparator", loupe);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return loupeShowsThePhotograph(loupe, line); }, kWaitMs))
        << "the loupe on the tone-mapping page is blank or black";
    QTest::qWait(0);
    const QString baseline = saveThroughTheDialog(folder("defaults"));
    ASSERT_FALSE(baseline.isEmpty());

    // 2. A preset, then two moves of a "Tonality" slider: the preview changes.
    QObject* control = contextObject("FilterParametersControl");
    auto* vignettes = contextObject("FilterParametersModelVignettePreset");
    ASSERT_NE(vignettes, nullptr);
    QString vignetteModel;
    QMetaObject::invokeMethod(vignettes, "modelName", Q_RETURN_ARG(QString, vignetteModel));
    QMetaObject::invokeMethod(control, "applyParametersPreset", Q_ARG(int, 1), Q_ARG(QString, vignetteModel),
                              Q_ARG(int, int(ui::history::HistoryCommandController::VIGNETTE_PRESET)),
                              Q_ARG(bool, false));
    QQuickItem* tonality = waitForItem("tonalityWidget");
    QQuickItem* exposure = waitForItem("Exposure_Slider", tonality);
    ASSERT_NE(exposure, nullptr);
    const QImage before = frame();
    const int steps = stepIndex();
    dragHandle(exposure, 12);
    ASSERT_TRUE(previewLeaves(before)) << "the rendered preview follows the slider";
    ASSERT_TRUE(QTest::qWaitFor([&] { return stepIndex() == steps + 1; })) << stepIndex() - steps;
    const double first = exposure->property("value").toDouble();
    EXPECT_GT(first, 0);
    const QImage afterFirst = frame();
    dragHandle(exposure, -6);
    ASSERT_TRUE(previewLeaves(afterFirst));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stepIndex() == steps + 2; }))
        << stepIndex() - steps
        << "each move is one undo step";
    const double moved = exposure->property("value").toDouble();

    // 3. To the merge settings and back: both pages kept their state.
    QQuickItem* mergeSettings = waitForItem("mergeSettingsButton");
    ASSERT_NE(mergeSettings, nullptr);
    click(mergeSettings);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->getMode() == HdrUiController::Merging; }));
    EXPECT_NE(waitForItem("thumbnail2"), nullptr);
    // Once the pages rest, the page that left draws nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item("toneMappingUI")->isVisible(); }, kWaitMs));
    // Forward again as a person goes: "Create HDR" merges once more.
    click(waitForItem("createHdrBtn"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->getMode() == HdrUiController::Toning; }, kWaitMs));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item("mergeUI")->isVisible(); }, kWaitMs));
    // The merge made again keeps the tone mapping as it was.
    tonality = waitForItem("tonalityWidget");
    exposure = waitForItem("Exposure_Slider", tonality);
    ASSERT_NE(exposure, nullptr);
    EXPECT_EQ(exposure->property("value").toDouble(), moved);

    // 4. One undo: the second move goes, the first stays.
    const QImage moved2 = frame();
    controller->services().history->undo();
    ASSERT_TRUE(previewLeaves(moved2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return exposure->property("value").toDouble() == first; }))
        << exposure->property("value").toDouble();

    // 5. Saved as TIFF through the dialog's accept path: brighter than the defaults.
    const QString path = saveThroughTheDialog(folder("toned"));
    ASSERT_TRUE(path.endsWith(".tif")) << path.toStdString();
    EXPECT_GT(meanGrey(path.toStdString()), meanGrey(baseline.toStdString()) + 0.005);
}

} // namespace
} // namespace hdrviews_test
