/*
 * Builds the texts and buttons of the open and save messages and hands them to the popup queue.
 * File lists are cut to length by joinListed, set under a heading and escaped as a whole by
 * PopupContent::richTextOf before simplePopup packs them. The show functions queue their popup
 * through the shared PopupController, while the make functions only return the content and leave
 * the queueing to their caller. Callbacks run after these functions have returned, so whatever
 * they capture has to live until the popup is answered.
 */
#include "image/OpenSavePopups.h"

#include "common/UrlGenerator.h"

#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStringList>

namespace ui::image {

// A const object at namespace scope is local to its source file by default; the extern declaration
// in the included header is what lets other files link to this one.
const QString kInformationLinkFormat = QStringLiteral(" <a href=\"%1\">%2</a>");

namespace {

using ui::velControls::PopupContent;

constexpr int kListedNames = 10;

// Looks the texts up under the context of ImageContainerUIController. The translations have to be
// filed under that same name, or the source text shows untranslated.
QString tr(const char* text)
{
    return QCoreApplication::translate("ui::image::ImageContainerUIController", text);
}

// Buttons and callbacks are paired by position, so a button without an action still needs an entry
// in the list.
PopupCallback doNothing()
{
    return [](const PopupContent*) {};
}

// A plain popup: no show-again box, no settings key, no icon.
PopupContent* simplePopup(const QString& title, const QString& text, const QStringList& buttons,
                          std::vector<PopupCallback> callbacks, PopupCallback closeCallback)
{
    return new PopupContent(PopupContent::SimplePopup, title, QString(), text, QString(), buttons, std::move(callbacks),
                            QString(), false, std::move(closeCallback));
}

void show(PopupContent* content)
{
    ui::velControls::PopupController::instance().showPopup(content);
}

// File names are the user's: the messages that list them go to the view
// escaped. Files that do not exist are named apart, never as unsupported.
QString unable2OpenText(const QString& fileList, const std::vector<QUrl>& missing)
{
    // A list of nothing but blanks or line breaks counts as empty and picks the question without a
    // list. The missing files are added after arg has run, so a percent sign in a path is never
    // taken for a place marker.
    QString text =
        fileList.trimmed().isEmpty()
            ? tr("Only one image in a series can be opened in HDR Tone Mapping. Would you like to continue or "
                 "select other image(s)?")
            : tr("Image(s) format or size is not supported by Vel Zuradezudi. Only one image in a series is "
                 "supported and can be opened in HDR Tone Mapping. Would you like to continue or select other "
                 "image(s)? List of unsupported image(s): %1")
                  .arg(fileList);
    if (!missing.empty())
        text += QStringLiteral("\n\n") + missingFilesText(missing);
    // Escaped once, at the end, so that the names in fileList and the missing paths are both
    // covered. Callers pass fileList as plain text.
    return PopupContent::richTextOf(text);
}

// One a line as the function shows each; from the eleventh on only "...".
QString joinListed(const std::vector<QUrl>& urls, QString (*shown)(const QUrl&))
{
    // Ten urls give ten lines and no dots; twelve give the first ten lines and then "...". An
    // empty vector gives an empty string.
    QStringList lines;
    for (std::size_t i = 0; i < urls.size() && i < kListedNames; ++i)
        lines.append(shown(urls[i]));
    QString text = lines.join(QLatin1Char('\n'));
    if (urls.size() > kListedNames)
        text += QStringLiteral("\n...");
    return text;
}

QString gigabytes(std::uint64_t bytes)
{
    // 1 << 30 is 1073741824, so 1610612736 bytes read as "1.5". The division is done in double,
    // since an integer division would lose the decimals.
    return QString::number(double(bytes) / double(1 << 30), 'f', 1);
}

} // namespace

QString joinFileNames(const std::vector<QUrl>& urls)
{
    // toLocalFile gives an empty string for a url that is not a local file, so such a url takes up
    // a blank line in the list.
    return joinListed(urls, [](const QUrl& url) { return QFileInfo(url.toLocalFile()).fileName(); });
}

QString joinFilePaths(const std::vector<QUrl>& urls)
{
    return joinListed(urls, [](const QUrl& url) { return QDir::toNativeSeparators(url.toLocalFile()); });
}

// Returns plain, unescaped text: the callers here add it to a longer message and pass the whole
// through richTextOf.
QString missingFilesText(const std::vector<QUrl>& urls)
{
    // A missing file's name alone does not tell where it was looked for.
    return tr("These files do not exist") + QStringLiteral(":\n") + joinFilePaths(urls);
}

// The callback goes in as the popup's close callback, while the OK button itself has nothing to
// do. The two memory messages and showUnsupportedImagesPopup treat theirs the same way.
void showUnsupportedImagePopup(PopupCallback callback)
{
    show(simplePopup(tr("Unable to open image"),
                     tr("Image format or size not supported by Vel Zuradezudi. Please, try to open other image"),
                     {tr("OK")}, {doNothing()}, std::move(callback)));
}

// Both sizes go through gigabytes, so 3221225472 needed and 2147483648 allowed bytes read as "3.0"
// and "2.0".
void showImageTooLargeForMemoryPopup(std::uint64_t neededBytes, std::uint64_t limitBytes, PopupCallback callback)
{
    show(simplePopup(tr("Unable to open image"),
                     tr("Opening this image needs about %1 GB of memory, more than this computer gives one image "
                        "(%2 GB). Please, try to open a smaller image.")
                         .arg(gigabytes(neededBytes), gigabytes(limitBytes)),
                     {tr("OK")}, {doNothing()}, std::move(callback)));
}

void showSeriesTooLargePopup(std::uint64_t neededBytes, std::uint64_t availableBytes, PopupCallback callback)
{
    show(simplePopup(tr("Unable to open images"),
                     tr("Merging the selected images needs about %1 GB of memory, more than this computer has (%2 "
                        "GB). Please select fewer or smaller images.")
                         .arg(gigabytes(neededBytes), gigabytes(availableBytes)),
                     {tr("OK")}, {doNothing()}, std::move(callback)));
}

// Here arg is chained: the first call fills %1 and the second %2. That works for numbers, since
// the first value cannot bring in a place marker of its own.
void showImagesLeftOutPopup(int opened, qsizetype leftOut)
{
    show(simplePopup(tr("Too many images"),
                     tr("At most %1 images are opened at once, the first in the order of their names. %2 of the "
                        "selected images were left out.")
                         .arg(opened)
                         .arg(leftOut),
                     {tr("OK")}, {doNothing()}, {}));
}

// The escaping runs after arg and so covers the names too; a list that arrives escaped would be
// escaped twice.
void showUnsupportedImagesPopup(const QString& fileList, PopupCallback callback)
{
    show(simplePopup(tr("Unable to open images"),
                     PopupContent::richTextOf(tr("Images format or size not supported by Vel Zuradezudi:%1").arg(fileList)),
                     {tr("OK")}, {doNothing()}, std::move(callback)));
}

// The text ends without a colon because makeFileListPopup adds one, with a line break, before the
// names.
void showFilesNotOpenedPopup(const std::vector<QUrl>& urls)
{
    show(makeFileListPopup(tr("Unable to open images"),
                           tr("These files were not opened: they are missing, or they are no JPEG or TIFF image files"),
                           urls, doNothing()));
}

// Only Continue and Select other carry the caller's actions. Close does nothing, and the popup's
// own close callback stays empty.
void showUnable2OpenImage3ButtonsPopup(const QString& fileList, PopupCallback continueCallback,
                                       PopupCallback selectOtherCallback, const std::vector<QUrl>& missing)
{
    show(simplePopup(tr("Warning"), unable2OpenText(fileList, missing),
                     {tr("Continue"), tr("Select other"), tr("Close")},
                     {std::move(continueCallback), std::move(selectOtherCallback), doNothing()}, {}));
}

// Here the Close button has an action of the caller's, unlike in the three-button popup.
void showUnable2OpenImage2ButtonsPopup(const QString& fileList, PopupCallback continueCallback,
                                       PopupCallback closeCallback, const std::vector<QUrl>& missing)
{
    show(simplePopup(tr("Warning"), unable2OpenText(fileList, missing), {tr("Continue"), tr("Close")},
                     {std::move(continueCallback), std::move(closeCallback)}, {}));
}

PopupContent* makeJpegOrTiffPopup(int imageType)
{
    // 0 picks the TIFF texts; every other value picks the JPEG ones.
    const bool tiff = imageType == 0;
    const QString subject = tiff ? tr("Good to know before working with the TIFF file")
                                 : tr("Good to know before working with the JPEG file");
    const QString text =
        tiff ? tr("Since you've imported images in TIFF format, you have the ability to resume editing later. Enable "
                  "this option by clicking the checkbox next to the image information.")
             : tr("You've imported at least one JPEG file. If you work with a TIFF file instead, you will have the "
                  "ability to resume editing later.");
    // Both values go in with one arg call. Chained calls would search the address again, and an
    // escape in it such as %2F would be taken for the marker %2.
    const QString link = kInformationLinkFormat.arg(ui::UrlGenerator(QJsonDocument()).userGuideNondestrutive(), tr("Learn more"));
    // The text ends in markup, so it does not go through richTextOf, which would escape the anchor
    // and show it as characters.
    return new PopupContent(PopupContent::DoNotShowAgainPopup, tr("JPEG or TIFF"), subject, text + link,
                            QStringLiteral("showJpegOrTiff"), {tr("OK")}, {doNothing()}, QString(), false);
}

// The same callback serves the OK button and the closing of the popup. It is copied into both,
// since moving it into one would leave the other without it.
PopupContent* makeFileListPopup(const QString& title, const QString& text, const std::vector<QUrl>& urls,
                                PopupCallback callback)
{
    return simplePopup(title, PopupContent::richTextOf(text + QStringLiteral(":\n") + joinFileNames(urls)), {tr("OK")},
                       {callback}, callback);
}

PopupContent* makeUnopenedFilesPopup(const std::vector<QUrl>& unsupported, const std::vector<QUrl>& missing,
                                     PopupCallback callback)
{
    // Only a list with entries gets a part, and a blank line separates two parts; with both lists
    // empty the text is empty too.
    QStringList parts;
    if (!unsupported.empty())
        parts.append(tr("Images format or size not supported by Vel Zuradezudi") + QStringLiteral(":\n") +
                     joinFileNames(unsupported));
    if (!missing.empty())
        parts.append(missingFilesText(missing));
    return simplePopup(tr("Unable to open images"), PopupContent::richTextOf(parts.join(QStringLiteral("\n\n"))),
                       {tr("OK")}, {callback}, callback);
}

void showStoredCorrectionsDamagedPopup(const QString& fileName, const QString& damage, bool shownWithout)
{
    // The name and the damage go in with one arg call, so a file called "a%2.jpg" keeps its name
    // instead of having the damage put into it.
    const QString text = tr("The corrections stored with %1 cannot be read whole: %2.").arg(fileName, damage) +
                         QLatin1Char(' ') +
                         (shownWithout ? tr("The image is shown without them.")
                                       : tr("The image is shown with what of them can be read."));
    show(simplePopup(tr("Warning"), PopupContent::richTextOf(text), {tr("OK")}, {doNothing()}, {}));
}

void showNameTooLongPopup()
{
    // This text is fixed and names no file, so it needs no escaping; the same holds for
    // showSaveFailedPopup.
    show(simplePopup(tr("Unable to save images"),
                     tr("The file name is too long for the destination folder. Please choose a shorter name."),
                     {tr("OK")}, {doNothing()}, {}));
}

void showSaveFailedPopup()
{
    show(simplePopup(tr("Unable to save images"),
                     tr("Destination folder is unavailable for saving. Correct access rights or select another folder "
                        "for saving"),
                     {tr("OK")}, {doNothing()}, {}));
}

} // namespace ui::image
