// A timed run of the HDR application's whole merge road through its
// controller, as a photographer runs it: the brackets opened and analysed,
// merged and tone-mapped, and the result saved as a 16-bit TIFF. A single
// photograph takes the road of one: opened straight into tone mapping, then
// saved.
//     hdrui_merge_run --out RESULT.tif BRACKET.tif BRACKET.tif ...
//     hdrui_merge_run --out RESULT.tif PHOTOGRAPH.jpg
// Each stage's time and the peak resident memory go to standard error.
#include "HdrConfig.h"
#include "HdrUiController.h"

#include "common/RelativeProgress.h"
#include "hdrMerge/MergeCorrectionController.h"
#include "image/ImageContainerUIController.h"
#include "image/ZoomUIController.h"
#include "window/ProgressBarPopupController.h"

#include <common/VelApplication.h>
#include <common/db/Controller.h>
#include <velControls/PopupController.h>

#include <benchsupport/Stopwatch.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>

namespace {

// Exposes what a run watches: the progress popup, the merge inputs, the document.
class RunController : public ui::HdrUiController {
public:
    using HdrUiController::HdrUiController;
    using HdrUiController::mergeCorrectionController;
    using HdrUiController::mergeZoomController;
    using HdrUiController::services;
    using HdrUiController::stopTasks;
};

// The peak resident memory of the run so far.
void printPeakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "%-24s %7.1f MiB\n", "peak resident", usage.ru_maxrss / 1024.0);
}

// Runs the event loop until the condition holds; false after ten minutes.
bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(10 * 60 * 1000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

int fail(const char* what)
{
    std::fprintf(stderr, "failed: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    common::VelApplication application(argc, argv);
    QString out;
    QList<QUrl> inputs;
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--out" && i + 1 < arguments.size())
            out = arguments[++i];
        else
            inputs << QUrl::fromLocalFile(arguments[i]);
    }
    if (out.isEmpty() || inputs.isEmpty()) {
        std::fputs("usage: hdrui_merge_run --out RESULT.tif BRACKET.tif BRACKET.tif ...\n"
                   "       hdrui_merge_run --out RESULT.tif PHOTOGRAPH.jpg\n",
                   stderr);
        return 2;
    }

    ui::common::ApplicationConfiguration::instance().init(hdr::makeConfig());
    QTemporaryDir home;
    QSettings store(home.filePath("settings.ini"), QSettings::IniFormat);
    common::db::Controller database(home.path(), home.path());
    // No one answers popups here: each takes its first button at once.
    ui::velControls::PopupController::instance().setEnabled(false);
    auto controller = std::make_unique<RunController>(store, database);
    const ui::UiServices& services = controller->services();
    auto idle = [&] { return !services.progressBar->isVisible(); };
    // The preview zones of a window on a common screen, as the views report them.
    const QSize previewZone(1600, 1000);
    controller->mergeZoomController->recalculate(previewZone);
    services.zoom->recalculate(previewZone);

    benchsupport::Stopwatch watch;
    controller->openImages(inputs);
    if (inputs.size() == 1) {
        if (!waitFor([&] { return services.imageContainer->imageLoaded(); }) || !waitFor(idle))
            return fail("the photograph did not open");
        watch.stage("open and tone map");
        printPeakMemory();
    } else {
        if (!waitFor([&] {
                return controller->mergeCorrectionController->inputImagesModel().rowCount() == inputs.size();
            }) ||
            !waitFor(idle))
            return fail("the series did not open");
        watch.stage("open and analyse");
        printPeakMemory();

        controller->mergeImagesAndSwitchToToneMapping();
        if (!waitFor([&] { return controller->getMode() == ui::HdrUiController::Toning; }) || !waitFor(idle))
            return fail("the merge did not finish");
        watch.stage("merge and tone map");
        printPeakMemory();
    }

    auto saved = QtConcurrent::run([&] {
        return services.imageContainer->saveWithProgress(
            QUrl::fromLocalFile(out), std::make_shared<vel::plugin::logic::WaitingProgress>(),
            std::make_shared<vel::plugin::logic::WaitingProgress>(), false, std::nullopt, Orv::kSampleTypeUInt16);
    });
    if (!waitFor([&] { return saved.isFinished(); }) || !saved.result())
        return fail("the result was not saved");
    watch.stage("render and save");
    watch.total();
    printPeakMemory();

    controller->stopTasks();
    controller.reset();
    return 0;
}
