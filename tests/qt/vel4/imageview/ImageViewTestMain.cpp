// Test main of the image view: an isolated home, the offscreen platform with
// one 1920 x 1080 screen (the largest screen side bounds the fitted zoom's
// scale level) and the software scene graph, whose frames can be read back.
#include "ImageViewFixture.h"

#include <testsupport/OffscreenScreens.h>
#include <testsupport/TestRoot.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

testsupport::TestRoot& imageview_test::testRoot()
{
    static testsupport::TestRoot root;
    return root;
}

int main(int argc, char** argv)
{
    imageview_test::testRoot();
    QTemporaryDir folder;
    if (!testsupport::useOffscreenScreens(folder.filePath(QStringLiteral("screen.json")),
                                          R"({"screens": [{"name": "Main", "x": 0, "y": 0, "width": 1920,
                                              "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"))
        return 2;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
