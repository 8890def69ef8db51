// The placeholder manifest and the pictures drawn from it.
#include <PlaceholderImage.h>
#include <PlaceholderManifest.h>

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using placeholders::parseManifest;

// Entries before the first size line get 24x24. The comment and blank lines add no entry, spaces
// around a path are trimmed, and the space inside "b c.svg" stays. [640x400] holds for two
// entries, until [1x3] replaces it for line.png.
TEST(PlaceholderManifestTest, SizeLinesApplyToTheEntriesAfterThem)
{
    const auto manifest = parseManifest(QStringLiteral("# icons\nres/images/a.svg\n\n[640x400]\n"
                                                       "res/images/splash/b c.svg\n  res/x.jpg  \n[1x3]\nline.png\n"));
    ASSERT_TRUE(manifest.errors.isEmpty()) << manifest.errors.join('\n').toStdString();
    ASSERT_EQ(manifest.entries.size(), 4u);
    EXPECT_EQ(manifest.entries[0].size, QSize(24, 24));
    EXPECT_EQ(manifest.entries[1].path, QStringLiteral("res/images/splash/b c.svg"));
    EXPECT_EQ(manifest.entries[1].size, QSize(640, 400));
    EXPECT_EQ(manifest.entries[2].path, QStringLiteral("res/x.jpg"));
    EXPECT_EQ(manifest.entries[3].size, QSize(1, 3));
}

struct BadLine {
    const char* name;
    QString line;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const BadLine& param, std::ostream* out)
{
    *out << param.name;
}

class BadManifestLineTest : public testing::TestWithParam<BadLine> {};

TEST_P(BadManifestLineTest, IsReportedWithItsNumberAndAddsNothing)
{
    const auto manifest = parseManifest("ok.svg\n" + GetParam().line + "\n");
    ASSERT_EQ(manifest.errors.size(), 1);
    EXPECT_TRUE(manifest.errors.front().startsWith(QStringLiteral("line 2:"))) << manifest.errors.front().toStdString();
    EXPECT_EQ(manifest.entries.size(), 1u);
}

// [0x8] and [5000x10] are well formed but out of range, while [big] is no size at all. The names
// become parts of test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, BadManifestLineTest,
                         testing::Values(BadLine{"AbsolutePath", "/etc/x.svg"}, BadLine{"ParentFolder", "res/../../x.svg"},
                                         BadLine{"EmptySegment", "res//x.svg"}, BadLine{"Backslash", "res\\x.svg"},
                                         BadLine{"OtherSuffix", "res/x.qml"}, BadLine{"ZeroSize", "[0x8]"},
                                         BadLine{"HugeSize", "[5000x10]"}, BadLine{"NotASize", "[big]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaceholderImageTest, EachKindIsWrittenAtItsSizeAndTheSameBytesEachTime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString name : {"icon.svg", "logo.png", "thumb.jpg"}) {
        const QString file = dir.filePath(name);
        ASSERT_TRUE(placeholders::writePlaceholder(name, QSize(40, 30), file)) << name.toStdString();
        QImageReader reader(file);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << name.toStdString() << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(40, 30)) << name.toStdString();
        // Told by the content, not by the name.
        const QByteArray suffix = QFileInfo(name).suffix().toLatin1();
        // Qt reports the format as "jpeg" whatever the suffix, so "jpg" is mapped before the
        // comparison.
        EXPECT_EQ(QImageReader::imageFormat(file), suffix == "jpg" ? QByteArray("jpeg") : suffix) << name.toStdString();
    }
    // Equal name and size must give equal bytes, and another name another picture.
    EXPECT_EQ(placeholders::svgPlaceholder("a.svg", QSize(8, 8)), placeholders::svgPlaceholder("a.svg", QSize(8, 8)));
    EXPECT_NE(placeholders::svgPlaceholder("a.svg", QSize(8, 8)), placeholders::svgPlaceholder("b.svg", QSize(8, 8)));
    // The parent folders do not exist, so the write must return false.
    EXPECT_FALSE(placeholders::writePlaceholder("x.svg", QSize(8, 8), dir.filePath("missing/folder/x.svg")));
}

} // namespace
