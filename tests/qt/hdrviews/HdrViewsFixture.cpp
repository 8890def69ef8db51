/*
 * Runs the real HDR controller inside the test process and drives its QML window with synthetic
 * mouse input. Construction gives each test its own settings, database and controller; the QML
 * engine appears only with start(), so the lookups and clicks depend on that call. Sample images
 * come from an external program, are handed to open(), and count as ready once the models have
 * them and no progress bar or modal window is left. Items are found by object name through the
 * visual tree, and waits poll with a time limit while Qt goes on processing events.
 */
#include "HdrViewsFixture.h"

#include "common/CommandLineParser.h"
#include "hdrMerge/MergeCorrectionController.h"
#include "image/ImageContainerUIController.h"
#include "window/ProgressBarPopupController.h"

#include <testsupport/Popups.h>
#include <testsupport/RunProgram.h>
#include <velControls/PopupController.h>

#include <QGuiApplication>
#include <QQmlContext>
#include <QTest>
#include <QUuid>
#include <algorithm>

namespace fs = std::filesystem;

namespace hdrviews_test {

HdrViewsFixture::HdrViewsFixture() : uuid(QUuid::createUuid().toString(QUuid::Id128).toStdString())
{
    const QString name = QString::fromStdString(uuid);
    store = std::make_unique<QSettings>(
        QString::fromStdString((testRoot().path() / "settings-").string()) + name + ".ini", QSettings::IniFormat);
    const QString db = QString::fromStdString((testRoot().path() / "db-").string()) + name;
    database = std::make_unique<common::db::Controller>(db, db);
    controller = std::make_unique<Controller>(*store, *database);
    ui::velControls::PopupController::instance().setEnabled(true);
}

// The popup controller is a process-wide singleton and outlives this fixture, so its settings
// pointer is cleared before the store goes. Tasks are stopped while everything they may use still
// exists. The engine is destroyed before the controller, so the QML objects go while the
// controller that set them up is still there.
HdrViewsFixture::~HdrViewsFixture()
{
    testsupport::closeAllPopups();
    ui::velControls::PopupController::instance().setSettings(nullptr);
    if (controller)
        controller->stopTasks();
    database.reset();
    engine.reset();
    controller.reset();
}

// GoogleTest calls this before the destructor, so warnings raised during destruction are not
// counted. Each fault is a non-fatal failure, so one run reports them all.
void HdrViewsFixture::TearDown()
{
    for (const QString& fault : qmlWarnings.faults())
        ADD_FAILURE() << "QML warning: " << fault.toStdString();
}

// Only builds the path; the callers create the directory. The same name gives the same path within
// one test and a different one in the next, as each test has a new fixture and uuid.
fs::path HdrViewsFixture::folder(const std::string& name) const
{
    return testRoot().path() / (name + "-" + uuid);
}

std::vector<QUrl> HdrViewsFixture::brackets(const std::string& evs, const std::string& shift)
{
    // The values become part of the name: "-2,0,2" has two commas and gives "brackets-2-2,0,2-"
    // followed by the uuid.
    const fs::path out = folder("brackets-" + std::to_string(std::count(evs.begin(), evs.end(), ',')) + evs);
    fs::create_directories(out);
    const auto run = testsupport::runProgram(VZSAMPLES_PATH,
                                             {"--out", out.string(), "--size", "360x240", "--format", "tiff",
                                              "--depth", "16", "--bracket", evs, "--shift", shift},
                                             out);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<QUrl> files;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".tif")
            files.push_back(QUrl::fromLocalFile(QString::fromStdString(entry.path().string())));
    // Directory iteration has no defined order; sorting by URL makes the list the same in each
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

QUrl HdrViewsFixture::photograph()
{
    const fs::path out = folder("photo");
    fs::create_directories(out);
    const auto run = testsupport::runProgram(
        VZSAMPLES_PATH, {"--out", out.string(), "--size", "360x240", "--format", "tiff", "--depth", "16"}, out);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The name repeats the size and depth passed above, so a change to those arguments has to be
    // made here too.
    return QUrl::fromLocalFile(QString::fromStdString((out / "sample-360x240-16bit.tif").string()));
}

// A failed ASSERT leaves only this method; the calling test runs on unless it checks for fatal
// failures.
void HdrViewsFixture::start()
{
    engine = std::make_unique<QQmlApplicationEngine>();
    ui::CommandLineParser commandLine(QStringList{"hdrlumo"});
    controller->init(commandLine, *engine);
    ui::velControls::PopupController::instance().setEnabled(true);
    ASSERT_NE(window(), nullptr) << "no main window";
    window()->resize(1280, 800);
    window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
}

bool HdrViewsFixture::waitUntilIdle()
{
    return QTest::qWaitFor(
        [&] {
            // The notices of a first start (the empty database's, for one) are answered.
            testsupport::closeAllPopups();
            return !controller->services().progressBar->isVisible() && QGuiApplication::modalWindow() == nullptr;
        },
        kWaitMs);
}

bool HdrViewsFixture::open(const std::vector<QUrl>& files)
{
    controller->openImages(QList<QUrl>(files.begin(), files.end()));
    // Three files wait for exactly three rows in the merge model; a single file gives 0 and waits
    // for the image container instead.
    const int rows = files.size() > 1 ? int(files.size()) : 0;
    const bool loaded = QTest::qWaitFor(
        [&] {
            return rows ? controller->mergeCorrectionController->inputImagesModel().rowCount() == rows
                        : controller->services().imageContainer->imageLoaded();
        },
        kWaitMs);
    return loaded && waitUntilIdle();
}

QQuickWindow* HdrViewsFixture::window() const
{
    if (!engine)
        return nullptr;
    for (QObject* root : engine->rootObjects())
        if (auto* shown = qobject_cast<QQuickWindow*>(root))
            return shown;
    return nullptr;
}

QObject* HdrViewsFixture::findIn(QObject* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    // Items are followed by visual parent, the other objects by QObject parent. The second loop
    // leaves items out, so below a root that is no item, such as a window, they are not reached;
    // find() therefore starts at the content item.
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems())
            if (QObject* found = findIn(child, name))
                return found;
    for (QObject* child : root->children())
        if (!qobject_cast<QQuickItem*>(child))
            if (QObject* found = findIn(child, name))
                return found;
    return nullptr;
}

QObject* HdrViewsFixture::find(const QString& name) const
{
    return window() ? findIn(window()->contentItem(), name) : nullptr;
}

QQuickItem* HdrViewsFixture::item(const QString& name) const
{
    return qobject_cast<QQuickItem*>(find(name));
}

QQuickItem* HdrViewsFixture::waitForItem(const QString& name, QObject* in)
{
    QQuickItem* found = nullptr;
    QTest::qWaitFor(
        [&] {
            // Looked up anew at each poll, so an item that a loader creates late is still picked
            // up.
            found = qobject_cast<QQuickItem*>(in ? findIn(in, name) : find(name));
            return found && found->isVisible() && found->width() > 0 && found->height() > 0;
        },
        kWaitMs);
    return found && found->isVisible() ? found : nullptr;
}

// The item drawn on top at that point of the window, as the pointer finds it.
static QQuickItem* topmostAt(QQuickItem* in, QPointF scenePoint)
{
    // Children are tried last to first, since at equal z the later sibling is drawn over the
    // earlier.
    const auto children = in->childItems();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        QQuickItem* child = *it;
        if (!child->isVisible() || !child->isEnabled())
            continue;
        const QPointF local = child->mapFromScene(scenePoint);
        // A clipping item hides whatever lies outside it, so its subtree is skipped. Without
        // clipping, children may reach beyond their parent and are still searched.
        if (child->clip() && !child->contains(local))
            continue;
        if (QQuickItem* found = topmostAt(child, scenePoint))
            return found;
        // Reached only when no descendant took the point. Items that accept no button, such as a
        // plain label on a button, let the press through.
        if (child->contains(local) && child->acceptedMouseButtons() != Qt::NoButton)
            return child;
    }
    return nullptr;
}

void HdrViewsFixture::click(QQuickItem* target)
{
    ASSERT_NE(target, nullptr);
    // Laid out and not covered: the press reaches the item itself.
    const auto centre = [&] { return target->mapToScene({target->width() / 2, target->height() / 2}); };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The hit may be a mouse area inside the target, so its ancestors are climbed until
            // the target turns up.
            for (QQuickItem* at = topmostAt(target->window()->contentItem(), centre()); at; at = at->parentItem())
                if (at == target)
                    return true;
            return false;
        },
        kWaitMs))
        << target->objectName().toStdString() << " is covered";
    if (QWindow* modal = QGuiApplication::modalWindow(); modal && modal != target->window())
        ADD_FAILURE() << "a modal window takes the click: " << modal->objectName().toStdString() << " "
                      << modal->title().toStdString() << " "
                      << (testsupport::shownPopup() ? testsupport::shownText(*testsupport::shownPopup()).toStdString()
                                                    : std::string());
    // As a hand does: over the item, pressed until the item knows it, released.
    // (A panel's flickable holds a press back for a moment.)
    QTest::mouseMove(target->window(), centre().toPoint());
    QTest::mousePress(target->window(), Qt::LeftButton, {}, centre().toPoint());
    // Only items with a "pressed" property are waited for. The check is non-fatal, so the release
    // below is sent in any case and the button does not stay down.
    if (target->property("pressed").isValid())
        EXPECT_TRUE(QTest::qWaitFor([&] { return target->property("pressed").toBool(); }))
            << target->objectName().toStdString() << " did not take the press";
    QTest::mouseRelease(target->window(), Qt::LeftButton, {}, centre().toPoint());
}

void HdrViewsFixture::dragHandle(QQuickItem* slider, int dx)
{
    ASSERT_NE(slider, nullptr);
    auto* handle = slider->property("handle").value<QQuickItem*>();
    ASSERT_NE(handle, nullptr);
    QQuickWindow* shown = slider->window();
    // Taken once, before the press: the handle moves during the drag, and the steps are offsets
    // from this fixed point. With dx 25 they are 2, 5, 7, 10 and so on, cut to whole pixels, and
    // the tenth is exactly 25.
    const QPoint from = handle->mapToScene({handle->width() / 2, handle->height() / 2}).toPoint();
    QTest::mousePress(shown, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(shown, from + QPoint(dx * step / 10, 0));
    QTest::mouseRelease(shown, Qt::LeftButton, {}, from + QPoint(dx, 0));
}

QImage HdrViewsFixture::frame()
{
    return window()->grabWindow();
}

QObject* HdrViewsFixture::contextObject(const char* name) const
{
    // Needs the engine from start(). A name that is not set, or holds no object, gives null.
    return engine->rootContext()->contextProperty(QString::fromLatin1(name)).value<QObject*>();
}

} // namespace hdrviews_test
