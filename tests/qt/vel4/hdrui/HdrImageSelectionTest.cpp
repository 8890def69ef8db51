/*
 * Checks how a list of opened files is split into images, unsupported files, missing files and a
 * count of those beyond the limit. The list is cut to the first 200 by name, files that do not
 * exist are set aside, and the rest go to a support check. Both the support check and the
 * existence check are passed in as functions, so most cases need no files on the disk. The checks
 * of real content and the naming of the output are tested apart from the split.
 */
#include "HdrImageSelection.h"

#include <testsupport/TestRoot.h>

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace ui::hdr;

QUrl file(const QString& name)
{
    return QUrl::fromLocalFile(QStringLiteral("/brackets/") + name);
}

// The files these cases name are there as far as the split can tell.
bool everyFileExists(const QString&)
{
    return true;
}

TEST(HdrImageSelection, TheFirst200FilesSortedAndSplit)
{
    QList<QUrl> urls;
    // The names are added from b199 down to b000, so the expected order can come only from
    // sorting.
    for (int i = 0; i < 200; ++i)
        urls << file(QStringLiteral("b%1.tif").arg(199 - i, 3, 10, QLatin1Char('0')));
    // The 201st file. "bad" sorts after "b" followed by a digit, so the limit drops it before the
    // check: 200 calls, and nothing unsupported.
    urls << file("bad.psd");
    int checked = 0;
    const ImageSelection selection = splitSupportedImages(
        urls,
        [&](const QString& path, bool single) {
            ++checked;
            EXPECT_FALSE(single);
            return !path.endsWith(QStringLiteral(".psd"));
        },
        everyFileExists);
    EXPECT_EQ(checked, 200);
    EXPECT_TRUE(selection.unsupported.isEmpty());
    ASSERT_EQ(selection.images.size(), 200);
    EXPECT_EQ(selection.images.front(), file("b000.tif"));
    EXPECT_EQ(selection.images.back(), file("b199.tif"));

    const ImageSelection mixed = splitSupportedImages(
        {file("b.tif"), file("x.psd"), file("a.tif")}, [](const QString& path, bool) { return path.endsWith("tif"); },
        everyFileExists);
    EXPECT_EQ(mixed.images, QList<QUrl>({file("a.tif"), file("b.tif")}));
    EXPECT_EQ(mixed.unsupported, QList<QUrl>({file("x.psd")}));
    // A line break precedes each name, the first included, so the text can be appended directly to
    // a heading.
    EXPECT_EQ(unsupportedImagesText({file("x.psd"), file("y.psd")}), QStringLiteral("\nx.psd\ny.psd"));

    bool alone = false;
    // The second argument of the check tells whether the file was opened alone; the lambda stores
    // it and returns it as its verdict.
    splitSupportedImages(
        {file("one.tif")}, [&](const QString&, bool single) { return alone = single; }, everyFileExists);
    EXPECT_TRUE(alone);
}

// Beyond the limit the files kept are the first by name, whatever order they
// came in, and the count of the others is told.
TEST(HdrImageSelection, ALongSeriesKeepsTheFirstByNameAndCountsTheRest)
{
    QList<QUrl> reversed;
    // Padding to four digits makes the order by name equal to the order by number.
    for (int i = 2003; i >= 0; --i)
        reversed << file(QStringLiteral("b%1.tif").arg(i, 4, 10, QLatin1Char('0')));
    QList<QUrl> shuffled;
    // 7 and 2004 share no divisor, so this takes each file exactly once in a scattered order.
    for (int i = 0; i < 2004; ++i)
        shuffled << reversed[(i * 7) % 2004];
    for (const QList<QUrl>& urls : {reversed, shuffled}) {
        const ImageSelection selection = splitSupportedImages(
            urls, [](const QString& path, bool) { return !path.endsWith("b0007.tif"); }, everyFileExists);
        // 2004 - 200 = 1804. The unsupported b0007 is among the 200 kept, so 199 images remain,
        // and b0200 does not move up to fill its place.
        EXPECT_EQ(selection.leftOut, 1804);
        ASSERT_EQ(selection.images.size(), 199);
        EXPECT_EQ(selection.images.front(), file("b0000.tif"));
        EXPECT_EQ(selection.images.back(), file("b0199.tif"));
        EXPECT_EQ(selection.unsupported, QList<QUrl>{file("b0007.tif")});
    }
    // Exactly 200 files are still within the limit.
    EXPECT_EQ(splitSupportedImages(
                  reversed.mid(0, 200), [](const QString&, bool) { return true; }, everyFileExists)
                  .leftOut,
              0);
}

// A file that is not there is missing, never unsupported, and is not checked.
TEST(HdrImageSelection, FilesThatDoNotExistAreMissing)
{
    testsupport::TestRoot root;
    const auto at = [&](const char* name) {
        return QUrl::fromLocalFile(QString::fromStdString((root.path() / name).string()));
    };
    for (const char* name : {"b.tif", "x.psd"})
        testsupport::writeBytes(root.path() / name, "there");
    QStringList checked;
    // No existence function is passed here, so the default one looks at the disk, which is why
    // this case writes real files.
    const ImageSelection selection = splitSupportedImages({at("gone2.tif"), at("b.tif"), at("x.psd"), at("gone1.tif")},
                                                          [&](const QString& path, bool) {
                                                              checked << QFileInfo(path).fileName();
                                                              return path.endsWith("tif");
                                                          });
    EXPECT_EQ(selection.images, QList<QUrl>{at("b.tif")});
    EXPECT_EQ(selection.unsupported, QList<QUrl>{at("x.psd")});
    // Missing files keep the order in which they were given, unlike the images, which are sorted.
    EXPECT_EQ(selection.missing, QList<QUrl>({at("gone2.tif"), at("gone1.tif")}));
    EXPECT_EQ(checked, QStringList({"b.tif", "x.psd"}));
}

TEST(HdrImageSelection, AFileThatIsNoImageIsUnsupported)
{
    testsupport::TestRoot root;
    const QString path = QString::fromStdString((root.path() / "notes.tif").string());
    QFile text(path);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    // Closing writes out the buffered text, so the check below reads the content and not an empty
    // file.
    text.close();
    EXPECT_FALSE(isSupportedImageFile(path, false));
    EXPECT_FALSE(isSupportedImageFile(path + ".missing", true));
}

TEST(HdrImageSelection, OutputNames)
{
    // Only the last suffix counts, so "pano.final" keeps its dot. Forcing TIFF changes the suffix
    // to "tif"; otherwise the input's own is kept, as with "tiff".
    const struct {
        const char* input;
        bool forceTiff;
        const char* output;
    } cases[] = {{"/p/IMG_1.CR2", true, "/p/IMG_1_HDR.tif"},
                 {"/p/pano.final.jpg", false, "/p/pano.final_HDR.jpg"},
                 {"/p/scan.tiff", false, "/p/scan_HDR.tiff"}};
    for (const auto& c : cases)
        EXPECT_EQ(hdrOutputFileInfo(QFileInfo(c.input), c.forceTiff).filePath(), QString::fromUtf8(c.output));
}

} // namespace
