// A panel held out of sight until it is whole: the first frame that shows it
// has every picture it makes in its build drawn, also those its parts make
// only once it is built, and a picture that cannot load does not hold it.
#include "QmlScene.h"
#include "window/BuildIncubationController.h"

#include <QImage>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qmlitems_test {
namespace {

using ui::window::BuildIncubationController;

// The pictures at or below the item, among those shown, that have a source
// and are neither drawn nor failed.
QStringList undrawnPictures(const QQuickItem* item)
{
    constexpr int kReady = 1, kError = 3;
    QStringList undrawn;
    if (!item->isVisible())
        return undrawn;
    const int status = item->property("status").toInt();
    if (item->inherits("QQuickImageBase") && !item->property("source").toUrl().isEmpty() && status != kReady
        && status != kError)
        undrawn << item->property("source").toUrl().fileName();
    for (const QQuickItem* child : item->childItems())
        undrawn << undrawnPictures(child);
    return undrawn;
}

bool shown(const QQuickItem* item)
{
    for (; item; item = item->parentItem())
        if (!item->isVisible() || item->opacity() == 0)
            return false;
    return true;
}

// A panel built in the background like the main view's, held back by its
// watch; `root.picture(n)` is the URL of a picture file of its own.
QByteArray sceneWith(const QByteArray& folder, const QByteArray& panel)
{
    return "import QtQuick\nimport ItemBuildWatch 1.0\n"
           "Item { id: root; width: 200; height: 200\n"
           "    function picture(n) { return \"" + folder + "/\" + n + \".png\" }\n"
           "    Loader { id: panel; objectName: \"panel\"; anchors.fill: parent\n"
           "        active: false; asynchronous: true\n"
           "        opacity: build.ready ? 1 : 0\n"
           "        ItemBuildWatch { id: build; objectName: \"build\"; target: panel }\n"
           "        sourceComponent: Item {\n" + panel + "\n        }\n"
           "    }\n"
           "}\n";
}

TEST(ItemBuildWatch, ThePanelShowsFirstWithEveryPictureItsBuildMakes)
{
    struct Case {
        const char* name;
        QByteArray panel;
    };
    const Case cases[] = {
        {"its own pictures", "Image { asynchronous: true; source: root.picture(1) }"},
        // A list makes its rows as the frame after its model fills is laid out.
        {"the rows of a list filled once built",
         "ListModel { id: rows; Component.onCompleted: { for (let n = 2; n < 5; ++n) append({\"n\": n}) } }\n"
         "ListView { width: 200; height: 100; orientation: ListView.Horizontal; model: rows\n"
         "    delegate: Image { required property int n; width: 20; height: 20; asynchronous: true\n"
         "                      source: root.picture(n) } }"},
        {"a picture given its source once built",
         "Image { id: late; asynchronous: true }\n"
         "Component.onCompleted: Qt.callLater(() => late.source = root.picture(5))"},
        {"a part shown once built",
         "Item { id: part; visible: false; Image { asynchronous: true; source: root.picture(6) } }\n"
         "Component.onCompleted: Qt.callLater(() => part.visible = true)"},
        {"a picture that cannot load beside one that does",
         "Image { asynchronous: true; source: root.picture(7) }\n"
         "Image { asynchronous: true; source: root.picture(7) + \".missing\" }"},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A file of its own for each picture: one loaded before would come drawn
    // from the cache at once.
    for (int n = 1; n <= 7; ++n) {
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("%1.png").arg(n))));
    }
    const QByteArray folderUrl = QUrl::fromLocalFile(folder.path()).toString().toUtf8();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QmlScene scene(sceneWith(folderUrl, c.panel));
        ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
        BuildIncubationController incubation;
        scene.engine().setIncubationController(&incubation);
        QQuickItem* panel = scene.item(QStringLiteral("panel"));
        ASSERT_NE(panel, nullptr);
        // Looked at as the frame takes the scene, after the watch has judged
        // it: what is found is what the frame shows.
        bool seen = false;
        QStringList undrawnWhenFirstSeen;
        QObject frames;
        QObject::connect(
            &scene.window(), &QQuickWindow::beforeSynchronizing, &frames,
            [&] {
                if (!seen && panel->property("item").value<QObject*>() && shown(panel)) {
                    seen = true;
                    undrawnWhenFirstSeen = undrawnPictures(panel);
                }
            },
            Qt::DirectConnection);
        panel->setProperty("active", true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 20000)) << "never shown";
        EXPECT_EQ(undrawnWhenFirstSeen.join(", ").toStdString(), "");
    }
}

} // namespace
} // namespace qmlitems_test
