// The host footer over the real host application control, for the hosts a
// run can have: which image of which host the label names (as plain text),
// "Apply all" for the catalogue hosts with several files, Brush only where
// the host paints with it; the footer and the bottom panel disabled while a
// control polygon is being drawn.
#include "PreviewStripsFixture.h"

#include "controlPoint/PolygonGeometryController.h"
#include "host/HostApplicationControl.h"
#include "image/ImageContainerUIController.h"

#include <common/ApplicationConfiguration.h>

#include <QFileInfo>
#include <QTest>

namespace previewarea_test {
namespace {

using hostDetector::HostInfo;

// The root scene of both tests. The two object names are set here, from outside, so that a test
// can ask each panel for its own enabled state.
constexpr auto kFooter = R"(
    Column {
        width: parent.width
        HostBottomPanel { objectName: "footer"; width: parent.width; height: 68 }
        Item {
            width: parent.width
            height: Geometry.bottomPanelHeight
            BottomPanel { objectName: "bottomPanel" }
        }
    })";

class HostFooterTest : public PreviewStripsFixture {
protected:
    // The scene goes first, so no footer is still bound to the host when it changes. The
    // configuration is one instance shared by the whole process, so the empty host put back here
    // keeps the last case's host from reaching the next test.
    ~HostFooterTest() override
    {
        window.reset();
        ui::common::ApplicationConfiguration::instance().resetHost(HostInfo());
    }
    // Makes the given host the current one for the whole process. The name serves for both name
    // arguments, and the file name is cut from the path: "/docs/Doc.psd" gives "Doc.psd", an empty
    // path gives an empty name.
    void useHost(HostInfo::HostType type, const QString& name, const QString& file)
    {
        HostInfo host(name, name, type, false);
        host.setCurrentFilePath(file);
        // What the host's image information names, as the control records it.
        host.setCurrentFileName(QFileInfo(file).fileName());
        ui::common::ApplicationConfiguration::instance().resetHost(host);
    }
    ui::image::ImageContainerUIController* images() const
    {
        return qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    }
};

TEST_F(HostFooterTest, LabelApplyAndBrushFollowTheHost)
{
    struct Case {
        HostInfo::HostType type;
        const char* name;
        const char* file;
        // How many files the navigator holds; it is independent of the host's file path above.
        int files;
        const char* label;
        const char* apply;
        bool brush;
    };
    // Each row parts two conditions that could be confused. The same host type with another name
    // loses Brush, so the type alone does not decide it. Two files under the Photoshop type turn
    // the label to "images" without a file name, yet the button stays "Apply". An empty path gives
    // "image" with no name.
    const std::vector<Case> cases = {
        {HostInfo::Photoshop, "Adobe Photoshop", "/docs/Doc.psd", 1, "You’re modifying “Doc.psd” from Adobe Photoshop",
         "Apply", true},
        {HostInfo::Photoshop, "Affinity Photo", "/docs/Doc.psd", 1, "You’re modifying “Doc.psd” from Affinity Photo",
         "Apply", false},
        {HostInfo::Others, "<b>Host</b>", "", 1, "You’re modifying image from <b>Host</b>", "Apply", false},
        {HostInfo::Lightroom, "Catalog Host", "/cat/a.tif", 3, "You’re modifying images from Catalog Host",
         "Apply all", false},
        {HostInfo::Lumetra, "Lumetra", "/cat/a.tif", 2, "You’re modifying images from Lumetra", "Apply all", false},
        {HostInfo::Photoshop, "Adobe Photoshop", "/docs/<i>x</i>.psd", 2, "You’re modifying images from Adobe Photoshop",
         "Apply", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        useHost(c.type, QString::fromUtf8(c.name), QString::fromUtf8(c.file));
        std::vector<QUrl> files;
        // Three files become /cat/0.tif to /cat/2.tif; the expected texts use none of these names,
        // only their number matters.
        for (int i = 0; i < c.files; ++i)
            files.push_back(QUrl::fromLocalFile(QStringLiteral("/cat/%1.tif").arg(i)));
        images()->filesNavigator().setFiles(files);
        // Host and files are set before this, so the new scene starts from the case's state. It
        // replaces the scene of the case before.
        ASSERT_NE(stripScene(kFooter, 900, 120), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("hostFooterLabel")) != nullptr; }));
        QQuickItem* label = item(QStringLiteral("hostFooterLabel"));
        EXPECT_EQ(label->property("text").toString(), QString::fromUtf8(c.label));
        // The text property holds the tags under either format, so only this check shows that a
        // name such as "<b>Host</b>" is displayed literally.
        EXPECT_EQ(label->property("textFormat").toInt(), Qt::PlainText);
        EXPECT_EQ(item(QStringLiteral("hostApplyButton"))->property("text").toString(), QString::fromUtf8(c.apply));
        EXPECT_EQ(item(QStringLiteral("hostBrushButton"))->isVisible(), c.brush);
        EXPECT_TRUE(item(QStringLiteral("hostCancelButton"))->isVisible());
    }
}

TEST_F(HostFooterTest, DrawingAControlPolygonDisablesTheFooterAndTheBottomPanel)
{
    useHost(HostInfo::Photoshop, QStringLiteral("Adobe Photoshop"), QStringLiteral("/docs/Doc.psd"));
    auto* polygons = polygonController();
    ASSERT_NE(polygons, nullptr);
    ASSERT_NE(stripScene(kFooter, 900, 120), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("hostFooterLabel")) != nullptr; }));
    QQuickItem* footer = item(QStringLiteral("footer"));
    QQuickItem* bottom = item(QStringLiteral("bottomPanel"));
    EXPECT_TRUE(footer->isEnabled());
    EXPECT_TRUE(bottom->isEnabled());
    // Sets the mark directly, without drawing. The checks after it do not wait, so the panels must
    // follow within the call.
    polygons->markIncompletePolygonPresent();
    EXPECT_FALSE(footer->isEnabled());
    EXPECT_FALSE(bottom->isEnabled());
    // An item's enabled state includes its ancestors', so the button is off through the footer.
    EXPECT_FALSE(item(QStringLiteral("hostApplyButton"))->isEnabled());
    // No polygon is actually open: the mark goes again.
    polygons->updateIncompletePolygonPresent();
    EXPECT_TRUE(footer->isEnabled());
    EXPECT_TRUE(bottom->isEnabled());
}

} // namespace
} // namespace previewarea_test
