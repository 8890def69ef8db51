#pragma once

// The messages of the open and save roads, handed to the popup queue. The
// builders return at once; the queue shows the popup later on the GUI thread.

#include <velControls/PopupContent.h>

#include <QString>
#include <QUrl>
#include <cstdint>
#include <vector>

namespace ui::image {

using PopupCallback = ui::velControls::PopupContent::Callback;

// The link that ends the JPEG-or-TIFF popup: a blank, then an anchor with
// the address (%1) and its text (%2).
extern const QString kInformationLinkFormat;

// The file names, one a line; from the eleventh on only "...".
QString joinFileNames(const std::vector<QUrl>& urls);
// The files' paths, one a line, as joinFileNames lists names.
QString joinFilePaths(const std::vector<QUrl>& urls);
// "These files do not exist:", then their paths as joinFilePaths gives them.
QString missingFilesText(const std::vector<QUrl>& urls);

void showUnsupportedImagePopup(PopupCallback callback);
void showUnsupportedImagesPopup(const QString& fileList, PopupCallback callback);
// Files that were dropped or named but are no image file to open (missing
// files, folders, devices, pipes, other types), by name.
void showFilesNotOpenedPopup(const std::vector<QUrl>& urls);
// A series of which one image opens: whether to go on with it. The other
// files are listed as unsupported (fileList, their names) or as missing.
void showUnable2OpenImage3ButtonsPopup(const QString& fileList, PopupCallback continueCallback,
                                       PopupCallback selectOtherCallback, const std::vector<QUrl>& missing = {});
void showUnable2OpenImage2ButtonsPopup(const QString& fileList, PopupCallback continueCallback,
                                       PopupCallback closeCallback, const std::vector<QUrl>& missing = {});
// A series of more files than open at once: how many were opened, the first
// by their names, and how many were left out.
void showImagesLeftOutPopup(int opened, qsizetype leftOut);
// A series whose merge needs more memory than the machine has (both in bytes).
// A photograph whose decoding needs more memory than one image may take.
void showImageTooLargeForMemoryPopup(std::uint64_t neededBytes, std::uint64_t limitBytes, PopupCallback callback);
void showSeriesTooLargePopup(std::uint64_t neededBytes, std::uint64_t availableBytes, PopupCallback callback);

// The contents behind the open/save controller's own builders and its save
// failure message; for the controller.
ui::velControls::PopupContent* makeJpegOrTiffPopup(int imageType);
ui::velControls::PopupContent* makeFileListPopup(const QString& title, const QString& text,
                                                 const std::vector<QUrl>& urls, PopupCallback callback);
// Files named to be opened that cannot be: those of a format or size that is
// not supported and those that do not exist, each list under its own line.
ui::velControls::PopupContent* makeUnopenedFilesPopup(const std::vector<QUrl>& unsupported,
                                                      const std::vector<QUrl>& missing, PopupCallback callback);
// A name longer than the destination folder's file system takes.
void showNameTooLongPopup();
void showSaveFailedPopup();
// A file opened whose stored corrections cannot be read whole: what cannot
// be read, and whether the image shows without them or with what of them
// can be read.
void showStoredCorrectionsDamagedPopup(const QString& fileName, const QString& damage, bool shownWithout);

} // namespace ui::image
