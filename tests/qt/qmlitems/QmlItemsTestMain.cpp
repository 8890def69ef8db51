// Test main for the native QML items: the offscreen platform with two
// screens side by side, so that a window can move from one to the other,
// and the software scene graph, whose frames can be read back.
#include <testsupport/OffscreenScreens.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    if (!testsupport::useOffscreenScreens(folder.filePath(QStringLiteral("screens.json")), R"({"screens": [
        {"name": "Left", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "Right", "x": 800, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})"))
        return 2;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
