// A person's way through quellapp in its own main window: two measuring
// rectangles drawn on the flat patch of a noisy photograph, selected, moved,
// resized and deleted by mouse and keys; a manual measurement; a profile
// file added and applied from the profiles panel; the contrast noise slider;
// the red channel shown and the colours back; the photograph saved less
// noisy; the profile saved, listed and applied to a second photograph.
#include "QuellSceneFixture.h"

#include "../vel4/quell/NoiseProfileFile.h"

#include "filter/VelCorrectionModel.h"
#include "image/ImageContainerUIController.h"

#include <testsupport/Popups.h>

#include <QDeadlineTimer>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quellapp_test {
namespace {

using rightpanel_test::waitFor;
using testsupport::findItem;
using testsupport::firstBelow;

// Two rectangles side by side on the flat patch, and one on the sky to delete.
const QRectF kLeftArea(0.52, 0.735, 0.06, 0.055);
const QRectF kRightArea(0.60, 0.735, 0.06, 0.055);
const QRectF kSkyArea(0.15, 0.08, 0.08, 0.08);

class UserPathTest : public QuellSceneFixture {
protected:
    double contrastNoise() const
    {
        const auto* model =
            qobject_cast<VelCorrectionModel*>(contextObject("FilterParametersModelLocalAdjustmentsParamsContrast"));
        return model ? model->data(model->index(0, 0), VelCorrectionModel::CurrentValue).toDouble() : -1;
    }
    // Drags the "Contrast Noise" handle to one end of its slider and waits
    // for a final picture that differs from the one shown before the drag.
    void contrastTo(bool right)
    {
        QQuickItem* slider = firstBelow(item(QStringLiteral("sliderContrastWidget")), [](QQuickItem* below) {
            return below->objectName().startsWith(QStringLiteral("globalAdjustmentsWidgetSlider"));
        });
        ASSERT_NE(slider, nullptr);
        bringIntoView(slider);
        QQuickItem* handle = findItem(slider, QStringLiteral("SliderHandle"));
        ASSERT_NE(handle, nullptr);
        ASSERT_TRUE(settled(handle));
        const QPointF from = centreOf(handle);
        const QImage before = shown();
        ASSERT_TRUE(waitForFinalPicture(
            [&] { drag(from, from + QPointF(right ? slider->width() : -slider->width(), 0)); }, 60000));
        ASSERT_TRUE(waitFor([&] { return shown() != before; }, 60000)) << "the change never reached the preview";
    }
    QQuickItem* profileRow(const QString& name) const { return item(QStringLiteral("profile_") + name); }
    // Presses the row once nothing lies over it (a notice of the last save or
    // of the opening may, for a while) until the prompt tells it applied. A
    // notice raised just as the row was pressed takes the press, as it would
    // a person's: it is answered and the row pressed again.
    void applyFromRow(const QString& name, const QString& applied)
    {
        const QDeadlineTimer deadline(180000);
        while (true) {
            QQuickItem* row = profileRow(name);
            ASSERT_NE(row, nullptr);
            ASSERT_TRUE(waitFor([&] { return onTop(row); }, 60000))
                << "the row stays covered by " << ancestry(topmostAt(centreOf(row))).toStdString() << " at "
                << centreOf(row).x() << "," << centreOf(row).y();
            // The prompt tells the profile applied before its picture is
            // rendered: the next edit starts from that picture.
            const bool rendered = waitForFinalPicture([&] { click(row); }, 20000);
            if (waitFor([&] { return prompt() == applied || testsupport::shownPopup() != nullptr; }, 20000) &&
                prompt() == applied && rendered)
                return;
            ASSERT_FALSE(deadline.hasExpired()) << prompt().toStdString();
            if (auto* notice = testsupport::shownPopup()) {
                std::fprintf(stderr, "answered before the row is pressed again: %s\n", qPrintable(notice->text()));
                testsupport::answerPopup(ui::velControls::PopupContent::CLOSE_BUTTON);
            }
        }
    }
    // The item and its parents, for a failure's message.
    static QString ancestry(QQuickItem* at)
    {
        QStringList names;
        for (; at; at = at->parentItem())
            names << QStringLiteral("%1(%2)").arg(QString::fromLatin1(at->metaObject()->className()), at->objectName());
        return names.isEmpty() ? QStringLiteral("nothing") : names.join(QStringLiteral(" < "));
    }
    void chooseMode(const char* name)
    {
        QObject* popup = item(QStringLiteral("modeButtonComboBox"))->property("popup").value<QObject*>();
        ASSERT_NE(popup, nullptr);
        click(item(QStringLiteral("modeButton")));
        ASSERT_TRUE(waitFor([&] { return popup->property("opened").toBool(); }));
        click(item(QStringLiteral("modeName") + QString::fromLatin1(name)));
        ASSERT_TRUE(waitFor([&] { return !popup->property("visible").toBool(); }));
    }
    // The largest difference between the channels of a pixel, over the picture.
    static int colourfulness(const QImage& picture)
    {
        int most = 0;
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3) {
                const QRgb p = picture.pixel(x, y);
                most = std::max({most, std::abs(qRed(p) - qGreen(p)), std::abs(qGreen(p) - qBlue(p))});
            }
        return most;
    }
    static QUrl url(const std::filesystem::path& file)
    {
        return QUrl::fromLocalFile(QString::fromStdString(file.string()));
    }
};

TEST_F(UserPathTest, MeasureByRectanglesApplyProfilesReduceTheNoiseAndSave)
{
    ASSERT_NO_FATAL_FAILURE(openNoisy());

    // 1. "Manually", the automatic measurement's areas cleared, two rectangles on the flat patch.
    ASSERT_NO_FATAL_FAILURE(chooseManually());
    ASSERT_NO_FATAL_FAILURE(removeAllRects());
    const int a = 0, b = 1;
    ASSERT_NO_FATAL_FAILURE(drawRect(kLeftArea));
    ASSERT_NO_FATAL_FAILURE(drawRect(kRightArea));
    ASSERT_EQ(rects().rowCount(), a + 2);
    for (const int row : {a, b}) {
        const QRectF drawn = rects().at(row).rect;
        const QRectF& wanted = row == a ? kLeftArea : kRightArea;
        EXPECT_NEAR(drawn.left(), wanted.left(), 0.01) << row;
        EXPECT_NEAR(drawn.width(), wanted.width(), 0.01) << row;
        EXPECT_NEAR(drawn.height(), wanted.height(), 0.01) << row;
    }

    // A press on the left one selects it alone.
    QQuickItem* left = rectItem(a);
    QQuickItem* right = rectItem(b);
    click(left);
    ASSERT_TRUE(waitFor([&] { return rects().at(a).selected && !rects().at(b).selected; }));
    EXPECT_TRUE(left->property("selected").toBool());

    // Its body dragged: it moves by the drag.
    const qreal leftX = left->x();
    drag(centreOf(left), centreOf(left) + QPointF(-6, 0));
    EXPECT_TRUE(waitFor([&] { return std::abs(left->x() - (leftX - 6)) <= 1; })) << left->x() << " from " << leftX;
    // The right one's right side dragged inwards: it narrows, and it is the selected one.
    const qreal rightWidth = right->width();
    QQuickItem* side = findItem(right, QStringLiteral("noiseRectangleRight"));
    ASSERT_NE(side, nullptr);
    drag(centreOf(side), centreOf(side) + QPointF(-8, 0));
    EXPECT_TRUE(waitFor([&] { return std::abs(right->width() - (rightWidth - 8)) <= 1; }))
        << right->width() << " from " << rightWidth;
    EXPECT_TRUE(waitFor([&] { return rects().at(b).selected && !rects().at(a).selected; }));

    // Delete and Backspace remove the selected rectangle, the others stay.
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        SCOPED_TRACE(key);
        ASSERT_NO_FATAL_FAILURE(drawRect(kSkyArea));
        const int sky = b + 1;
        click(rectItem(sky));
        ASSERT_TRUE(waitFor([&] {
            return rects().rowCount() == sky + 1 && rects().at(sky).selected && !rects().at(a).selected;
        }));
        QTest::keyClick(window(), key);
        ASSERT_NO_FATAL_FAILURE(confirmRemoval(sky + 1));
        EXPECT_TRUE(waitFor([&] { return rects().rowCount() == sky; })) << "the selected rectangle stayed";
        EXPECT_NEAR(rects().at(a).rect.top(), kLeftArea.top(), 0.01);
        EXPECT_NEAR(rects().at(b).rect.top(), kRightArea.top(), 0.01);
    }

    // 2. "Measure".
    QQuickItem* measureButton = item(QStringLiteral("measureButton"));
    ASSERT_TRUE(waitFor([&] { return measureButton->isEnabled(); }));
    click(measureButton);
    ASSERT_TRUE(waitFor([&] { return prompt() == "Manual denoising profile created"; }, 180000))
        << prompt().toStdString();

    // 3. A profile file added with "Browse Profile", then applied from its row.
    const std::filesystem::path profiles = folder / "profiles";
    std::filesystem::create_directories(profiles);
    ASSERT_TRUE(quell_test::writeNoiseProfile((profiles / "studio.quell").string(), 0.05f));
    ASSERT_NO_FATAL_FAILURE(acceptInDialog("browse", {url(profiles / "studio.quell")}));
    ASSERT_TRUE(waitFor([&] { return profileRow("studio") && profileRow("studio")->isVisible(); }))
        << "the profile is not listed";
    ASSERT_NO_FATAL_FAILURE(applyFromRow("studio", "studio denosing profile applied"));

    // 4. "Contrast Noise" from none to the most: the flat patch grows calmer.
    ASSERT_NO_FATAL_FAILURE(contrastTo(false));
    ASSERT_DOUBLE_EQ(contrastNoise(), 0);
    const double grainy = spread(shown());
    ASSERT_NO_FATAL_FAILURE(contrastTo(true));
    EXPECT_DOUBLE_EQ(contrastNoise(), 200);
    EXPECT_TRUE(waitFor([&] { return spread(shown()) < 0.8 * grainy; })) << spread(shown()) << " / " << grainy;

    // 5. The red channel as grey, then the colours again.
    ASSERT_GT(colourfulness(shown()), 40);
    ASSERT_NO_FATAL_FAILURE(chooseMode("Red"));
    EXPECT_TRUE(waitFor([&] { return colourfulness(shown()) <= 2; })) << colourfulness(shown());
    ASSERT_NO_FATAL_FAILURE(chooseMode("RGB"));
    EXPECT_TRUE(waitFor([&] { return colourfulness(shown()) > 40; })) << colourfulness(shown());

    // 6. Saved: the file's flat patch is calmer than the photograph's.
    auto* images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    ASSERT_NE(images, nullptr);
    const std::filesystem::path saved = folder / "denoised.tif";
    images->save(url(saved));
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(saved) && images->isIdle(); }, 180000));
    const QImage written(QString::fromStdString(saved.string()));
    const QImage original(QString::fromStdString(photoFile.string()));
    ASSERT_FALSE(written.isNull());
    EXPECT_LT(spread(written), 0.8 * spread(original)) << spread(written) << " / " << spread(original);

    // 7. The profile saved into a folder of its own: listed, and applied to another photograph.
    const std::filesystem::path mine = folder / "saved-profiles" / "mine.quell";
    std::filesystem::create_directories(mine.parent_path());
    ASSERT_NO_FATAL_FAILURE(acceptInDialog("save", {url(mine)}));
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(mine) && profileRow("mine") != nullptr; }))
        << "the saved profile is not listed";
    Orv::QuellProfile read;
    EXPECT_EQ(Orv::ReadQuellProfile(mine.string(), read), Orv::kQuellProfileOk);

    ASSERT_NO_FATAL_FAILURE(openPhoto(noisyPhoto("900x600")));
    ASSERT_TRUE(waitFor([&] { return prompt() == "Automatic denoising profile created"; }, 180000))
        << prompt().toStdString();
    ASSERT_NO_FATAL_FAILURE(applyFromRow("mine", "mine denosing profile applied"));
}

} // namespace
} // namespace quellapp_test
