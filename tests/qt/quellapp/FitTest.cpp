// quellapp's right panel as a person sees it with a measured photograph:
// each section, scrolled into view in turn, lies whole in its column at the
// default window size and at the smallest, and none of its texts is drawn
// over another.
#include "QuellSceneFixture.h"

#include <testsupport/CutOffParts.h>

#include <string>

namespace quellapp_test {
namespace {

using rightpanel_test::waitFor;

// The method list has the width of its row; the longer method's name is cut there.
const QStringList kMayElide = {QStringLiteral("Selective Adjustments")};

class FitTest : public QuellSceneFixture {
protected:
    void expectWholeAndApart(const QSize& size)
    {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window()->resize(size);
        ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("MainUI"))->width() == size.width(); }));
        ASSERT_TRUE(resting());
        QQuickItem* column = item(QStringLiteral("parentContentScrollView"));
        ASSERT_NE(column, nullptr);
        for (const char* name : {"measureNoiseSwitch", "reduceNoiseSwitch", "preservationAccordion",
                                 "jpegReductionCheckbox", "debandingAccordion"}) {
            SCOPED_TRACE(name);
            QQuickItem* section = item(QLatin1String(name));
            ASSERT_NE(section, nullptr);
            bringIntoView(section);
            ASSERT_TRUE(settled(section));
            ASSERT_TRUE(resting());
            EXPECT_EQ(testsupport::cutOffParts(column, kMayElide).join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_EQ(testsupport::overlappingTexts(column).join(QLatin1Char('\n')).toStdString(), "");
        }
    }
};

TEST_F(FitTest, EverySectionLiesWholeWithNoTextOverAnother)
{
    // The photograph opens while the panel is being made, as one named at
    // the start does.
    ASSERT_NE(preview(1280, 800), nullptr);
    photoFile = noisyPhoto();
    ASSERT_NO_FATAL_FAILURE(openPhoto(photoFile));
    ASSERT_TRUE(waitFor([&] { return panel() != nullptr && scrollView() != nullptr && sectionsOpened(panel()); }));
    ASSERT_TRUE(waitFor([&] { return prompt() == "Automatic denoising profile created"; }, 180000)) << prompt().toStdString();
    const QSize minimum(window()->minimumWidth(), window()->minimumHeight());
    ASSERT_EQ(minimum, QSize(800, 600));
    for (const QSize size : {QSize(1280, 800), minimum})
        ASSERT_NO_FATAL_FAILURE(expectWholeAndApart(size));
    // Another photograph remakes the choices' buttons.
    ASSERT_NO_FATAL_FAILURE(openPhoto(noisyPhoto("900x600")));
    ASSERT_NO_FATAL_FAILURE(expectWholeAndApart(minimum));
}

} // namespace
} // namespace quellapp_test
