// The output-sharpening main window over its real controllers and engine
// stand-in, on a generated photograph of 300 ppi: what each output device
// offers, the soft proof's ruler, the units switch, and the window as a
// person sees it.
#include "PreferencesDriver.h"
#include "WidgetsFixture.h"

#include "OutSharpConfig.h"
#include "OutSharpUiController.h"
#include "displayMode/OutSharpDisplayModeController.h"
#include "corrections/VelCorrectionController.h"
#include "image/ImageContainerUIController.h"
#include "image/PixmapImageProvider.h"
#include "out_sharp/PrinterResolutionModel.h"
#include "window/ProgressBarPopupController.h"

#include <common/CommandLineParser.h>
#include <testsupport/NoXServer.h>
#include <testsupport/Popups.h>
#include <testsupport/QuickItems.h>
#include <testsupport/RunProgram.h>

#include <QGuiApplication>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

namespace previewarea_test {
extern bool g_haveDisplay;
}

namespace sharpenout_test {
namespace {

using widgets_test::findItem;
constexpr int kWaitMs = 60000;

// The controller keeps its progress window to itself.
struct ProgressAccess : ui::UiController {
    using UiController::services;
};

class SharpenoutWindow : public widgets_test::WidgetsFixture {
protected:
    SharpenoutWindow()
        : WidgetsFixture(ui::common::ApplicationConfiguration::ZRTOS,
                         [](QSettings& settings, const common::db::Controller& database) {
                             // The executable's own configuration, with its panels.
                             ui::common::ApplicationConfiguration::instance().init(out_sharp::makeConfig());
                             return std::unique_ptr<ui::UiController>(
                                 std::make_unique<ui::out_sharp::UiController>(settings, database));
                         })
    {
    }

    QQuickWindow* mainWindow() const
    {
        for (QObject* root : engine->rootObjects())
            if (auto* shown = qobject_cast<QQuickWindow*>(root))
                return shown;
        return nullptr;
    }
    // A generated 600 x 400 photograph, "jpeg" or "tiff", that records 300 ppi.
    std::filesystem::path photo(const std::string& format = "jpeg") const
    {
        return folder / "photos" / (format == "jpeg" ? "sample-600x400-8bit.jpg" : "sample-600x400-8bit.tif");
    }
    // The main window shown on that photograph.
    void openPhoto(const std::string& format = "jpeg")
    {
        const auto run = testsupport::runProgram(VZSAMPLES_PATH,
                                                 {"--out", photo(format).parent_path().string(), "--size", "600x400",
                                                  "--format", format, "--depth", "8", "--ppi", "300"},
                                                 folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        QQuickWindow* shown = mainWindow();
        ASSERT_NE(shown, nullptr) << "no main window";
        shown->resize(1280, 800);
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        open(photo(format));
    }
    // Opens the file as the file dialog does, and waits until it shows.
    void open(const std::filesystem::path& file)
    {
        auto* images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
        ASSERT_NE(images, nullptr);
        controller->openImages({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                testsupport::closeAllPopups();
                return images->imageLoaded() && images->isIdle() &&
                       !(controller.get()->*&ProgressAccess::services)().progressBar->isVisible();
            },
            kWaitMs));
    }
    QQuickItem* find(const QString& name) const { return findItem(mainWindow()->contentItem(), name); }
    // The named item once it is made (the preview's layers come with its first picture).
    QQuickItem* madeItem(const QString& name) const
    {
        (void)QTest::qWaitFor([&] { return find(name) != nullptr; }, kWaitMs);
        return find(name);
    }
    // The named item once it is shown with a size; null when it never is.
    QQuickItem* shownItem(const QString& name) const
    {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                found = find(name);
                return found && found->isVisible() && found->width() > 0 && found->height() > 0;
            },
            kWaitMs);
        return found && found->isVisible() ? found : nullptr;
    }
    ui::out_sharp::DisplayModeController& displayModes() const
    {
        auto* modes = qobject_cast<ui::out_sharp::DisplayModeController*>(contextObject("DisplayModeController"));
        EXPECT_NE(modes, nullptr);
        return *modes;
    }
    // Chooses the device in the drop-down as a click on its entry does.
    void chooseDevice(int index)
    {
        QQuickItem* devices = shownItem(QStringLiteral("deviceTypeCombobox"));
        ASSERT_NE(devices, nullptr);
        QMetaObject::invokeMethod(devices, "activated", Q_ARG(int, index), Q_ARG(QString, QString()),
                                  Q_ARG(bool, false));
        ASSERT_TRUE(QTest::qWaitFor([&] { return devices->property("currentIndex").toInt() == index; }, kWaitMs));
    }
    static QPoint centre(QQuickItem* item) { return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint(); }
    // A click on the item's centre once it rests there, in sight: the
    // panels' sections slide open.
    void clickWhenResting(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        // A click into the window gives it the focus where a window manager runs.
        mainWindow()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow()));
        QPoint last = centre(target);
        int still = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QPoint now = centre(target);
                still = now == last && testsupport::liesInView(target) ? still + 1 : 0;
                last = now;
                return still >= 10;
            },
            kWaitMs))
            << target->objectName().toStdString() << " does not come to rest in sight";
        QTest::mouseClick(mainWindow(), Qt::LeftButton, {}, centre(target));
    }
    // The item of that name below the named one, once it is made and shown.
    QQuickItem* madeItemBelow(const QString& container, const QString& name) const
    {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                QQuickItem* outer = find(container);
                found = outer ? findItem(outer, name) : nullptr;
                return found && found->isVisible() && found->width() > 0;
            },
            kWaitMs);
        return found;
    }
    // A click on the button of the notice on show, in its own window.
    void clickNoticeButton(int index)
    {
        QQuickWindow* notice = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (QWindow* shown : QGuiApplication::topLevelWindows())
                    if (shown->objectName() == QLatin1String("PopupWindow") && shown->isExposed())
                        notice = qobject_cast<QQuickWindow*>(shown);
                return notice != nullptr;
            },
            kWaitMs));
        QQuickItem* button = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                button = findItem(notice->contentItem(), QStringLiteral("button") + QString::number(index));
                return button && button->isVisible() && button->width() > 0;
            },
            kWaitMs));
        QTest::mouseClick(notice, Qt::LeftButton, {}, centre(button));
        ASSERT_TRUE(QTest::qWaitFor([] { return testsupport::shownPopup() == nullptr; }, kWaitMs));
    }
    // The display mode of that name, from the tool bar's "Mode" list.
    void chooseMode(const QString& name)
    {
        ASSERT_NO_FATAL_FAILURE(clickWhenResting(shownItem(QStringLiteral("modeButtonComboBox"))));
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                entry = find(QStringLiteral("modeName") + name);
                return entry && entry->isVisible() && entry->width() > 0;
            },
            kWaitMs))
            << name.toStdString();
        ASSERT_NO_FATAL_FAILURE(clickWhenResting(entry));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !entry || !entry->isVisible(); }, kWaitMs)) << "the list stays open";
    }
    // A click on the drop-down, then on its entry of that key, which takes
    // clicks once the pointer is over the list.
    void chooseInDropDown(const QString& dropDown, const QString& key)
    {
        QQuickItem* list = shownItem(dropDown);
        ASSERT_NE(list, nullptr) << dropDown.toStdString();
        ASSERT_NO_FATAL_FAILURE(clickWhenResting(list));
        // The list is a popup, in the window's overlay.
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                entry = findItem(mainWindow()->contentItem(), QStringLiteral("item_") + key);
                return entry && entry->isVisible() && entry->height() > 0;
            },
            kWaitMs))
            << key.toStdString();
        ASSERT_TRUE(testsupport::liesInView(entry));
        QTest::mouseMove(mainWindow(), centre(entry));
        ASSERT_TRUE(QTest::qWaitFor([&] { return entry->isEnabled(); }, kWaitMs));
        QTest::mouseClick(mainWindow(), Qt::LeftButton, {}, centre(entry));
        // The closed list makes its entries no more.
        auto* popup = list->property("popup").value<QObject*>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup && !popup->property("visible").toBool(); }, kWaitMs));
    }
    QString modelName(QQuickItem* dropDown) const
    {
        QString name;
        QMetaObject::invokeMethod(dropDown->property("model").value<QObject*>(), "modelName", Q_RETURN_ARG(QString, name));
        return name;
    }
    // Whether the preview's image has loaded the image provider's newest output.
    bool showsNewestOutput() const
    {
        auto* provider = qobject_cast<ui::image::PixmapImageProvider*>(contextObject("PixmapProvider"));
        QQuickItem* preview = find(QStringLiteral("ImagePreviewOutputSection"));
        QQuickItem* velImage = preview ? testsupport::findItem(preview, QStringLiteral("VelImage")) : nullptr;
        return provider && velImage && velImage->property("status").toInt() == 1 &&
               velImage->property("source").toUrl() == QUrl(provider->output());
    }
    // The photograph as the window shows it, once the preview shows the
    // image provider's newest output: cut from the screen where the preview
    // lies then, so that a layout that moved since cannot shift it.
    QImage shownPreview() const
    {
        QQuickItem* preview = find(QStringLiteral("ImagePreviewOutputSection"));
        EXPECT_NE(preview, nullptr);
        QImage shown;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (!showsNewestOutput())
                    return false;
                shown = mainWindow()->grabWindow();
                return !shown.isNull();
            },
            kWaitMs));
        const QRectF at = preview->mapRectToScene(QRectF(0, 0, preview->width(), preview->height()));
        const qreal ratio = shown.devicePixelRatio();
        return shown.copy(QRectF(at.topLeft() * ratio, at.size() * ratio).toRect());
    }
    QString printSizeLine() const
    {
        QQuickItem* line = find(QStringLiteral("BottomPanelLabelWithTooltipMeasurement"));
        return line ? line->property("text").toString() : QString();
    }
};

TEST_F(SharpenoutWindow, EachDeviceOffersItsOwnOutputSettings)
{
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    // The print size shown where the preference lets it.
    QObject* printSizePreference = contextObject("DisplayImageSizeSlidersSettingsController");
    ASSERT_NE(printSizePreference, nullptr);
    printSizePreference->setProperty("currentIndex", 1);
    const QStringList rows{"viewDistance", "paperType", "printerResolution", "printerResolutionSlider",
                           "adaptiveSharpening", "printingSize"};
    struct Case {
        int device;
        QStringList shown; // of `rows`; the others hidden
        const char* viewingDistances; // the viewing-distance drop-down's model, when shown
        const char* papers;
        const char* resolutionUi; // the printer resolution's drop-downs, when shown
    };
    for (const Case& c :
         {Case{1, {"viewDistance", "paperType", "printerResolution", "printingSize"},
               "OutputRazodivazInkjetViewingDistance", "OutputRazodivazInkjetPaperType", "doubleDropdown"},
          Case{0, {"adaptiveSharpening"}, nullptr, nullptr, nullptr},
          Case{2, {"viewDistance", "printerResolution", "printingSize"}, "OutputRazodivazContinuousToneViewingDistance",
               nullptr, "singleDropdown"},
          Case{3, {"viewDistance", "paperType", "printerResolutionSlider", "printingSize"},
               "OutputRazodivazHalftoneViewingDistance", "OutputRazodivazHalftonePaperType", nullptr},
          Case{4, {"viewDistance", "printingSize"}, "OutputRazodivazHybridDeviceViewingDistance", nullptr, nullptr}}) {
        SCOPED_TRACE(c.device);
        ASSERT_NO_FATAL_FAILURE(chooseDevice(c.device));
        const auto offered = [&] {
            for (const QString& row : rows) {
                QQuickItem* found = find(row);
                if (!found || found->isVisible() != c.shown.contains(row))
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(QTest::qWaitFor(offered, kWaitMs));
        for (const QString& row : rows)
            EXPECT_EQ(find(row)->isVisible(), c.shown.contains(row)) << row.toStdString();
        if (c.viewingDistances) {
            EXPECT_EQ(modelName(find(QStringLiteral("viewDistanceCombobox"))), QLatin1String(c.viewingDistances));
        }
        if (c.papers) {
            EXPECT_EQ(modelName(find(QStringLiteral("paperTypeCombobox"))), QLatin1String(c.papers));
        }
        if (c.resolutionUi) {
            EXPECT_EQ(find(QStringLiteral("printerResolution"))->property("uitype").toString(),
                      QLatin1String(c.resolutionUi));
        }
    }
}

TEST_F(SharpenoutWindow, TheRulerRoundsDownToOneTwoOrFiveTimesAPowerOfTen)
{
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    QQuickItem* ruler = madeItem(QStringLiteral("ruler"));
    ASSERT_NE(ruler, nullptr);
    struct Case {
        double length;
        double scale;
    };
    for (const Case c : {Case{1.5, 1}, Case{1, 1}, Case{3, 2}, Case{7, 5}, Case{9.99, 5}, Case{10, 10}, Case{37, 20},
                         Case{99, 50}, Case{250, 200}, Case{73000, 50000}, Case{99999, 50000},
                         // Outside the standard lengths: unchanged.
                         Case{0.5, 0.5}, Case{0, 0}, Case{100000, 100000}, Case{250000, 250000}}) {
        QVariant scale;
        ASSERT_TRUE(QMetaObject::invokeMethod(ruler, "closestScale", Q_RETURN_ARG(QVariant, scale),
                                              Q_ARG(QVariant, c.length)));
        EXPECT_DOUBLE_EQ(scale.toDouble(), c.scale) << c.length;
    }
}

TEST_F(SharpenoutWindow, TheSoftProofShowsTheRulerAndTheUnitsSwitchChangesItAndThePrintSize)
{
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    QQuickItem* ruler = madeItem(QStringLiteral("ruler"));
    ASSERT_NE(ruler, nullptr);
    // Hidden outside the soft proof, once the preview's layer is complete.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ruler->isVisible(); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return printSizeLine().contains(QLatin1String("118ppcm")); }, kWaitMs))
        << printSizeLine().toStdString();

    displayModes().setMode(ui::out_sharp::DisplayModeController::SharpeningSoftProof);
    ASSERT_NE(shownItem(QStringLiteral("ruler")), nullptr);
    QQuickItem* label = find(QStringLiteral("scaleTextLabelRuler"));
    ASSERT_NE(label, nullptr);
    const auto checkScale = [&](const QString& units) {
        const double maxWidth = ruler->property("maxWidth").toDouble();
        QVariant scale;
        ASSERT_TRUE(QMetaObject::invokeMethod(ruler, "closestScale", Q_RETURN_ARG(QVariant, scale),
                                              Q_ARG(QVariant, maxWidth)));
        EXPECT_GE(maxWidth, 1);
        EXPECT_LE(scale.toDouble(), maxWidth);
        EXPECT_GT(scale.toDouble(), maxWidth / 5);
        EXPECT_EQ(label->property("text").toString(), QString::number(scale.toDouble()) + " " + units);
        // The ruler is that length of the print on screen: shorter than the image.
        EXPECT_GT(ruler->width(), 0);
    };
    ASSERT_NO_FATAL_FAILURE(checkScale(QStringLiteral("cm")));
    const QString metricLine = printSizeLine();

    // The other units, chosen in the "Sharp" tab of the preferences.
    QObject* units = contextObject("OutSharpMeasurementUnitsController");
    ASSERT_NE(units, nullptr);
    {
        widgets_test::PreferencesDriver preferences(*mainWindow());
        ASSERT_NE(preferences.open(), nullptr) << preferences.failure().toStdString();
        ASSERT_NE(preferences.openTab(1, QStringLiteral("OutSharpSection")), nullptr)
            << preferences.failure().toStdString();
        const int metric = preferences.chosen(QStringLiteral("measurementUnits"));
        ASSERT_TRUE(preferences.choose(QStringLiteral("measurementUnits"), 1 - metric))
            << preferences.failure().toStdString();
        ASSERT_TRUE(preferences.close()) << preferences.failure().toStdString();
    }
    const QString imperial = units->property("lengthUnits").toString();
    EXPECT_NE(imperial, QStringLiteral("cm"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->property("text").toString().endsWith(" " + imperial); }, kWaitMs))
        << label->property("text").toString().toStdString();
    ASSERT_NO_FATAL_FAILURE(checkScale(imperial));
    EXPECT_TRUE(QTest::qWaitFor([&] { return printSizeLine() != metricLine; }, kWaitMs));
    EXPECT_TRUE(printSizeLine().contains(QLatin1String("ppi"))) << printSizeLine().toStdString();

    // Another run reads the units from the settings file.
    restart();
    units = contextObject("OutSharpMeasurementUnitsController");
    EXPECT_EQ(units->property("lengthUnits").toString(), imperial);
}

TEST_F(SharpenoutWindow, OnScreenTheRulerLiesAtTheLowerLeftOfThePreviewBesideTheSections)
{
    if (!previewarea_test::g_haveDisplay)
        VZ_NO_X_SERVER("no X server");
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    const int plain = displayModes().currentMode();
    displayModes().setMode(ui::out_sharp::DisplayModeController::SharpeningSoftProof);
    QQuickItem* ruler = shownItem(QStringLiteral("ruler"));
    QQuickItem* preview = shownItem(QStringLiteral("ImagePreviewOutputSection"));
    ASSERT_NE(ruler, nullptr);
    ASSERT_NE(preview, nullptr);
    QQuickWindow* shown = mainWindow();
    const auto sceneRect = [](QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    const char* const sections[] = {"outputSharpeningSwitch", "creativeSharpeningSwitch", "selectiveSharpeningSwitch"};
    // The screen at rest: the soft proof's picture loaded, the ruler drawn
    // and the right panel's section headers inside the window. Where
    // everything lies is read with the grab, from the same frame.
    QImage with;
    QRectF rulerRect;
    QRectF previewRect;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The window finished: its panels made and shown whole.
            if (!shown->property("finished").toBool() || !showsNewestOutput() || ruler->width() <= 40)
                return false;
            for (const char* name : sections) {
                QQuickItem* header = shownItem(QLatin1String(name));
                if (!header || !QRectF(QPointF(0, 0), shown->size()).contains(sceneRect(header)))
                    return false;
            }
            rulerRect = sceneRect(ruler);
            previewRect = sceneRect(preview);
            with = shown->grabWindow();
            return !with.isNull();
        },
        kWaitMs))
        << "the soft proof never came to rest with its ruler and the sections in the window";
    EXPECT_TRUE(previewRect.contains(rulerRect)) << rulerRect.x() << "," << rulerRect.y();
    EXPECT_LT(rulerRect.left() - previewRect.left(), previewRect.width() / 4);
    EXPECT_LT(previewRect.bottom() - rulerRect.bottom(), previewRect.height() / 4);
    with.save(QString::fromStdString((folder / "sharpenout-soft-proof.png").string()));
    with.save(QStringLiteral(SHOTS_COPY "/sharpenout-soft-proof.png"));
    const qreal ratio = with.devicePixelRatio();
    const QRect rulerPixels = QRectF(rulerRect.topLeft() * ratio, rulerRect.size() * ratio).toRect();

    // The screen with the ruler and without it: only the ruler's place changes.
    displayModes().setMode(plain);
    QImage without;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (ruler->isVisible() || !showsNewestOutput())
                return false;
            without = shown->grabWindow();
            return !without.isNull() && without.copy(rulerPixels) != with.copy(rulerPixels);
        },
        kWaitMs))
        << "the ruler left no mark on the screen";
    // The ruler is light over the photograph.
    int lighter = 0;
    for (int y = rulerPixels.top(); y <= rulerPixels.bottom(); ++y)
        for (int x = rulerPixels.left(); x <= rulerPixels.right(); ++x)
            lighter += qGray(with.pixel(x, y)) > qGray(without.pixel(x, y)) + 40;
    EXPECT_GT(lighter, rulerPixels.width() * rulerPixels.height() / 4);

    // The right panel's three sections, their titles drawn.
    for (const char* name : sections) {
        QQuickItem* header = shownItem(QLatin1String(name));
        ASSERT_NE(header, nullptr) << name;
        const QRectF at = sceneRect(header);
        const QImage part = with.copy(QRectF(at.topLeft() * ratio, at.size() * ratio).toRect());
        // Lighter than the header's own background at its corner.
        const int background = qGray(part.pixel(1, 1));
        int lighter = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                lighter += qGray(part.pixel(x, y)) > background + 60;
        EXPECT_GT(lighter, 40) << name << " shows no title";
    }
}

// The four choices of the "Sharp" tab, each made by clicks, and what they
// change in the next run: the units of the print size and of the ruler, the
// print-size sliders of the inkjet; the tab shows them again, and its
// "Reset" brings back the defaults for the run after.
// The strip under the preview with the EXIF summary and the print size: a
// summary short of room is not drawn, and neither is its separator.
TEST_F(SharpenoutWindow, TheBottomStripDrawsNoBareSeparatorAtTheDefaultAndTheSmallestWindow)
{
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    QObject* printSizePreference = contextObject("DisplayImageSizeSlidersSettingsController");
    ASSERT_NE(printSizePreference, nullptr);
    printSizePreference->setProperty("currentIndex", 1);
    ASSERT_NO_FATAL_FAILURE(chooseDevice(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !printSizeLine().isEmpty(); }, kWaitMs));
    QQuickWindow* shown = mainWindow();
    const QSize smallest(shown->minimumWidth(), shown->minimumHeight());
    ASSERT_EQ(smallest, QSize(800, 600));
    const struct {
        const char* separator;
        const char* summary;
    } pairs[] = {{"BottomPanelSeparator", "BottomPanelLabelWithTooltip"},
                 {"BottomPanelSeparatorMeasurement", "BottomPanelLabelWithTooltipMeasurement"}};
    for (const QSize size : {QSize(1280, 800), smallest}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        shown->resize(size);
        QQuickItem* strip = find(QStringLiteral("BottomPanel"));
        ASSERT_NE(strip, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return shown->property("finished").toBool() && shown->width() == size.width() &&
                       strip->mapToScene({strip->width(), 0}).x() < size.width();
            },
            kWaitMs));
        QSignalSpy frames(shown, &QQuickWindow::frameSwapped);
        shown->update();
        ASSERT_TRUE(frames.wait(kWaitMs));
        for (const auto& pair : pairs) {
            SCOPED_TRACE(pair.summary);
            QQuickItem* separator = find(QString::fromLatin1(pair.separator));
            QQuickItem* summary = find(QString::fromLatin1(pair.summary));
            ASSERT_TRUE(separator && summary);
            ASSERT_FALSE(summary->property("text").toString().isEmpty());
            const bool summaryDrawn = summary->isVisible() && summary->opacity() > 0;
            const bool separatorDrawn = separator->isVisible() && separator->opacity() > 0;
            EXPECT_EQ(separatorDrawn, summaryDrawn);
            if (summaryDrawn)
                EXPECT_GE(summary->width(), 32) << "a separator before nothing, or an ellipsis alone";
            else
                EXPECT_LT(summary->width(), 32) << "not drawn although it has the room";
            if (size.width() == 1280)
                EXPECT_TRUE(summaryDrawn) << "both summaries at the default size: " << summary->width() << " px in a "
                                          << strip->width() << " px strip";
        }
    }
}

TEST_F(SharpenoutWindow, TheSharpTabIsUsedByClicksAndItsChoicesHoldInTheNextRun)
{
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    const QStringList rows{"measurementUnits", "numberOfInks", "controlPointSetting", "imageSizeSlidersSetting"};
    QList<int> defaults;
    QList<int> choices;
    {
        widgets_test::PreferencesDriver preferences(*mainWindow());
        ASSERT_NE(preferences.open(), nullptr) << preferences.failure().toStdString();
        QQuickItem* section = preferences.openTab(1, QStringLiteral("OutSharpSection"));
        ASSERT_NE(section, nullptr) << preferences.failure().toStdString();
        for (const QString& row : rows) {
            SCOPED_TRACE(row.toStdString());
            ASSERT_NE(preferences.inSight(row), nullptr) << "out of sight";
            defaults.append(preferences.chosen(row));
            const int count = preferences.entries(row);
            ASSERT_GE(count, 2);
            choices.append((defaults.last() + 1) % count);
            ASSERT_TRUE(preferences.choose(row, choices.last())) << preferences.failure().toStdString();
        }
        EXPECT_NE(preferences.inSight(QStringLiteral("resetButton")), nullptr);
        ASSERT_TRUE(preferences.close());
    }
    // The metric units and the hidden print-size sliders by default.
    ASSERT_EQ(defaults, (QList<int>{0, 1, 0, 0}));

    restart();
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    EXPECT_TRUE(QTest::qWaitFor([&] { return printSizeLine().contains(QLatin1String("ppi")); }, kWaitMs))
        << printSizeLine().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseDevice(1));
    EXPECT_NE(shownItem(QStringLiteral("printingSize")), nullptr) << "the inkjet shows no print-size sliders";
    displayModes().setMode(ui::out_sharp::DisplayModeController::SharpeningSoftProof);
    ASSERT_NE(shownItem(QStringLiteral("ruler")), nullptr);
    EXPECT_FALSE(find(QStringLiteral("scaleTextLabelRuler"))->property("text").toString().endsWith(QLatin1String(" cm")));

    {
        widgets_test::PreferencesDriver preferences(*mainWindow());
        ASSERT_NE(preferences.open(), nullptr) << preferences.failure().toStdString();
        ASSERT_NE(preferences.openTab(1, QStringLiteral("OutSharpSection")), nullptr)
            << preferences.failure().toStdString();
        for (int row = 0; row < rows.size(); ++row)
            EXPECT_EQ(preferences.chosen(rows[row]), choices[row]) << rows[row].toStdString();
        ASSERT_TRUE(preferences.click(QStringLiteral("resetButton")));
        for (int row = 0; row < rows.size(); ++row)
            EXPECT_TRUE(QTest::qWaitFor([&] { return preferences.chosen(rows[row]) == defaults[row]; }, kWaitMs))
                << rows[row].toStdString();
        ASSERT_TRUE(preferences.close());
    }
    restart();
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    EXPECT_TRUE(QTest::qWaitFor([&] { return printSizeLine().contains(QLatin1String("ppcm")); }, kWaitMs))
        << printSizeLine().toStdString();
}

// The mean difference of horizontally neighbouring pixels' grey: what
// sharpening raises in a fine texture.
double fineContrast(const QImage& image, const QRect& area)
{
    double sum = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x) {
            sum += std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x + 1, y)));
            ++count;
        }
    return count ? sum / count : 0;
}

// The generated photograph's fine patterns, inside its lower right region,
// in a picture of it of that size.
QRect textureIn(const QSize& image)
{
    return QRect(QPointF(0.75 * image.width(), 0.73 * image.height()).toPoint(),
                 QPointF(0.95 * image.width(), 0.80 * image.height()).toPoint());
}

TEST_F(SharpenoutWindow, AStrongerOutputSharpeningGivesTheTexturesMoreContrast)
{
    ASSERT_NO_FATAL_FAILURE(openPhoto());
    QQuickItem* preview = shownItem(QStringLiteral("ImagePreviewOutputSection"));
    QQuickItem* sliders = shownItem(QStringLiteral("creativeSharpening"));
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(sliders, nullptr);
    QSize shownSize;
    const auto contrastAt = [&](double strength) {
        // As the slider list reports a move of its "Output Sharpening Strength".
        EXPECT_TRUE(waitForFinalPicture(
            [&] {
                QMetaObject::invokeMethod(sliders, "changeSliderValue", Q_ARG(int, 0),
                                          Q_ARG(QString, QStringLiteral("Output Sharpening Strength")),
                                          Q_ARG(double, strength));
            },
            kWaitMs));
        // Renders of the opening may still come after the move's own: the
        // state as it is now is rendered once more and measured.
        auto* corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
        EXPECT_NE(corrections, nullptr);
        if (corrections)
            EXPECT_TRUE(waitForFinalPicture([&] { corrections->updateEngineParameters(nullptr); }, kWaitMs));
        const QImage shown = shownPreview();
        shownSize = shown.size();
        return fineContrast(shown, textureIn(shown.size()));
    };
    const double none = contrastAt(0);
    const QSize noneSize = shownSize;
    const double strong = contrastAt(200);
    EXPECT_GT(strong, none * 1.2) << none << " " << strong << " on " << noneSize.width() << "x" << noneSize.height()
                                  << " and " << shownSize.width() << "x" << shownSize.height();
}

TEST_F(SharpenoutWindow, APrintPresetOnAnInkjetSavedAsANonDestructiveTiffOpensAsItWasEdited)
{
    // The non-destructive form keeps a TIFF's own pixels.
    ASSERT_NO_FATAL_FAILURE(openPhoto("tiff"));
    ASSERT_NO_FATAL_FAILURE(chooseInDropDown(QStringLiteral("deviceTypeCombobox"), QStringLiteral("Inkjet")));
    // The printer's resolution, 1440x720, chosen from its list.
    auto* resolutions = qobject_cast<ui::out_sharp::PrinterResolutionModel*>(contextObject("InkjetPrinterResolution"));
    ASSERT_NE(resolutions, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseInDropDown(QStringLiteral("printerResolutionCombobox"), QStringLiteral("Field2")));
    ASSERT_EQ(resolutions->selectedIndex(), 2);
    const auto resolutionShown = [&] {
        QQuickItem* list = find(QStringLiteral("printerResolutionCombobox"));
        return list && list->isVisible() && list->property("currentIndex").toInt() == 2 &&
               resolutions->selectedIndex() == 2;
    };
    // The panel's rows are made again with each photograph.
    const auto strength = [&] {
        QQuickItem* slider = find(QStringLiteral("OutputSharpeningStrength_Slider"));
        return slider ? slider->property("value").toDouble() : -1;
    };
    const auto chosen = [&](const char* dropDown) {
        QQuickItem* list = find(QLatin1String(dropDown));
        return list && list->isVisible() ? list->property("currentIndex").toInt() : -1;
    };
    const auto device = [&] { return chosen("deviceTypeCombobox"); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return strength() == 100; }, kWaitMs)) << strength();

    // "Print Glossy" of the left panel's "Print" category, by clicks.
    ASSERT_NO_FATAL_FAILURE(clickWhenResting(madeItemBelow(QStringLiteral("CategoriesGrid"), QStringLiteral("Print"))));
    QQuickItem* preset = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* tile = testsupport::firstBelow(mainWindow()->contentItem(), [](QQuickItem* below) {
                return below->property("presetName").toString() == QLatin1String("Print Glossy");
            });
            preset = tile ? findItem(tile, QStringLiteral("Button")) : nullptr;
            return preset && preset->isVisible();
        },
        kWaitMs))
        << "no such preset in the left panel";
    ASSERT_NO_FATAL_FAILURE(clickWhenResting(preset));
    // It replaces every correction once the user agrees.
    ASSERT_TRUE(QTest::qWaitFor([] { return testsupport::shownPopup() != nullptr; }, kWaitMs));
    EXPECT_TRUE(testsupport::shownText(*testsupport::shownPopup()).contains(QLatin1String("replace all parameters")));
    ASSERT_TRUE(waitForFinalPicture([&] { clickNoticeButton(0); }, kWaitMs));
    // The preset resets the parameter models: their rows are made again at the next frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return strength() == 110; }, kWaitMs)) << strength();
    // A print preset prints: on the inkjet.
    EXPECT_TRUE(QTest::qWaitFor([&] { return device() == 1; }, kWaitMs)) << "the device is " << device();
    // The preset holds no resolution: the printer's stays, and so does the
    // soft proof of the print, ruler and all.
    EXPECT_TRUE(QTest::qWaitFor(resolutionShown, kWaitMs)) << resolutions->selectedIndex();
    EXPECT_FALSE(resolutions->isUserDefinedSection());
    ASSERT_NO_FATAL_FAILURE(chooseMode(QStringLiteral("Sharpening Soft Proof")));
    EXPECT_NE(shownItem(QStringLiteral("ruler")), nullptr) << "the soft proof shows no ruler";
    ASSERT_NO_FATAL_FAILURE(chooseMode(QStringLiteral("Sharpened Image")));

    auto* images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    ASSERT_NE(images, nullptr);
    const std::filesystem::path file = folder / "print-glossy.tif";
    images->setNonDestrWorkflow(true);
    images->save(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(file) && images->isIdle(); }, kWaitMs));
    const QImage written = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    const QImage original(QString::fromStdString(photo("tiff").string()));
    ASSERT_FALSE(written.isNull());
    ASSERT_EQ(written.size(), original.size());
    const QRect texture = textureIn(original.size());
    EXPECT_GT(fineContrast(written, texture), 1.2 * fineContrast(original, texture));

    // The renderer without a window makes the same pixels from the corrections the file holds.
    const std::filesystem::path again = folder / "again.tif";
    const auto rendered = testsupport::runProgram(
        VZPROCESS_PATH, {"--app", "sharpenout", "--input", file.string(), "--output", again.string()}, folder);
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    EXPECT_EQ(QImage(QString::fromStdString(again.string())).convertToFormat(QImage::Format_RGB32), written);
    const auto stored = testsupport::runProgram(
        VZPROCESS_PATH, {"--app", "sharpenout", "--input", file.string(), "--print-corrections"}, folder);
    ASSERT_EQ(stored.exitCode, 0) << stored.err;
    EXPECT_NE(stored.out.find("\"OutputRazodivazInkjetPrinterResolutionX\": 1440"), std::string::npos) << stored.out;
    EXPECT_NE(stored.out.find("\"OutputRazodivazInkjetPrinterResolutionY\": 720"), std::string::npos) << stored.out;

    // The photograph as it was, then the file: its device and its strength come back.
    ASSERT_NO_FATAL_FAILURE(open(photo("tiff")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return strength() == 100 && device() == 0; }, kWaitMs))
        << strength() << " " << device();
    ASSERT_NO_FATAL_FAILURE(open(file));
    EXPECT_TRUE(QTest::qWaitFor([&] { return strength() == 110 && device() == 1; }, kWaitMs))
        << strength() << " " << device();
    EXPECT_TRUE(QTest::qWaitFor(resolutionShown, kWaitMs)) << resolutions->selectedIndex();
}

// The start-up's end after a failed window: the controller goes while the
// photograph named on the command line is still opening. Its open then ends
// into a controller that is half gone, which must not reach its parts.
TEST(SharpenoutEnd, TheControllerGoesWhileAnOpenIsUnderWay)
{
    const auto folder = widgets_test::testRoot().path() / "ending";
    const auto photos = folder / "photos";
    std::filesystem::create_directories(photos);
    const auto run = testsupport::runProgram(
        VZSAMPLES_PATH, {"--out", photos.string(), "--size", "6000x4000", "--format", "jpeg", "--depth", "8"}, folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ui::common::ApplicationConfiguration::instance().init(out_sharp::makeConfig());
    QSettings store(QString::fromStdString((folder / "settings.ini").string()), QSettings::IniFormat);
    std::filesystem::create_directories(folder / "install");
    std::filesystem::copy_file(VZ_SEED_DATABASE, folder / "install" / "data.db");
    common::db::Controller database(QString::fromStdString((folder / "db").string()),
                                    QString::fromStdString((folder / "install").string()));
    auto controller = std::make_unique<ui::out_sharp::UiController>(store, database);
    auto engine = std::make_unique<QQmlApplicationEngine>();
    ui::CommandLineParser commandLine(QStringList{QStringLiteral("sharpenout")});
    controller->init(commandLine, *engine);
    controller->openImages(
        {QUrl::fromLocalFile(QString::fromStdString((photos / "sample-6000x4000-8bit.jpg").string()))});
    // As the start-up ends: the engine, then the controller.
    engine.reset();
    controller.reset();
    testsupport::closeAllPopups();
}

} // namespace
} // namespace sharpenout_test
