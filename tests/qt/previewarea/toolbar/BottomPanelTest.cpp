// The bottom panel over the real image container and EXIF controller: the
// file name and EXIF summary as plain text, the non-destructive switch by
// file type, the help link opening only pages of the help site; the files
// navigator stepping through three opened photographs.
#include "PreviewStripsFixture.h"

#include "../../kestrel2/LinkCatcher.h"

#include "image/FilesNavigator.h"
#include "image/ImageContainerUIController.h"

#include <common/ApplicationConfiguration.h>

#include <exiv2/exiv2.hpp>

#include <QDesktopServices>
#include <QImage>
#include <QTest>

namespace previewarea_test {
namespace {

// The panel's own tests place it in a scene built from this snippet, while the navigator test
// loads the whole main view. Photographs are opened through the application's own objects, and the
// tests then read and click the panel's items by object name and compare the result with the image
// container, the stored settings or the links caught.
constexpr auto kBottomPanel = R"(
    Item {
        width: parent.width
        height: Geometry.bottomPanelHeight
        BottomPanel {}
    })";

// URL handlers in QDesktopServices are global to the process, so the fixture registers its catcher
// for its own lifetime only. Links of the two schemes then reach the catcher's slot and no browser
// or file manager starts.
class BottomPanelTest : public PreviewStripsFixture {
protected:
    BottomPanelTest()
    {
        QDesktopServices::setUrlHandler("https", &links, "open");
        QDesktopServices::setUrlHandler("file", &links, "open");
    }
    ~BottomPanelTest() override
    {
        // The body of the destructor runs before links is destroyed, so the handlers are gone
        // before the object they point to.
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("file");
    }
    ui::image::ImageContainerUIController* images() const
    {
        return qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    }
    // The named item must already exist, as the result of the lookup is used directly; for items
    // that are loaded late, wait for them first.
    QString text(const char* name) const { return item(QString::fromLatin1(name))->property("text").toString(); }

    palettetest::LinkCatcher links;
};

// A JPEG of that size whose EXIF block holds the pixel dimensions and nothing else.
std::filesystem::path photoWithOnlySizeExif(const std::filesystem::path& path, int width, int height)
{
    std::filesystem::create_directories(path.parent_path());
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(QColor(90, 120, 150));
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions return without a value and so
    // cannot be used in a function that returns one.
    EXPECT_TRUE(picture.save(QString::fromStdString(path.string()), "JPEG", 80));
    auto image = Exiv2::ImageFactory::open(path.string());
    image->readMetadata();
    // A fresh set, not the one just read: setExifData() replaces the whole block, so these two
    // tags are all that is written back.
    Exiv2::ExifData exif;
    // The unsigned 32-bit type makes Exiv2 store the value as an Exif long.
    exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(width);
    exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(height);
    image->setExifData(exif);
    image->writeMetadata();
    return path;
}

TEST_F(BottomPanelTest, NameAndExifShowAsPlainTextAndTheSwitchNeedsATiff)
{
    // A stored choice that a JPEG must not show.
    images()->setNonDestrWorkflow(true);
    // The name holds a tag on purpose. Read as rich text it would lose the "<b>"; as plain text it
    // appears in full. The size gives the summary: 6000 x 4000 is 24,000,000 pixels, hence "24.0
    // MP", and with no camera data in the EXIF block nothing else joins it.
    openPhoto(photoWithOnlySizeExif(folder / "photos" / "<b>x.jpg", 6000, 4000));
    ASSERT_NE(stripScene(kBottomPanel), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("BottomPanelLabelWithTooltip") == "24.0 MP"; }, 30000))
        << text("BottomPanelLabelWithTooltip").toStdString();
    EXPECT_EQ(text("BottomPanelFileName"), "<b>x.jpg");
    for (const char* label : {"BottomPanelFileName", "BottomPanelLabelWithTooltip"})
        EXPECT_EQ(item(QString::fromLatin1(label))->property("textFormat").toInt(), Qt::PlainText) << label;
    EXPECT_TRUE(item(QStringLiteral("BottomPanelSeparator"))->isVisible());
    QQuickItem* box = item(QStringLiteral("nonDestructiveEnable"));
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->property("checked").toBool());
    // A click on the disabled switch must leave the stored choice alone: the box shows unchecked
    // for a JPEG while the container still holds true.
    click(QStringLiteral("nonDestructiveEnable"));
    EXPECT_TRUE(images()->nonDestrWorkflow());

    // A TIFF: the switch shows the stored choice and changes it.
    openPhoto(widgets_test::generatedPhoto(folder / "tiff", "tiff"));
    // The same item is used for both photographs, so the panel has to update in place when the
    // file type changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->isEnabled(); }));
    EXPECT_TRUE(box->property("checked").toBool());
    click(QStringLiteral("nonDestructiveEnable"));
    EXPECT_FALSE(images()->nonDestrWorkflow());
    EXPECT_FALSE(box->property("checked").toBool());
    // The choice must reach the global settings as well as the container, and the second click
    // checks the same for turning it on again.
    EXPECT_FALSE(ui::common::globalSettings().value("nonDestructiveWorkflow").toBool());
    click(QStringLiteral("nonDestructiveEnable"));
    EXPECT_TRUE(images()->nonDestrWorkflow());
    EXPECT_TRUE(ui::common::globalSettings().value("nonDestructiveWorkflow").toBool());
}

TEST_F(BottomPanelTest, HelpLinkOpensOnlyPagesOfTheHelpSite)
{
    openPhoto(widgets_test::generatedPhoto(folder / "photos", "tiff"));
    ASSERT_NE(stripScene(kBottomPanel), nullptr);
    QQuickItem* help = item(QStringLiteral("nonDestructiveHelp"));
    ASSERT_NE(help, nullptr);
    const QString page = contextObject("UrlGenerator")->property("userGuideNondestrutive").toString();
    ASSERT_TRUE(page.startsWith("https://")) << page.toStdString();
    struct Link {
        QString url;
        bool opens;
    };
    // The host is taken from the generated address, so the refused links below can be built on the
    // real help host without repeating it here.
    const QString host = QUrl(page).host();
    // Each refused link breaks one condition: a local file, a foreign host, plain http on the
    // right host, and a user name before the right host. QUrl::host() leaves the user name out, so
    // a comparison of hosts alone would accept the last one.
    for (const Link& l : {Link{page, true}, Link{"file:///etc/passwd", false},
                          Link{"https://elsewhere.example/en/redirect", false},
                          Link{"http://" + host + "/en/redirect", false},
                          Link{"https://user@" + host + "/en/redirect", false}}) {
        SCOPED_TRACE(l.url.toStdString());
        // The catcher collects across clicks, so it is emptied for each link. Comparing the whole
        // list also fails if one click opens a page twice.
        links.opened.clear();
        help->setProperty("url", l.url);
        click(QStringLiteral("nonDestructiveHelp"));
        EXPECT_EQ(links.opened, l.opens ? QList<QUrl>{QUrl(l.url)} : QList<QUrl>{});
    }
}

TEST_F(BottomPanelTest, FilesNavigatorStepsThroughThreePhotographs)
{
    std::vector<QUrl> photos;
    QList<QUrl> urls;
    for (const char* size : {"240x160", "300x200", "360x240"}) {
        const auto photo = widgets_test::generatedPhoto(folder / size, "tiff", size);
        urls << QUrl::fromLocalFile(QString::fromStdString(photo.string()));
    }
    controller->openImages(urls);
    ASSERT_TRUE(QTest::qWaitFor([&] { return images()->imageLoaded() && images()->currentFilePath() == urls[0]; },
                                60000));
    // The main view loads the navigator while more than one file is open.
    ASSERT_NE(stripScene("VelUI { anchors.fill: parent }", 900, 500), nullptr);
    // The navigator's items appear only once it is loaded, and the lookups below and text() need
    // them to be there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("filesNavigatorText")) != nullptr; }));
    QQuickItem* left = item(QStringLiteral("filesNavigatorLeftButton"));
    QQuickItem* right = item(QStringLiteral("filesNavigatorRightButton"));
    struct Step {
        const char* press; // null: as opened
        const char* shown;
        bool leftEnabled;
        bool rightEnabled;
        int current;
    };
    // The steps build on each other, right twice and then left once. The text counts from 1 while
    // current is an index into urls, so "2 of 3 images" goes with urls[1]. At either end the
    // button that would leave the list is disabled and dimmed to 0.4.
    for (const Step& s : {Step{nullptr, "1 of 3 images", false, true, 0},
                          Step{"filesNavigatorRightButton", "2 of 3 images", true, true, 1},
                          Step{"filesNavigatorRightButton", "3 of 3 images", true, false, 2},
                          Step{"filesNavigatorLeftButton", "2 of 3 images", true, true, 1}}) {
        SCOPED_TRACE(s.shown);
        if (s.press)
            click(QString::fromLatin1(s.press));
        // The text follows at once; the stepped-to file is the one that loads.
        EXPECT_TRUE(QTest::qWaitFor([&] { return text("filesNavigatorText") == s.shown; }))
            << text("filesNavigatorText").toStdString();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return images()->imageLoaded() && images()->currentFilePath() == urls[s.current]; }, 60000));
        waitForInput();
        EXPECT_EQ(left->isEnabled(), s.leftEnabled);
        EXPECT_EQ(right->isEnabled(), s.rightEnabled);
        EXPECT_DOUBLE_EQ(left->opacity(), s.leftEnabled ? 1.0 : 0.4);
        EXPECT_DOUBLE_EQ(right->opacity(), s.rightEnabled ? 1.0 : 0.4);
    }
    // Over the preview's bottom centre, 20 above its edge.
    QQuickItem* widget = item(QStringLiteral("filesNavigatorText"))->parentItem()->parentItem();
    // The middle of the widget's bottom edge. The scene is 900 wide, so x must be 450; if the
    // bottom panel starts at y 460, the edge must be at 440.
    const QPointF centre = widget->mapToScene({widget->width() / 2, widget->height()});
    EXPECT_NEAR(centre.x(), 450, 1);
    QQuickItem* bottomPanel = item(QStringLiteral("BottomPanel"));
    EXPECT_NEAR(centre.y(), bottomPanel->mapToScene({0, 0}).y() - 20, 1);
}

} // namespace
} // namespace previewarea_test
