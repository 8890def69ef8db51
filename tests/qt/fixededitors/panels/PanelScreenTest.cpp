// The black-and-white panel as the X server draws it: the colour filter's
// buttons in their colours with the applied one framed in white, the border
// variation row in its field, the finishing drop-downs with their entries'
// names. The pictures are kept in the working folder.
#include "PanelsFixture.h"

#include <testsupport/NoXServer.h>
#include <testsupport/Popups.h>

#include <QScreen>
#include <QTest>

namespace previewarea_test {
extern bool g_haveDisplay;
}

namespace fixededitors_test {
namespace {

class PanelScreenTest : public PanelsFixture {
protected:
    void SetUp() override
    {
        if (!previewarea_test::g_haveDisplay)
            VZ_NO_X_SERVER("no X server");
        ASSERT_NO_FATAL_FAILURE(openPhotograph());
        ASSERT_NO_FATAL_FAILURE(showPanel());
    }
    QImage shot(const char* keepAs)
    {
        settle();
        settle();
        const QImage picture =
            shown->screen()->grabWindow(shown->winId()).toImage().convertToFormat(QImage::Format_RGB888);
        picture.save(QString::fromLatin1(keepAs));
        return picture;
    }
    QRect sceneRect(const QQuickItem* of) const
    {
        return of->mapRectToScene(QRectF(0, 0, of->width(), of->height())).toAlignedRect();
    }
    // The pixels of text in a closed drop-down: near white, left of its arrow.
    int textPixels(const QImage& picture, QQuickItem* box) const
    {
        const QRect area = sceneRect(box).adjusted(1, 1, -15, -1);
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(picture.pixel(x, y)) > 160)
                    ++count;
        return count;
    }
};

TEST_F(PanelScreenTest, TheColourButtonsAndTheVariationRowAreDrawn)
{
    clickOn(item(QStringLiteral("GreenButton")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const int at = propertyOf("FilterParametersModelColorFilterPresets", "selectedIndex").toInt();
            return valueOf("FilterParametersModelColorFilterPresets", at, "engineKey").toString() == "Green";
        },
        5000));
    toggle("imageBordersSwitch");
    ASSERT_NO_FATAL_FAILURE(choose(within("imageBordersSwitch", "dropDown"), QStringLiteral("Type 4")));
    QTest::mouseMove(shown, QPoint(5, shown->height() - 5));
    QQuickItem* field = within("varyBorderWidget", "txtField");
    ASSERT_NE(field, nullptr);
    reveal(item(QStringLiteral("colorFilterButtonsWidget")));
    const QImage top = shot("fixededitors-colour-filter.png");

    const std::vector<std::pair<const char*, const char*>> colours = {
        {"Red", "#c95757"}, {"Orange", "#ff9446"}, {"Yellow", "#f3c45a"}, {"Green", "#72c278"}, {"Blue", "#7f8eee"}};
    for (const auto& [key, colour] : colours) {
        QQuickItem* button = item(QString::fromLatin1(key) + "Button");
        ASSERT_NE(button, nullptr) << key;
        const QRect area = sceneRect(button);
        EXPECT_EQ(QColor(top.pixel(area.center())), QColor(colour)) << key;
        // The frame: white and two pixels for the applied preset, one grey pixel else.
        const QColor edge(top.pixel(area.left(), area.center().y()));
        const QColor inner(top.pixel(area.left() + 1, area.center().y()));
        if (QByteArray(key) == "Green") {
            EXPECT_EQ(edge, QColor("#ffffff")) << key;
            EXPECT_EQ(inner, QColor("#ffffff")) << key;
        } else {
            EXPECT_EQ(edge, QColor("#414141")) << key;
            EXPECT_EQ(inner, QColor(colour)) << key;
        }
    }

    reveal(field);
    const QImage bottom = shot("fixededitors-vary-border.png");
    const QRect box = sceneRect(field);
    EXPECT_EQ(QColor(bottom.pixel(box.left() + 3, box.top() + 3)), QColor("#1b1b1b")) << "the field's fill";
    EXPECT_EQ(QColor(bottom.pixel(box.left(), box.center().y())), QColor("#414141")) << "its border";
}

// The panel as the application shows it: built before a photograph is open,
// whose opening fills the drop-downs' lists.
class PanelBeforePhotographScreenTest : public PanelScreenTest {
protected:
    void SetUp() override
    {
        if (!previewarea_test::g_haveDisplay)
            VZ_NO_X_SERVER("no X server");
        ASSERT_NO_FATAL_FAILURE(showPanel());
        ASSERT_NO_FATAL_FAILURE(openPhotograph());
        // The notice about the opened file would take the clicks.
        testsupport::closeAllPopups();
        ASSERT_TRUE(widgets_test::activate(shown));
    }
};

// Each closed drop-down of the finishing section writes its entry, at first
// and after another entry was chosen.
TEST_F(PanelBeforePhotographScreenTest, TheFinishingDropDownsWriteTheirEntries)
{
    struct Case {
        const char* subSection;
        const char* choice;
    };
    for (const Case& c : {Case{"toningSwitch", nullptr}, Case{"vignetteSwitch", "Strong"},
                          Case{"burnEdgesSwitch", nullptr}, Case{"imageBordersSwitch", "Type 4"}}) {
        SCOPED_TRACE(c.subSection);
        QQuickItem* box = within(QString::fromLatin1(c.subSection), QStringLiteral("dropDown"));
        ASSERT_NE(box, nullptr);
        QQuickItem* label = widgets_test::findItem(box, QStringLiteral("Label"));
        ASSERT_NE(label, nullptr);
        ASSERT_FALSE(label->property("text").toString().isEmpty()) << "the box has an entry to write";
        reveal(box);
        EXPECT_GT(textPixels(shot("fixededitors-finishing-box.png"), box), 20)
            << "no text drawn for " << label->property("text").toString().toStdString() << " in a label "
            << label->width() << " wide";
        if (!c.choice)
            continue;
        const QString before = label->property("text").toString();
        ASSERT_NO_FATAL_FAILURE(choose(box, QString::fromLatin1(c.choice)));
        QTest::mouseMove(shown, QPoint(5, shown->height() - 5));
        ASSERT_TRUE(QTest::qWaitFor([&] { return label->property("text").toString() != before; }, 5000));
        EXPECT_GT(textPixels(shot("fixededitors-finishing-box-chosen.png"), box), 20)
            << "no text drawn for " << label->property("text").toString().toStdString() << " in a label "
            << label->width() << " wide";
    }
}

} // namespace
} // namespace fixededitors_test
