// The images of the resource folders: every authored drawing parses and keeps
// the proportions of its frame, and no authored image is still listed for a
// placeholder, which the build would draw beside it.
#include <PlaceholderManifest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

QStringList filesNamed(const QStringList& patterns)
{
    QStringList found;
    QDirIterator it(QStringLiteral(VZ_RES_DIR), patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    found.sort();
    return found;
}

TEST(ModuleImagesTest, EveryAuthoredDrawingParsesInAFrameOfItsOwnProportions)
{
    const QStringList drawings = filesNamed({QStringLiteral("*.svg")});
    ASSERT_FALSE(drawings.isEmpty());
    for (const QString& path : drawings) {
        const QSvgRenderer renderer(path);
        ASSERT_TRUE(renderer.isValid()) << path.toStdString();
        const QSize size = renderer.defaultSize();
        const QRectF box = renderer.viewBoxF();
        ASSERT_FALSE(size.isEmpty()) << path.toStdString();
        ASSERT_FALSE(box.isEmpty()) << path.toStdString();
        // A frame of other proportions than its drawing shows it squeezed.
        EXPECT_NEAR(box.width() / box.height(), double(size.width()) / size.height(),
                    0.01 * double(size.width()) / size.height())
            << path.toStdString();
    }
}

TEST(ModuleImagesTest, NoAuthoredImageIsStillListedForAPlaceholder)
{
    const QStringList manifests = filesNamed({QStringLiteral("placeholder-images.txt")});
    ASSERT_FALSE(manifests.isEmpty());
    for (const QString& path : manifests) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
        const auto manifest = placeholders::parseManifest(QString::fromUtf8(file.readAll()));
        ASSERT_TRUE(manifest.errors.isEmpty()) << path.toStdString();
        const QDir folder = QFileInfo(path).dir();
        for (const auto& entry : manifest.entries)
            EXPECT_FALSE(QFileInfo::exists(folder.filePath(entry.path)))
                << entry.path.toStdString() << " in " << path.toStdString();
    }
}

} // namespace
