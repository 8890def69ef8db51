// The "Export as..." window of the main window over the real export
// controller: it opens with the options of the open photograph, shows the
// options of the chosen format, and writes the file only on Export.
#include "OpenedPhoto.h"

#include "image/ExportController.h"
#include "settings/PropertyControllers.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace widgets_test {
namespace {

class ExportAsWindowTest : public WidgetsFixture {
protected:
    void SetUp() override
    {
        exporter = qobject_cast<ui::image::ExportController*>(contextObject("ExportController"));
        images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
        ASSERT_TRUE(exporter && images);
        mainWindow = qobject_cast<QQuickWindow*>(engine->rootObjects().value(0));
        ASSERT_NE(mainWindow, nullptr);
        photo = openGeneratedPhoto(*controller, *images, *contextObject("ProgressBarPopupController"), folder / "photos");
    }
    QQuickWindow* exportWindow() const { return mainWindow->findChild<QQuickWindow*>(QStringLiteral("ExportAsWindow")); }
    QQuickItem* part(const char* name) const
    {
        QQuickWindow* shown = exportWindow();
        return shown ? findItem(shown->contentItem(), QString::fromLatin1(name)) : nullptr;
    }
    void click(QQuickItem* target) const
    {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target->window(), Qt::LeftButton, {},
                          target->mapToScene({target->width() / 2, target->height() / 2}).toPoint());
    }

    ui::image::ExportController* exporter = nullptr;
    ui::image::ImageContainerUIController* images = nullptr;
    QQuickWindow* mainWindow = nullptr;
    QUrl photo;
};

TEST_F(ExportAsWindowTest, ExportWritesTheChosenFormatCancelWritesNothing)
{
    struct Case {
        const char* button;
        const char* written;
    };
    for (const Case c : {Case{"exportCancelButton", nullptr}, Case{"exportButton", "sample-240x160-8bit_VEL.tif"}}) {
        SCOPED_TRACE(c.button);
        // Options left from before do not survive the opening.
        exporter->exportFormat()->setCurrentIndex(1);
        exporter->showExportDialog();
        ASSERT_TRUE(QTest::qWaitFor([&] { return exportWindow() && exportWindow()->isExposed(); }));
        // Keys reach it once it is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(exportWindow()));
        EXPECT_TRUE(exportWindow()->flags() & Qt::FramelessWindowHint);
        // A JPEG photograph: JPEG, its quality, its folder.
        QQuickItem* format = findItem(part("exportFormatSetting"), QStringLiteral("labeledComboBox"));
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->property("displayText").toString(), QStringLiteral("JPEG"));
        EXPECT_TRUE(part("exportJpegQualitySetting")->isVisible());
        EXPECT_FALSE(part("exportTiffCompressionSetting")->isVisible());
        const QString photoFolder = QFileInfo(photo.toLocalFile()).absolutePath();
        EXPECT_EQ(findItem(part("exportFolderSetting"), QStringLiteral("folderPath"))->property("text").toString(),
                  photoFolder);

        // TIFF by the keys: its options instead of the quality. A window that
        // lost the activation meanwhile (a notice of the opening) takes it back
        // first, since an inactive window gives its keys to no item.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (!exportWindow()->isActive())
                exportWindow()->requestActivate();
            format->forceActiveFocus();
            return exportWindow()->isActive() && format->hasActiveFocus();
        }));
        QTest::keyClick(exportWindow(), Qt::Key_Down);
        EXPECT_EQ(exporter->exportFormat()->currentIndex(), 1);
        EXPECT_TRUE(part("exportTiffCompressionSetting")->isVisible());
        EXPECT_TRUE(part("exportTiffSampleTypeSetting")->isVisible());
        EXPECT_FALSE(part("exportJpegQualitySetting")->isVisible());
        const QString out = QString::fromStdString((folder / (std::string("out-") + c.button)).string());
        QDir().mkpath(out);
        ASSERT_TRUE(QMetaObject::invokeMethod(part("exportFolderSetting"), "folderSelected",
                                              Q_ARG(QVariant, QUrl::fromLocalFile(out))));
        EXPECT_EQ(exporter->exportPath(), QUrl::fromLocalFile(out));

        click(part(c.button));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !exporter->exportDialogVisible() && !exportWindow(); }));
        if (c.written) {
            const QString file = out + "/" + c.written;
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(file).size() > 0 && !exporter->isExporting(); }, 60000))
                << file.toStdString();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !exporter->isExporting(); }, 60000));
        EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), c.written ? 1 : 0);
        testsupport::closeAllPopups();
    }
}

} // namespace
} // namespace widgets_test
