// The files navigator: the cursor at both ends of the list, and a new list
// announced row by row.
#include "image/FilesNavigatorModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace editors_test {
namespace {

using ui::image::FilesNavigatorModel;

// fromLocalFile only forms a URL, so the tests need no such file on disk, and equal names give
// equal URLs to compare.
QUrl file(const char* name)
{
    return QUrl::fromLocalFile(QStringLiteral("/photos/") + QLatin1String(name));
}

class FilesNavigator : public ::testing::Test {
protected:
    FilesNavigatorModel model;
    // Declared after model because it is built on its address. In Fatal mode a breach of the item
    // model contract ends the run at once.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(FilesNavigator, AnEmptyListHasNoFile)
{
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.currentFile(), QUrl());
    // The index is 0 here too, so an index of 0 alone does not tell that there is a file.
    EXPECT_EQ(model.currentIndex(), 0);
    EXPECT_EQ(model.nextFile(), QUrl());
    EXPECT_EQ(model.prevFile(), QUrl());
    EXPECT_EQ(model.roleNames(), (QHash<int, QByteArray>{{FilesNavigatorModel::FilePathRole, "filepath"}}));
}

TEST_F(FilesNavigator, TheCursorStopsAtBothEnds)
{
    model.setFiles({file("a.jpg")});
    EXPECT_EQ(model.nextFile(), file("a.jpg"));
    EXPECT_EQ(model.prevFile(), file("a.jpg"));
    EXPECT_EQ(model.currentIndex(), 0);

    model.setFiles({file("a.jpg"), file("b.jpg"), file("c.jpg")});
    EXPECT_EQ(model.nextFile(), file("b.jpg"));
    EXPECT_EQ(model.nextFile(), file("c.jpg"));
    // Already on the last of three files: the call returns c.jpg again and the index stays 2.
    EXPECT_EQ(model.nextFile(), file("c.jpg"));
    EXPECT_EQ(model.currentIndex(), 2);
    EXPECT_EQ(model.prevFile(), file("b.jpg"));
    EXPECT_EQ(model.prevFile(), file("a.jpg"));
    EXPECT_EQ(model.prevFile(), file("a.jpg"));
    EXPECT_EQ(model.currentFile(), file("a.jpg"));
}

TEST_F(FilesNavigator, ANewListAnnouncesOnlyWhatChanged)
{
    model.setFiles({file("a.jpg"), file("b.jpg"), file("c.jpg")});
    model.nextFile();
    model.nextFile();
    // The spies start after the first list is set, so they count what the later lists announce.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Rows 0 and 1 stay the same, row 2 turns from c.jpg into x.tif and row 3 is new: one
    // dataChanged at 2, one insertion from 3 to 3.
    model.setFiles({file("a.jpg"), file("b.jpg"), file("x.tif"), file("y.tif")});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().at(0).toModelIndex().row(), 2);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.front().at(1).toInt(), 3);
    EXPECT_EQ(inserted.front().at(2).toInt(), 3);
    // The cursor stood at 2 before; the new list puts it back to the start.
    EXPECT_EQ(model.currentIndex(), 0);
    EXPECT_EQ(model.index(3, 0).data(FilesNavigatorModel::FilePathRole).toUrl(), file("y.tif"));
    EXPECT_FALSE(model.index(3, 0).data(FilesNavigatorModel::FilePathRole + 1).isValid());
    EXPECT_FALSE(model.index(4, 0).data(FilesNavigatorModel::FilePathRole).isValid());

    model.setFiles({file("a.jpg")});
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.front().at(1).toInt(), 1);
    // Arguments 1 and 2 are the first and last row: of four rows, 1 to 3 go.
    EXPECT_EQ(removed.front().at(2).toInt(), 3);
    model.setFiles({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.currentFile(), QUrl());
}

} // namespace
} // namespace editors_test
