/*
 * Drives quellapp's main window for the tests: it opens generated noisy photographs, reads the
 * state of the noise measurement, and draws and removes measurement rectangles with real clicks
 * and drags. The rectangle helpers need a window with its right panel and a shown photograph,
 * which openNoisy() provides in one go. User actions are followed by a wait for their effect, as
 * the scene changes only while events are processed. A failed ASSERT leaves just the helper it
 * stands in, so callers wrap helpers in ASSERT_NO_FATAL_FAILURE to stop as well.
 */
#include "QuellSceneFixture.h"

#include "QuellUiController.h"

#include "ControllerServices.h"

#include <testsupport/Popups.h>

#include <QQmlEngine>
#include <QTest>
#include <cmath>

namespace quellapp_test {

namespace {

using ui::common::ApplicationConfiguration;

// Switches the panels on while the base class's argument is computed, so both are set before
// RightPanelFixture's constructor runs; this class's constructor body would run only after it.
ApplicationConfiguration::ApplicationType withBothPanels()
{
    corrections_test::showLeftPanel(true);
    corrections_test::showFixedRightPanel(true);
    return ApplicationConfiguration::Quell;
}

std::unique_ptr<ui::UiController> quellController(QSettings& settings, const common::db::Controller& database)
{
    return std::make_unique<ui::QuellUiController>(settings, database);
}

} // namespace

// Standard deviation of the green channel over an area given in fractions of the image, a measure
// of how noisy it is. Half the pixels at 100 and half at 140 give a mean of 120, a mean square of
// 14800 and so the root of 400, which is 20. Without a pixel to count, as in a null image, the
// result is -1, which no real deviation can be.
double spread(const QImage& image, const QRectF& area)
{
    // Nothing clips the area, so it has to stay within 0 to 1. On a width of 1000, left 0.25 and
    // width 0.5 cover columns 250 to 749; QRect's right() and bottom() are the last pixels inside,
    // hence the <= in the loops.
    const QRect pixels(int(area.left() * image.width()), int(area.top() * image.height()),
                       int(area.width() * image.width()), int(area.height() * image.height()));
    double sum = 0, squares = 0;
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x, ++count) {
            const double green = qGreen(image.pixel(x, y));
            sum += green;
            squares += green * green;
        }
    if (count == 0)
        return -1;
    const double mean = sum / count;
    // Rounding can bring the difference slightly below zero on an even area, and the root would
    // then be NaN.
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

QuellSceneFixture::QuellSceneFixture() : QuellSceneFixture(quellController) {}

QuellSceneFixture::QuellSceneFixture(ControllerMaker make) : RightPanelFixture(withBothPanels(), std::move(make)) {}

// The base class is destroyed after this body, so popups close while what it owns still exists.
// The panel switches are kept outside the fixture and would otherwise stay on for the next test in
// the process.
QuellSceneFixture::~QuellSceneFixture()
{
    testsupport::closeAllPopups();
    corrections_test::showLeftPanel(false);
    corrections_test::showFixedRightPanel(false);
}

// The size is part of the name, so a second photograph of another size does not replace the file
// of the first.
std::filesystem::path QuellSceneFixture::noisyPhoto(const std::string& size)
{
    return widgets_test::generatedPhoto(folder / ("noisy-" + size), "tiff", size, {"--iso", "3200"});
}

void QuellSceneFixture::openNoisy(int width, int height)
{
    ASSERT_NE(preview(width, height), nullptr);
    ASSERT_TRUE(rightpanel_test::waitFor([&] { return panel() != nullptr && scrollView() != nullptr; }));
    ASSERT_TRUE(rightpanel_test::waitFor([&] { return sectionsOpened(panel()); }));
    photoFile = noisyPhoto();
    ASSERT_NO_FATAL_FAILURE(openPhoto(photoFile));
    // Without stored corrections it gets the automatic profile, and the areas that measured it.
    ASSERT_TRUE(rightpanel_test::waitFor([&] { return prompt() == "Automatic denoising profile created"; }, 180000))
        << prompt().toStdString();
}

void QuellSceneFixture::openPhoto(const std::filesystem::path& file)
{
    ASSERT_TRUE(waitForFinalPicture([&] { open(file); }, 180000));
    // A notice the opening raised took the activation, as a window manager gives it back.
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
}

ui::quell::NoiseMeasureController* QuellSceneFixture::measure() const
{
    return qobject_cast<ui::quell::NoiseMeasureController*>(contextObject("NoiseMeasureController"));
}

ui::quell::NoiseMeasureModel& QuellSceneFixture::rects() const
{
    // The cast is unchecked: the controller must exist and its model must really be a
    // NoiseMeasureModel.
    return *static_cast<ui::quell::NoiseMeasureModel*>(measure()->noiseRectanglesModel());
}

// Empty while the panel has no prompt yet, so a wait on the text may start before the label
// exists.
QString QuellSceneFixture::prompt() const
{
    QQuickItem* label = item(QStringLiteral("noisePrompt"));
    return label ? label->property("text").toString() : QString();
}

// Maps a point in fractions of the picture to the scene, leaving out the margins around a picture
// centred in its item. With 900x600 painted in an item of 1000x800 the corner is (50, 100), and
// (0.25, 0.5) becomes (275, 400) in the item.
QPointF QuellSceneFixture::onScreen(QPointF normalized) const
{
    QQuickItem* image = outputImage();
    const QSizeF painted(image->property("paintedWidth").toReal(), image->property("paintedHeight").toReal());
    const QPointF corner((image->width() - painted.width()) / 2, (image->height() - painted.height()) / 2);
    return image->mapToScene(corner + QPointF(normalized.x() * painted.width(), normalized.y() * painted.height()));
}

void QuellSceneFixture::chooseManually()
{
    QQuickItem* methods = item(QStringLiteral("measureMethodDropDown"));
    ASSERT_NE(methods, nullptr);
    // The click goes to a place in the window, so the control has to be scrolled into sight first.
    bringIntoView(methods);
    click(methods);
    ASSERT_TRUE(rightpanel_test::waitFor([&] {
        QQuickItem* entry = item(QStringLiteral("item_Manually"));
        return entry && entry->isVisible();
    }));
    click(item(QStringLiteral("item_Manually")));
    ASSERT_TRUE(rightpanel_test::waitFor([&] {
        QQuickItem* row = item(QStringLiteral("manualMeasureRow"));
        return row && row->isVisible();
    })) << "no row for selecting areas";
}

void QuellSceneFixture::drawRect(const QRectF& normalized)
{
    // A new rectangle is appended, so the old count is also its row: with two present, the new one
    // is row 2.
    const int before = rects().rowCount();
    click(item(QStringLiteral("selectAreasButton")));
    // The drag draws a rectangle only once the click has switched adding on.
    ASSERT_TRUE(rightpanel_test::waitFor([&] { return measure()->isAddingAreaEnabled(); }));
    drag(onScreen(normalized.topLeft()), onScreen(normalized.bottomRight()));
    ASSERT_TRUE(rightpanel_test::waitFor([&] { return rects().rowCount() == before + 1; }))
        << "the drag drew no rectangle";
    ASSERT_TRUE(rightpanel_test::waitFor([&] { return rectItem(before) != nullptr; }));
}

void QuellSceneFixture::removeAllRects()
{
    // With no rows neither a question nor a smaller count could come, and confirmRemoval() would
    // wait in vain.
    if (rects().rowCount() == 0)
        return;
    for (int row = 0; row < rects().rowCount(); ++row)
        measure()->selectRect(std::size_t(row), true, ui::controlPoint::LocalAdjustmentSelectTypeClass::AddSelect);
    // Taken before the removal, which may delete the rows at once when no question is asked.
    const int rows = rects().rowCount();
    measure()->removeSelectedNoiseRects();
    ASSERT_NO_FATAL_FAILURE(confirmRemoval(rows));
    ASSERT_TRUE(rightpanel_test::waitFor([&] { return rects().rowCount() == 0 && rectItem(0) == nullptr; }))
        << rects().rowCount() << " rectangles left";
}

void QuellSceneFixture::confirmRemoval(int rowsBefore)
{
    // The question is not asked again once its box "do not show again" was ticked.
    ASSERT_TRUE(rightpanel_test::waitFor(
        [&] { return testsupport::shownPopup() != nullptr || rects().rowCount() < rowsBefore; }));
    if (auto* question = testsupport::shownPopup()) {
        EXPECT_EQ(question->text(), QStringLiteral("Do you really want to delete selected Measurement Rectangle(s)?"));
        testsupport::answerPopup(0);
    }
}

// Null without a window or a visible item of that name, so callers can wait for a rectangle to
// appear as well as to vanish.
QQuickItem* QuellSceneFixture::rectItem(int row) const
{
    // A removed row's item may wait for its deletion.
    const QString name = QStringLiteral("noiseRectangle%1").arg(row);
    return window() ? testsupport::firstBelow(window()->contentItem(),
                                              [&](QQuickItem* below) {
                                                  return below->objectName() == name && below->isVisible();
                                              })
                    : nullptr;
}

// Reads the dialog through a small QML object whose property refers to it by name; that object is
// made on first use and kept.
QObject* QuellSceneFixture::profileDialog()
{
    // The engine's one instance, as the module's views name it.
    if (!dialogReader)
        dialogReader = create("import QtQml\nimport multi_app\nQtObject { property var dialog: ProfilesFileDialog }");
    return dialogReader ? dialogReader->property("dialog").value<QObject*>() : nullptr;
}

// Opens the dialog through its method named by opening, checks the button's text, then closes it
// and passes the files straight to acceptFiles, without picking them in the list.
void QuellSceneFixture::acceptInDialog(const char* opening, const QList<QUrl>& files)
{
    QObject* dialog = profileDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog opens over the window; it is closed once it shows, and
    // gone before the choice is handed over, so that nothing of it covers the window.
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, opening));
    ASSERT_TRUE(rightpanel_test::waitFor([&] { return dialog->property("visible").toBool(); }));
    // Its button says what it does.
    EXPECT_EQ(widgets_test::shownDialogAcceptText(*window()),
              QLatin1String(opening) == QLatin1String("save") ? QStringLiteral("Save") : QStringLiteral("Open"));
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "close"));
    ASSERT_TRUE(rightpanel_test::waitFor([&] {
        QQuickItem* list = testsupport::findItem(window()->contentItem(), QStringLiteral("fileDialogListView"));
        return !dialog->property("visible").toBool() && (!list || !list->isVisible());
    })) << "the profile dialog stays over the window";
    QVariantList chosen;
    for (const QUrl& file : files)
        chosen << file;
    // A QML function takes its arguments as QVariant, so the whole list is wrapped into one.
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "acceptFiles", Q_ARG(QVariant, QVariant(chosen))));
}

} // namespace quellapp_test
