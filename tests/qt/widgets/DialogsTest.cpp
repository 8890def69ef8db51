// The file and folder dialogs over the real controllers: each purpose sets
// its filters, folder and title; acceptance (given by the test) hands the
// choice to its controller and remembers the folder in the settings file;
// cancelling changes nothing; failures keep the folders and last edits.
#include "WidgetsFixture.h"

#include "corrections/VelCorrectionController.h"
#include "decoration/DoubleExposureController.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "image/ImageContainerUIController.h"
#include "lastEdit/Controller.h"
#include "lastEdit/Model.h"
#include "preset/FiltersDBController.h"
#include "preset/Preset.h"
#include "preset/PresetsController.h"
#include "preset/PresetsModel.h"
#include "settings/Settings.h"

#include <testsupport/Popups.h>
#include <velControls/QuickDialogs.h>
#include <testsupport/QtMessageCapture.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <fstream>
#include <functional>
#include <vector>

namespace widgets_test {
namespace {

namespace fs = std::filesystem;

// The tests look these four up by objectName through dialog(), so the names must match the strings
// used below. One scene holds all the modes side by side: plain, list with its own text for the
// first filter, second exposure, and folder.
const QByteArray kDialogs = R"qml(
    Item {
        BaseVelFileDialog { objectName: "fileDialog" }
        BaseVelFileDialog { objectName: "listDialog"; listMode: true; allImageExtentions: "All files (*.*)" }
        BaseVelFileDialog { objectName: "doubleExposureDialog"; doubleExposureMode: true }
        VelFolderDialog { objectName: "folderDialog" }
    })qml";

// Dialogs and controllers report places as file URLs, so paths are turned into URLs before they
// are compared. fromStdString reads the bytes as UTF-8.
QUrl urlOf(const fs::path& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

class DialogsTest : public WidgetsFixture {
protected:
    // The type is a parameter so that a derived fixture can run the same scene as another
    // application. Its default also gives the constructor without arguments that TEST_F needs.
    explicit DialogsTest(ui::common::ApplicationConfiguration::ApplicationType type =
                             ui::common::ApplicationConfiguration::Tamber)
        : WidgetsFixture(type)
    {
    }
    void SetUp() override
    {
        scene(kDialogs, 900, 700);
        images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
        settings = qobject_cast<ui::settings::Settings*>(contextObject("Settings"));
        lastEdits = qobject_cast<ui::lastEdit::Controller*>(contextObject("LastEditController"));
        presets = qobject_cast<ui::preset::PresetsController*>(contextObject("PresetsController"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use these
        // four pointers without checking them again.
        ASSERT_TRUE(images && settings && lastEdits && presets);
        // As on a desktop, the user's Pictures and Documents folders exist.
        pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        // mkpath creates missing parents and also succeeds when the folder is there. The path is
        // kept in a member because one test removes the folder again to see where the dialogs
        // start without it.
        QDir().mkpath(pictures);
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }
    QObject* dialog(const char* name) const { return window->findChild<QObject*>(QString::fromLatin1(name)); }
    // invokeMethod returns false when the target has no such function or takes other arguments.
    // The ASSERT leaves only this helper, so the calling test is marked failed but runs on to its
    // next line.
    void call(QObject* target, const char* function) const
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(target, function)) << function;
    }
    void call(QObject* target, const char* function, const QVariant& a, const QVariant& b = {}) const
    {
        // Untyped parameters of a QML function arrive as QVariant, so both arguments are wrapped
        // that way. An invalid b means "one argument": exportPresets gets only the preset type,
        // exportPreset the name and the type. An invalid QVariant therefore cannot be passed as
        // the second argument.
        const bool called = b.isValid() ? QMetaObject::invokeMethod(target, function, Q_ARG(QVariant, a), Q_ARG(QVariant, b))
                                        : QMetaObject::invokeMethod(target, function, Q_ARG(QVariant, a));
        ASSERT_TRUE(called) << function;
    }
    // The dialog on show of this platform: the one made by the dialog that is open.
    QObject* shownDialog(const char* className) const
    {
        // The type is matched by its class name in the meta object, so no private Qt header is
        // needed. The first visible match wins, which is clear only while one dialog is open; the
        // tests close, accept or reject each one before they open the next.
        for (QObject* candidate : window->findChildren<QObject*>())
            if (candidate->inherits(className) && candidate->property("visible").toBool())
                return candidate;
        return nullptr;
    }
    // The user's choice in the open dialog, in its folder, then Open (or Save).
    void accept(QObject* fileDialog, const fs::path& file) const
    {
        // Accepting goes through the dialog that Qt shows and not through the QML wrapper, so the
        // choice reaches the wrapper the way a click on the button would send it.
        QObject* shown = shownDialog("QQuickFileDialogImpl");
        ASSERT_NE(shown, nullptr) << "no file dialog on show";
        // The folder is set before the file, so the choice itself is the last thing written before
        // accepting and no later change of folder can replace it.
        shown->setProperty("currentFolder", urlOf(file.parent_path()));
        shown->setProperty("selectedFile", urlOf(file));
        call(shown, "accept");
        // The dialog must be closed as soon as accept returns, without the event loop. A choice
        // that first raises the question about an existing file does not fit here; the test of
        // that question calls accept on the shown dialog itself.
        EXPECT_FALSE(fileDialog->property("visible").toBool());
    }
    void acceptFolder(QObject* folderDialog, const fs::path& folderChosen) const
    {
        QObject* shown = shownDialog("QQuickFolderDialogImpl");
        ASSERT_NE(shown, nullptr) << "no folder dialog on show";
        // For a folder the dialog stands one level up, with the chosen folder selected in it:
        // choosing "all" shows its parent as the current folder.
        shown->setProperty("currentFolder", urlOf(folderChosen.parent_path()));
        shown->setProperty("selectedFolder", urlOf(folderChosen));
        call(shown, "accept");
        EXPECT_FALSE(folderDialog->property("visible").toBool());
    }
    void openPhoto(const fs::path& photo)
    {
        controller->openImages({urlOf(photo)});
        // Both conditions are needed. When a photograph is already open, imageLoaded may still be
        // true for the old one, and the path alone does not say that loading has ended.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return images->imageLoaded() && images->currentFilePath() == urlOf(photo); }, 60000));
        // Hints raised by the opening, such as the one for TIFF files, are cleared here, so that a
        // later look at shownPopup finds only what the test itself caused.
        testsupport::closeAllPopups();
    }
    int lastEditCount() const { return lastEdits->model()->rowCount(); }
    // Reads the settings storage and not the Settings object, so it proves that a value was
    // written. A key that was never written gives an empty string.
    QString stored(const char* key) const { return storedSettings()->value(QLatin1String(key)).toString(); }

    // These belong to the application and are only borrowed from the QML context; the fixture must
    // not delete them.
    ui::image::ImageContainerUIController* images = nullptr;
    ui::settings::Settings* settings = nullptr;
    ui::lastEdit::Controller* lastEdits = nullptr;
    ui::preset::PresetsController* presets = nullptr;
    QString pictures;
};

// The dialog is opened twice: first with no folder remembered, to see its defaults, then on a
// folder with mixed files, to see what it lists and to open one of them.
TEST_F(DialogsTest, OpenOffersTheImagesAndOpensTheChosenPhoto)
{
    QObject* fileDialog = dialog("fileDialog");
    ASSERT_NE(fileDialog, nullptr);
    call(fileDialog, "openImage");
    EXPECT_EQ(fileDialog->property("nameFilters").toStringList(),
              (QStringList{"All supported images (*.jpg *.jpeg *.tif *.tiff *.JPG *.JPEG *.TIF *.TIFF)",
                           "JPEG files (*.jpg *.jpeg *.JPG *.JPEG)", "TIFF files (*.tif *.tiff *.TIF *.TIFF)"}));
    EXPECT_EQ(fileDialog->property("title").toString(), QStringLiteral("Please choose an images"));
    EXPECT_EQ(fileDialog->property("fileMode").toInt(), 1); // OpenFiles
    // Nothing is remembered yet, so the dialog falls back to the Pictures folder that SetUp made.
    EXPECT_EQ(fileDialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(pictures));
    EXPECT_EQ(fileDialog->property("selectedNameFilter").value<QObject*>()->property("index").toInt(), 0);
    call(fileDialog, "close");

    // Camera names in capitals are listed by the dialog of this platform.
    const fs::path photos = folder / "camera";
    const fs::path jpeg = generatedPhoto(photos, "jpeg");
    const fs::path tiff = generatedPhoto(photos, "tiff");
    fs::rename(jpeg, photos / "IMG_1.JPG");
    fs::rename(tiff, photos / "IMG_2.TIF");
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the dialog reads the folder. Its extension is in none of the filters, so it must not
        // appear in the list.
        std::ofstream(photos / "notes.txt") << "not an image";
    }
    // A plain path is given here, while accepting stores a URL; the checks on toFolderUrl at the
    // end of the test cover both forms.
    settings->setLastLoadDialogPath(QString::fromStdString(photos.string()));
    call(fileDialog, "openImage");
    EXPECT_EQ(fileDialog->property("currentFolder").toUrl(), urlOf(photos));
    QStringList listed;
    // The list fills while events run, so each poll starts again from an empty list. The delegates
    // are found by walking childItems, the visual tree. Waiting for at least two and not exactly
    // two lets a wrongly listed third file reach the comparison below and be named there.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        listed.clear();
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* in) {
            if (in->objectName().startsWith(QLatin1String("fileDialogDelegate")) && in->isVisible())
                listed.append(in->property("file").toUrl().fileName());
            for (QQuickItem* child : in->childItems())
                collect(child);
        };
        collect(qobject_cast<QQuickWindow*>(window.get())->contentItem());
        return listed.size() >= 2;
    }));
    // The visual tree promises no order by name, so the names are sorted before they are compared.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"IMG_1.JPG", "IMG_2.TIF"}));

    accept(fileDialog, photos / "IMG_2.TIF");
    ASSERT_TRUE(QTest::qWaitFor([&] { return images->currentFilePath() == urlOf(photos / "IMG_2.TIF"); }, 60000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return images->imageLoaded(); }, 60000));
    EXPECT_EQ(stored("lastLoadDialogPath"), urlOf(photos).toString());
    // Opening a photograph alone stores no last edit; only saving does.
    EXPECT_EQ(lastEditCount(), 0);
    // The next dialog of any view starts there, from the stored URL as from a path.
    call(dialog("doubleExposureDialog"), "openImage");
    EXPECT_EQ(dialog("doubleExposureDialog")->property("currentFolder").toUrl(), urlOf(photos));
    EXPECT_EQ(settings->toFolderUrl(QString::fromStdString(photos.string())), urlOf(photos));
    EXPECT_EQ(settings->toFolderUrl(urlOf(photos).toString()), urlOf(photos));
}

struct SaveCase {
    const char* format; // of the photo opened
    const char* output;
    // Index into the save dialog's name filters: 0 is JPEG, 1 is TIFF. The test also derives the
    // expected start of the type box's text from it.
    int filter;
    const char* magic; // the first bytes of the file written
};

// Returns at most count bytes. gcount trims the string to what was really read, so a short file
// gives fewer bytes and a missing one an empty string, and the comparison fails with a readable
// message.
std::string fileStart(const fs::path& file, std::size_t count)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The text of a file dialog's type box, as the person reads it.
QString shownType(QObject* fileDialog)
{
    // Without a popup the result is empty, which starts with neither "TIFF" nor "JPEG", so a
    // caller that polls simply keeps waiting.
    QObject* popup = ui::velControls::dialogPopupOf(fileDialog);
    if (!popup)
        return {};
    for (QObject* child : popup->findChildren<QObject*>())
        if (child->inherits("QQuickComboBox"))
            return child->property("displayText").toString();
    return {};
}

TEST_F(DialogsTest, SaveWritesTheFileThenRemembersTheFolderThenStoresALastEdit)
{
    // A little-endian TIFF starts with the bytes 49 49 2A 00. The expected text stops before the
    // zero, because a string built from a C literal would end there anyway. JPEG files start with
    // FF D8 FF.
    const std::vector<SaveCase> cases = {{"tiff", "saved.tif", 1, "II*"}, {"jpeg", "saved.jpg", 0, "\xff\xd8\xff"}};
    QObject* fileDialog = dialog("fileDialog");
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.format);
        const fs::path photo = generatedPhoto(folder / c.format, c.format);
        openPhoto(photo);
        call(fileDialog, "saveImage");
        EXPECT_EQ(fileDialog->property("nameFilters").toStringList(),
                  (QStringList{"JPEG files (*.jpg *.jpeg *.JPG *.JPEG)", "TIFF files (*.tif *.tiff *.TIF *.TIFF)"}));
        EXPECT_EQ(fileDialog->property("selectedNameFilter").value<QObject*>()->property("index").toInt(), c.filter);
        // The type box beside the offered name says the same type.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownType(fileDialog).startsWith(c.filter ? "TIFF" : "JPEG"); }))
            << shownType(fileDialog).toStdString();
        EXPECT_EQ(fileDialog->property("fileMode").toInt(), 2); // SaveFile
        EXPECT_EQ(fileDialog->property("title").toString(), QStringLiteral("Please choose location to save the image"));
        // The image's name is offered in the remembered folder.
        const QUrl remembered = settings->toFolderUrl(settings->lastSaveDialogPath());
        EXPECT_EQ(fileDialog->property("currentFolder").toUrl(), remembered);
        EXPECT_EQ(fileDialog->property("selectedFile").toUrl(),
                  urlOf(fs::path(remembered.toLocalFile().toStdString()) / photo.filename()));

        // In this order: the file, the folder, the last edit.
        const fs::path out = folder / (std::string("out-") + c.format) / c.output;
        fs::create_directories(out.parent_path());
        std::vector<std::string> order;
        const int editsBefore = lastEditCount();
        // Whether the file exists is asked at the moment the signal comes, which turns the order
        // of writing and remembering into text that can be compared.
        const auto folderWritten = QObject::connect(settings, &ui::settings::Settings::lastSaveDialogPathChanged, [&] {
            order.push_back(fs::exists(out) ? "folder after file" : "folder before file");
        });
        const auto editStored = QObject::connect(lastEdits->model(), &QAbstractItemModel::rowsInserted,
                                                 [&] { order.push_back("last edit"); });
        accept(fileDialog, out);
        // The last edit is the final step of a save, so once its row is there the two earlier
        // steps have happened and order is complete.
        ASSERT_TRUE(QTest::qWaitFor([&] { return lastEditCount() == editsBefore + 1; }, 60000));
        // Both lambdas hold references to order and out, which end with this round, so the
        // connections must not outlive it.
        QObject::disconnect(folderWritten);
        QObject::disconnect(editStored);
        EXPECT_EQ(order, (std::vector<std::string>{"folder after file", "last edit"}));
        // Four bytes are read and cut to the length of the expected start, three in both cases.
        EXPECT_EQ(fileStart(out, 4).substr(0, std::string(c.magic).size()), std::string(c.magic));
        EXPECT_EQ(stored("lastSaveDialogPath"), urlOf(out.parent_path()).toString());
        call(fileDialog, "saveImage");
        EXPECT_EQ(fileDialog->property("currentFolder").toUrl(), urlOf(out.parent_path()));
        call(fileDialog, "close");
    }
    // After a save the same dialog opens images again: nothing is saved.
    call(fileDialog, "openImage");
    // The dialog is shared by saving and opening. If the save mode stayed on, accepting the next
    // file would write to it instead of opening it.
    EXPECT_FALSE(fileDialog->property("saveMode").toBool());
    const fs::path again = generatedPhoto(folder / "again", "tiff");
    const int edits = lastEditCount();
    accept(fileDialog, again);
    EXPECT_TRUE(QTest::qWaitFor([&] { return images->currentFilePath() == urlOf(again) && images->imageLoaded(); }, 60000));
    // The TIFF hint of the open, answered.
    EXPECT_TRUE(QTest::qWaitFor([] { return testsupport::shownPopup() != nullptr; }));
    testsupport::closeAllPopups();
    EXPECT_EQ(lastEditCount(), edits);
}

// In a home without the Pictures folder the dialogs start in folders that
// exist: the photograph's own. The save dialog's button says "Save", and
// the name it offers saves once "Yes" (not the first button) replaces it.
TEST_F(DialogsTest, TheSaveDialogSaysSaveAndOffersAFolderThatExists)
{
    // Undoes what SetUp did for this folder, so the usual starting place is gone and the fallback
    // to the photograph's folder shows.
    ASSERT_TRUE(QDir(pictures).removeRecursively());
    const fs::path photo = generatedPhoto(folder / "shoot", "jpeg");
    openPhoto(photo);
    auto* shownIn = qobject_cast<QQuickWindow*>(window.get());
    ASSERT_NE(shownIn, nullptr);
    QObject* fileDialog = dialog("fileDialog");
    call(fileDialog, "saveImage");
    QObject* shown = shownDialog("QQuickFileDialogImpl");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shownDialogAcceptText(*shownIn), QStringLiteral("Save"));
    EXPECT_EQ(shown->property("currentFolder").toUrl(), urlOf(photo.parent_path()));
    // The offered file is the opened photograph itself, which is why accepting must lead to the
    // question about replacing it.
    EXPECT_EQ(fileDialog->property("selectedFile").toUrl(), urlOf(photo));
    const int edits = lastEditCount();
    call(shown, "accept");
    // The photograph offered is there already: replacing it is asked first.
    ASSERT_TRUE(QTest::qWaitFor([] { return testsupport::shownPopup() != nullptr; }, 10000));
    EXPECT_TRUE(testsupport::shownText(*testsupport::shownPopup()).contains(QLatin1String("already exists")));
    testsupport::answerPopup(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastEditCount() == edits + 1; }, 60000)) << "the save failed";
    // The notice about JPEG files may come; none about the folder.
    const auto* notice = testsupport::shownPopup();
    // The text streamed after the expectation is evaluated only when it fails, and it can fail
    // only with a notice present, so a null notice is not dereferenced.
    EXPECT_FALSE(notice && testsupport::shownText(*notice).contains(QLatin1String("folder")))
        << testsupport::shownText(*notice).toStdString();
    testsupport::closeAllPopups();
    EXPECT_EQ(stored("lastSaveDialogPath"), urlOf(photo.parent_path()).toString());

    call(fileDialog, "openImage");
    EXPECT_EQ(shownDialogAcceptText(*shownIn), QStringLiteral("Open"));
    // Opening through the controller remembers no load folder, so this too is the fallback to the
    // photograph's folder and not a stored value.
    EXPECT_EQ(fileDialog->property("currentFolder").toUrl(), urlOf(photo.parent_path()));
    call(fileDialog, "close");
    // A result not written yet (a merge's) is offered in its folder too.
    EXPECT_EQ(settings->toFolderUrl(QString(), urlOf(photo.parent_path() / "b1_HDR.tif")), urlOf(photo.parent_path()));
}

// A save that fails keeps the remembered folder and stores no last edit;
// the controller tells the user.
TEST_F(DialogsTest, AFailedSaveKeepsTheFolderAndStoresNoLastEdit)
{
    openPhoto(generatedPhoto(folder / "photo", "tiff"));
    QObject* fileDialog = dialog("fileDialog");
    const QString folderBefore = settings->lastSaveDialogPath();
    call(fileDialog, "saveImage");
    // The spy must exist before the choice is made. wait() counts only signals that arrive while
    // it waits, so the test relies on the save ending from the event loop and not inside accept.
    QSignalSpy ended(images, &ui::image::ImageContainerUIController::imageSaved);
    // Nobody creates this folder, so the file cannot be written.
    accept(fileDialog, folder / "no such folder" / "out.jpg");
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_FALSE(ended.front().at(1).toBool());
    // Lets work queued by the end of the save run first; otherwise the checks that nothing was
    // stored could pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(settings->lastSaveDialogPath(), folderBefore);
    EXPECT_EQ(stored("lastSaveDialogPath"), QString());
    EXPECT_EQ(lastEditCount(), 0);
    auto* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->title().isEmpty());
    testsupport::closeAllPopups();
}

TEST_F(DialogsTest, AFileThatCannotBeOpenedGetsTheControllersMessage)
{
    const fs::path broken = folder / "broken" / "IMG_9.JPG";
    fs::create_directories(broken.parent_path());
    {
        // The name passes the dialog's filter while the content is no image, so the failure comes
        // from reading the file and not from choosing it.
        std::ofstream(broken) << "no photograph";
    }
    call(dialog("fileDialog"), "openImage");
    accept(dialog("fileDialog"), broken);
    ASSERT_TRUE(QTest::qWaitFor([] { return testsupport::shownPopup() != nullptr; }, 60000));
    testsupport::closeAllPopups();
    EXPECT_FALSE(images->imageLoaded());
    EXPECT_EQ(lastEditCount(), 0);
}

// Two presets in one ".qss" file, as the presets controller reads it.
TEST_F(DialogsTest, ImportAcceptsQssAndRemembersTheFolderForExport)
{
    QObject* fileDialog = dialog("fileDialog");
    call(fileDialog, "importPresets");
    EXPECT_EQ(fileDialog->property("nameFilters").toStringList(),
              QStringList{"JSON or XML files (*.json *.np *.qss *.JSON *.NP *.QSS)"});
    EXPECT_EQ(fileDialog->property("title").toString(), QStringLiteral("Please choose preset file"));
    EXPECT_EQ(fileDialog->property("fileMode").toInt(), 1);
    EXPECT_EQ(fileDialog->property("currentFolder").toUrl(),
              QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));

    auto* corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    ASSERT_NE(corrections, nullptr);
    // The presets carry the running application's own plugin name, so the file is built here
    // instead of being a fixed sample.
    const std::string key = corrections->getPluginName();
    ASSERT_FALSE(key.empty());
    const fs::path file = folder / "shared presets" / "Two.qss";
    fs::create_directories(file.parent_path());
    {
        // Binary mode keeps the line ends as written, "\r\n" after the slot name and "\n"
        // elsewhere, on platforms that would translate them. The block closes the stream before
        // the import reads the file.
        std::ofstream out(file, std::ios::binary);
        for (const char* name : {"Warm Evening", "Cold Morning"})
            out << "__SLOTNAME=" << name << "\r\nVELSERIAL 1\nInfo.pluginName=s:" << key << "\nUI.name=s:" << name << "\nEngine." << key << "=b:true\n";
    }
    // The list may already hold presets, so the import is measured as a growth by two.
    const int before = presets->model()->rowCount();
    accept(fileDialog, file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return presets->model()->rowCount() == before + 2; }, 10000));
    for (const char* name : {"Warm Evening", "Cold Morning"})
        EXPECT_TRUE(presets->model()->findRow(QString::fromLatin1(name)).has_value()) << name;
    // Unlike the load and save folders, the export folder is stored as a plain path; its getter
    // returns it as a URL.
    EXPECT_EQ(stored("lastExportDialogPath"), QString::fromStdString(file.parent_path().string()));
    EXPECT_EQ(settings->lastExportDialogPath(), urlOf(file.parent_path()));

    // The export dialog then starts there; it writes every preset of the type, or one.
    QObject* folderDialog = dialog("folderDialog");
    call(folderDialog, "exportPresets", static_cast<int>(ui::preset::Preset::IMPORTED));
    EXPECT_EQ(folderDialog->property("currentFolder").toUrl(), urlOf(file.parent_path()));
    EXPECT_EQ(folderDialog->property("title").toString(), QStringLiteral("Please choose a location to export all presets"));
    const fs::path all = folder / "all";
    fs::create_directories(all);
    acceptFolder(folderDialog, all);
    // QDir::count also counts "." and "..", so two exported presets make 4.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(QString::fromStdString(all.string())).count() == 4; }))
        << QDir(QString::fromStdString(all.string())).entryList().join(u',').toStdString();
    EXPECT_EQ(stored("lastExportDialogPath"), QString::fromStdString(all.string()));

    call(folderDialog, "exportPreset", QStringLiteral("Cold Morning"), static_cast<int>(ui::preset::Preset::IMPORTED));
    EXPECT_EQ(folderDialog->property("title").toString(), QStringLiteral("please choose a location to export preset"));
    // The remembered folder is the one chosen: accepted at once, the preset goes there.
    EXPECT_EQ(folderDialog->property("folder").toUrl(), urlOf(all));
    const fs::path one = folder / "one";
    fs::create_directories(one);
    acceptFolder(folderDialog, one);
    // With QDir::Files the entries "." and ".." are left out, so one preset makes 1. There is no
    // wait here: the file must be written before accept returns.
    const QStringList written = QDir(QString::fromStdString(one.string())).entryList(QDir::Files);
    EXPECT_EQ(written.size(), 1) << written.join(u',').toStdString();
    // value(0) gives an empty string for an empty list, so a missing file fails the check instead
    // of stopping the program.
    EXPECT_TRUE(written.value(0).startsWith(QLatin1String("Cold Morning")));
}

TEST_F(DialogsTest, ListModeOnlyRemembersTheFolder)
{
    QObject* listDialog = dialog("listDialog");
    call(listDialog, "openImage");
    EXPECT_EQ(listDialog->property("nameFilters").toStringList().value(0), QStringLiteral("All files (*.*)"));
    const fs::path photo = generatedPhoto(folder / "list", "tiff");
    accept(listDialog, photo);
    // Work queued by the choice gets its turn before the test checks that no photograph was
    // opened.
    QCoreApplication::processEvents();
    EXPECT_EQ(stored("lastLoadDialogPath"), urlOf(photo.parent_path()).toString());
    EXPECT_EQ(images->currentFilePath(), QUrl());
    EXPECT_FALSE(images->imageLoaded());
}

TEST_F(DialogsTest, CancelLogsAndChangesNothing)
{
    openPhoto(generatedPhoto(folder / "photo", "tiff"));
    // Taken after the photograph is opened, so that keys written by the opening do not count as a
    // change made by cancelling.
    const auto before = storedSettings()->allKeys();
    const int edits = lastEditCount();
    const int presetCount = presets->model()->rowCount();
    const std::vector<std::pair<const char*, const char*>> openings = {
        {"fileDialog", "openImage"},        {"fileDialog", "saveImage"}, {"fileDialog", "importPresets"},
        {"doubleExposureDialog", "openImage"}, {"listDialog", "openImage"}, {"folderDialog", "exportPresets"}};
    for (const auto& [name, opening] : openings) {
        SCOPED_TRACE(std::string(name) + "." + opening);
        QObject* target = dialog(name);
        // A new capture for each round: the "Canceled" message must come from this dialog and not
        // from an earlier one.
        testsupport::QtMessageCapture messages;
        // exportPresets takes the preset type as an argument, the other functions take none.
        if (std::string(opening) == "exportPresets")
            call(target, opening, static_cast<int>(ui::preset::Preset::CUSTOM));
        else
            call(target, opening);
        call(target, "reject");
        EXPECT_TRUE(messages.contains(QtDebugMsg, QStringLiteral("Canceled")));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(storedSettings()->allKeys(), before);
    for (const char* key : {"lastLoadDialogPath", "lastSaveDialogPath", "lastExportDialogPath"})
        EXPECT_FALSE(storedSettings()->contains(QLatin1String(key))) << key;
    EXPECT_EQ(lastEditCount(), edits);
    EXPECT_EQ(presets->model()->rowCount(), presetCount);
    // The name of the generated TIFF shows that the photograph opened at the start is still the
    // current one.
    EXPECT_EQ(images->currentFilePath().fileName(), QStringLiteral("sample-240x160-8bit.tif"));
}

// The folder dialog opens under the application object of the start-up,
// which has no widgets.
TEST_F(DialogsTest, TheFolderDialogOpensWithoutWidgets)
{
    QObject* folderDialog = dialog("folderDialog");
    // Capturing starts before the dialog opens, so a warning given during the opening is seen too.
    testsupport::QtMessageCapture messages;
    call(folderDialog, "exportPresets", static_cast<int>(ui::preset::Preset::CUSTOM));
    EXPECT_TRUE(QTest::qWaitFor([&] { return folderDialog->property("visible").toBool(); }));
    EXPECT_FALSE(messages.contains(QtWarningMsg, QStringLiteral("QApplication")));
    EXPECT_EQ(folderDialog->property("currentFolder").toUrl(),
              QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    call(folderDialog, "reject");
}

// Shares only the scene and helpers; tests written for the base fixture are not run again for this
// one.
class FilmEffectsDialogsTest : public DialogsTest {
protected:
    FilmEffectsDialogsTest() : DialogsTest(ui::common::ApplicationConfiguration::ZozuraLumo) {}
};

TEST_F(FilmEffectsDialogsTest, DoubleExposureTakesOneFileAsTheSecondExposure)
{
    auto* doubleExposure =
        qobject_cast<ui::filter::decoration::DoubleExposureController*>(contextObject("DoubleExposureController"));
    ASSERT_NE(doubleExposure, nullptr);
    openPhoto(generatedPhoto(folder / "first", "tiff"));
    // The selector that holds this dialog shows while the filter is the active one.
    auto* corrections = qobject_cast<VelCorrectionController*>(contextObject("FilterParametersControl"));
    ASSERT_NE(corrections, nullptr);
    const auto filters = corrections->getFiltersDBController();
    // The filter list may still be filling. Once this wait succeeds the optional holds a value,
    // which the dereference below depends on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return filters->findBasicInfo(QStringLiteral("DoubleExposure")).has_value(); }));
    const auto stack = corrections->getDynamicFilterList();
    stack->filterClicked(*filters->findBasicInfo(QStringLiteral("DoubleExposure")));
    ASSERT_EQ(stack->activeFilterEngineKey(), QStringLiteral("DoubleExposure"));
    QObject* exposureDialog = dialog("doubleExposureDialog");
    call(exposureDialog, "openImage");
    EXPECT_EQ(exposureDialog->property("fileMode").toInt(), 0); // one existing file
    // Format and size differ from the first photograph, so its file name does too, and the last
    // check can tell the two apart.
    const fs::path second = generatedPhoto(folder / "second", "jpeg", "320x200");
    accept(exposureDialog, second);
    EXPECT_EQ(doubleExposure->property("secondExposureUrl").toUrl(), urlOf(second));
    // The URL is set as soon as the dialog is accepted, while the selected state may follow later,
    // so only the latter is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return doubleExposure->property("isSecondExposureSelected").toBool(); }, 20000));
    EXPECT_EQ(stored("lastLoadDialogPath"), urlOf(second.parent_path()).toString());
    EXPECT_EQ(images->currentFilePath().fileName(), QStringLiteral("sample-240x160-8bit.tif"));
}

} // namespace
} // namespace widgets_test
