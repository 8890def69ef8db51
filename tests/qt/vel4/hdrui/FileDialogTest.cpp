/*
 * Drives the list of files to merge through selection, conversion to TIFF copies and the states
 * that follow. The controller hands out the selected files still to be converted, takes the host's
 * results back and marks rows as converted or failed in its model. A failed row is deselected and
 * locked, and the merge and select-all states are recomputed from the rows that remain. Model rows
 * are read by role number, and signal spies check that changes are announced.
 */
#include "hdrMerge/FileDialogController.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ui::FileDialogController;
using ui::FileDialogModel;
using vel::photoshop::TIFFConvertedImage;

// These offsets repeat the model's roles by number, so a change in the order of its roles must be
// carried over here.
constexpr int kSelectedRole = Qt::UserRole + 3;
constexpr int kFailedRole = Qt::UserRole + 5;
constexpr int kFailureTextRole = Qt::UserRole + 6;

TEST(FileDialogModel, NamesAndRepeatedPaths)
{
    // The name is what follows the last slash or backslash, on whichever system the test runs, and
    // a document prefix ending in "::" is dropped with the folders.
    const struct {
        const char* path;
        const char* name;
    } names[] = {{"/home/u/IMG_1.tif", "IMG_1.tif"},
                 {"C:\\Users\\u\\IMG_2.psd", "IMG_2.psd"},
                 {"Untitled-1::/tmp/doc/IMG_3.psd", "IMG_3.psd"},
                 {"plain.tif", "plain.tif"}};
    for (const auto& n : names)
        EXPECT_EQ(ui::FileInfo(QString::fromUtf8(n.path), true, true).name, QString::fromUtf8(n.name));

    FileDialogModel model;
    // The tester checks the model's row and index signals during each insertion and aborts the
    // test on a violation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.insertFiles(0, {"/a.tif", "/b.tif"}, true, false);
    // A listed path is selected instead of added again; two equal new paths both go in.
    model.insertFiles(2, {"/a.tif", "/c.tif", "/c.tif"}, false, true);
    // Two rows from the first call plus the two equal new paths; the listed "/a.tif" adds none.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.selectedFiles(), QStringList({"/a.tif", "/c.tif", "/c.tif"}));
    // This role gives the third argument of insertFiles. Row 0 keeps the true it was first
    // inserted with, although the second call named it again with false.
    EXPECT_TRUE(model.index(0).data(Qt::UserRole + 4).toBool());
    EXPECT_FALSE(model.index(2).data(Qt::UserRole + 4).toBool());
    EXPECT_EQ(model.indexOfFile("/b.tif"), 1);
    // Paths are compared with regard to case, and a row past the end, as below, gives an empty
    // entry instead of failing.
    EXPECT_EQ(model.indexOfFile("/B.tif"), -1);
    EXPECT_TRUE(model.fileAt(9).path.isEmpty());
    EXPECT_FALSE(model.index(0).data(Qt::UserRole + 7).isValid());
}

// Real files for the host's copies: only a readable file is opened.
struct Copies {
    Copies()
    {
        for (const char* name : {"a.tif", "c.tif"}) {
            // Empty files are enough, since the controller asks only for a readable file. Any
            // other name passed to path() stands for a copy that was not written.
            QFile file(dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    QUrl url(const char* name) const { return QUrl::fromLocalFile(dir.filePath(name)); }
    QTemporaryDir dir;
};

TEST(FileDialogController, AFailedConversionLocksItsFileAndASecondMergeSendsTheRest)
{
    const Copies copies;
    FileDialogController controller({"/docs/a.psd", "/docs/b.psd", "/docs/c.psd"});
    FileDialogModel& model = *controller.model();
    QSignalSpy merge(&controller, &FileDialogController::mergeAvailableChanged);
    QSignalSpy all(&controller, &FileDialogController::allSelectedStateChanged);
    EXPECT_TRUE(controller.allSelectedState());
    EXPECT_TRUE(controller.allSelectedFilesAreConverted());

    EXPECT_EQ(controller.getSelectedAndNotConvertedFiles(), QStringList({"/docs/a.psd", "/docs/b.psd", "/docs/c.psd"}));
    // One batch with three outcomes: a is converted, b fails with a code that has its own text,
    // and a path not in the list is ignored. The file c has no answer yet and stays selected for
    // the second round.
    EXPECT_FALSE(controller.updateFileListWithAConversionResults(
        {{0, "/docs/a.psd", copies.path("a.tif")}, {3, "/docs/b.psd", ""}, {0, "/elsewhere.psd", copies.path("x.tif")}}));
    EXPECT_FALSE(model.index(1).data(kSelectedRole).toBool());
    EXPECT_TRUE(model.index(1).data(kFailedRole).toBool());
    EXPECT_EQ(model.index(1).data(kFailureTextRole).toString(), QStringLiteral("Distinct size"));
    EXPECT_FALSE(controller.allSelectedState());
    EXPECT_EQ(all.size(), 1);
    EXPECT_GE(merge.size(), 1);

    // Locked: neither one row nor "Select All" selects it again.
    controller.setSelectedState(1, true);
    controller.setAllSelectedState(true);
    EXPECT_FALSE(model.index(1).data(kSelectedRole).toBool());
    // The locked row stays unselected, so the select-all state cannot become true again while it
    // is in the list.
    EXPECT_FALSE(controller.allSelectedState());

    EXPECT_EQ(controller.getSelectedAndNotConvertedFiles(), QStringList({"/docs/c.psd"}));
    EXPECT_TRUE(controller.updateFileListWithAConversionResults({{0, "/docs/c.psd", copies.path("c.tif")}}));
    // The copy from the first round is kept beside the one from the second, in list order, and the
    // failed b is left out.
    EXPECT_EQ(controller.getAllSelectedAndConvertedFilesPaths(), QList<QUrl>({copies.url("a.tif"), copies.url("c.tif")}));
    EXPECT_TRUE(controller.allSelectedFilesAreConverted());
}

// The host names the copies; one that is no readable file, or no answer at
// all, gives an error row and nothing to open.
TEST(FileDialogController, ACopyThatIsNoReadableFileOrNoAnswerIsAnErrorRow)
{
    const Copies copies;
    // A folder with an image's name exists on the disk, so a mere check for existence would let it
    // through.
    ASSERT_TRUE(QDir(copies.dir.path()).mkdir("folder.tif"));
    struct Case {
        const char* what;
        // The three cases with a result report code 0, so their error comes from checking the copy
        // and not from the host's code.
        std::vector<TIFFConvertedImage> results;
        const char* text;
    } cases[] = {
        {"missing copy", {{0, "/docs/a.psd", copies.path("gone.tif")}}, "Opening image failed"},
        {"folder", {{0, "/docs/a.psd", copies.path("folder.tif")}}, "Opening image failed"},
        {"empty path", {{0, "/docs/a.psd", ""}}, "Opening image failed"},
        {"no answer", {}, "Saving working copy failed"},
    };
    for (const Case& c : cases) {
        // A new controller for each case, because a failed row stays locked.
        FileDialogController controller({"/docs/a.psd"});
        EXPECT_FALSE(controller.updateFileListWithAConversionResults(c.results)) << c.what;
        const QModelIndex row = controller.model()->index(0);
        EXPECT_TRUE(row.data(kFailedRole).toBool()) << c.what;
        EXPECT_FALSE(row.data(kSelectedRole).toBool()) << c.what;
        EXPECT_EQ(row.data(kFailureTextRole).toString(), QString::fromLatin1(c.text)) << c.what;
        EXPECT_TRUE(controller.getAllSelectedAndConvertedFilesPaths().isEmpty()) << c.what;
        EXPECT_FALSE(controller.mergeAvailable()) << c.what;
    }
}

TEST(FileDialogController, MergeAndSelectAllFollowEveryChangeOfTheSelection)
{
    FileDialogController controller({"/docs/a.psd"});
    QSignalSpy merge(&controller, &FileDialogController::mergeAvailableChanged);
    QSignalSpy all(&controller, &FileDialogController::allSelectedStateChanged);

    // Every file failed: "Merge" turns off and the window hears of it.
    controller.updateFileListWithAConversionResults({{6, "/docs/a.psd", ""}});
    // The only file has failed and lost its selection, so nothing is left to merge; each state is
    // announced once.
    EXPECT_FALSE(controller.mergeAvailable());
    EXPECT_EQ(merge.size(), 1);
    EXPECT_FALSE(controller.allSelectedState());
    EXPECT_EQ(all.size(), 1);

    controller.addFiles({QUrl::fromLocalFile("/more/d.tif")});
    // An added file arrives selected, which is enough to make the merge available beside the
    // failed row.
    EXPECT_TRUE(controller.mergeAvailable());
    EXPECT_EQ(merge.size(), 2);
    EXPECT_EQ(controller.filesCount(), 2);

    // Row 1 is the added file. Row 0 is locked, so deselecting row 1 leaves no selection, and
    // selecting all brings back row 1 alone.
    controller.setSelectedState(1, false);
    EXPECT_FALSE(controller.mergeAvailable());
    controller.setAllSelectedState(true);
    EXPECT_TRUE(controller.mergeAvailable());
    // Nothing to change: no signal.
    const auto before = merge.size();
    controller.setAllSelectedState(true);
    EXPECT_EQ(merge.size(), before);
}

TEST(FileDialogController, AListWithoutFilesCountsAsAllSelected)
{
    FileDialogController controller(QStringList{});
    // With no rows there is none unselected, so the state is true, while a merge still needs at
    // least one selected file.
    EXPECT_TRUE(controller.allSelectedState());
    EXPECT_FALSE(controller.mergeAvailable());
    controller.addFiles({QUrl::fromLocalFile("/x.tif")});
    EXPECT_TRUE(controller.allSelectedState());
}

} // namespace
