// The messages of the open and save roads as the popup queue receives them.
#include "ImageViewFixture.h"
#include "image/OpenSavePopups.h"

#include <testsupport/Popups.h>

#include <QUrl>
#include <gtest/gtest.h>

namespace imageview_test {
namespace {

using ui::velControls::PopupContent;

// Ten names are listed in full. With eleven files the eleventh line is "..." instead of
// img-11.jpg, so 11 and 25 files both give eleven lines.
TEST(OpenSavePopups, FileListNamesTenFilesAtMost)
{
    struct Case {
        int count;
        QString firstLine, lastLine;
        int lines;
    };
    for (const Case& c : {Case{1, "img-1.jpg", "img-1.jpg", 1}, Case{10, "img-1.jpg", "img-10.jpg", 10},
                          Case{11, "img-1.jpg", "...", 11}, Case{25, "img-1.jpg", "...", 11}}) {
        const QStringList lines = ui::image::joinFileNames(series(c.count)).split(QLatin1Char('\n'));
        EXPECT_EQ(lines.size(), c.lines) << c.count;
        EXPECT_EQ(lines.first(), c.firstLine);
        EXPECT_EQ(lines.last(), c.lastLine);
        // The dots follow the tenth name and do not replace it.
        if (c.count > 10) {
            EXPECT_EQ(lines[9], QStringLiteral("img-10.jpg"));
        }
    }
}

TEST(OpenSavePopups, JpegAndTiffHintsCarryTheirTextsAndTheLearnMoreLink)
{
    // Type 0 carries the TIFF wording and type 1 the JPEG wording; both share the title, the
    // settings key and the link.
    for (int type : {0, 1}) {
        // This popup is never handed to the queue, so the test owns it and deletes it.
        std::unique_ptr<PopupContent> hint(ui::image::makeJpegOrTiffPopup(type));
        EXPECT_EQ(hint->type(), PopupContent::DoNotShowAgainPopup);
        EXPECT_EQ(hint->title(), QStringLiteral("JPEG or TIFF"));
        EXPECT_EQ(hint->settingsKey(), QStringLiteral("showJpegOrTiff"));
        EXPECT_TRUE(hint->subject().endsWith(type == 0 ? "the TIFF file" : "the JPEG file"));
        EXPECT_TRUE(hint->text().startsWith(type == 0 ? "Since you've imported images in TIFF format"
                                                      : "You've imported at least one JPEG file."));
        EXPECT_TRUE(hint->text().contains(QStringLiteral(" <a href=\"")));
        EXPECT_TRUE(hint->text().contains(QStringLiteral("/en/redirect/Vel7/userguide/non-destructive\">Learn more</a>")));
        EXPECT_EQ(testsupport::buttonTexts(*hint), QStringList{"OK"});
    }
}

TEST(OpenSavePopups, FileListCallbackRunsOnOkAndOnClose)
{
    // The queue is shared by the process; a popup left by another test would be the one shown and
    // answered here.
    testsupport::closeAllPopups();
    int calls = 0;
    const auto count = [&calls](const PopupContent*) { ++calls; };
    // Button 0 is OK. Both ways out have to run the callback, so that code waiting for the answer
    // goes on however the user leaves the popup.
    for (int button : {0, int(PopupContent::CLOSE_BUTTON)}) {
        calls = 0;
        ui::velControls::PopupController::instance().showPopup(ui::image::makeFileListPopup(
            QStringLiteral("Unable to save images"), QStringLiteral("Unable to save images"), series(2), count));
        PopupContent* shown = testsupport::shownPopup();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->type(), PopupContent::SimplePopup);
        EXPECT_EQ(testsupport::shownText(*shown), QStringLiteral("Unable to save images:\nimg-1.jpg\nimg-2.jpg"));
        // Unlike the format hint, this message has no settings key under which it could be
        // switched off.
        EXPECT_TRUE(shown->settingsKey().isEmpty());
        testsupport::answerPopup(button);
        // At least one call is required; the exact number per dismissal is left open.
        EXPECT_GE(calls, 1) << button;
        EXPECT_EQ(testsupport::shownPopup(), nullptr);
    }
}

TEST(OpenSavePopups, WarningsDismissedWithoutAButtonRunTheSecondCallback)
{
    testsupport::closeAllPopups();
    std::vector<std::string> ran;
    // Makes a callback that notes its name. The name is captured by value because the callback
    // runs long after record() has returned, while the list is shared by reference.
    const auto record = [&ran](std::string name) { return [&ran, name](const PopupContent*) { ran.push_back(name); }; };
    ui::image::showUnable2OpenImage3ButtonsPopup(QStringLiteral("a.jpg"), record("continue"), record("select"));
    PopupContent* shown = testsupport::shownPopup();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title(), QStringLiteral("Warning"));
    EXPECT_TRUE(testsupport::shownText(*shown).endsWith(QStringLiteral("List of unsupported image(s): a.jpg")));
    EXPECT_EQ(testsupport::buttonTexts(*shown), (QStringList{"Continue", "Select other", "Close"}));
    // No button is chosen here. The three-button warning then runs its second callback, "select",
    // and the two-button one below runs "close".
    testsupport::answerPopup(PopupContent::CLOSE_BUTTON);
    ui::image::showUnable2OpenImage2ButtonsPopup(QStringLiteral("a.jpg"), record("continue"), record("close"));
    ASSERT_NE(testsupport::shownPopup(), nullptr);
    EXPECT_EQ(testsupport::buttonTexts(*testsupport::shownPopup()), (QStringList{"Continue", "Close"}));
    testsupport::answerPopup(PopupContent::CLOSE_BUTTON);
    // The first callback, "continue", ran in neither case: dismissing a warning must not count as
    // consent to go on.
    EXPECT_EQ(ran, (std::vector<std::string>{"select", "close"}));
}

TEST(OpenSavePopups, UnsupportedImageMessages)
{
    testsupport::closeAllPopups();
    int closed = 0;
    ui::image::showUnsupportedImagePopup([&closed](const PopupContent*) { ++closed; });
    ASSERT_NE(testsupport::shownPopup(), nullptr);
    EXPECT_EQ(testsupport::shownPopup()->title(), QStringLiteral("Unable to open image"));
    EXPECT_EQ(testsupport::shownPopup()->text(),
              QStringLiteral("Image format or size not supported by Vel Zuradezudi. Please, try to open other image"));
    testsupport::answerPopup(0);
    EXPECT_EQ(closed, 1);
    // The caller supplies the line break before the first name, and the expected text has just
    // that one after the colon. The callback is empty, so answering the popup must work without
    // one.
    ui::image::showUnsupportedImagesPopup(QStringLiteral("\nx.png"), {});
    ASSERT_NE(testsupport::shownPopup(), nullptr);
    EXPECT_EQ(testsupport::shownText(*testsupport::shownPopup()),
              QStringLiteral("Images format or size not supported by Vel Zuradezudi:\nx.png"));
    testsupport::answerPopup(0);
    ui::image::showSaveFailedPopup();
    ASSERT_NE(testsupport::shownPopup(), nullptr);
    EXPECT_EQ(testsupport::shownPopup()->title(), QStringLiteral("Unable to save images"));
    // Answered so that no popup is left in the queue for the next test.
    testsupport::answerPopup(0);
}

} // namespace
} // namespace imageview_test
