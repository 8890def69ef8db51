// Stepping through the files opened together: the index follows every step
// at once, the file to load is announced once the steps have paused for
// 600 ms, and a new series drops a step of the old one still waiting.
#include "ImageViewFixture.h"
#include "image/FilesNavigator.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace imageview_test {
namespace {

using ui::image::FilesNavigator;


// Long enough for a pending announcement to have been made.
constexpr int kSettleMs = FilesNavigator::kAnnouncementDelayMs + 300;

class FilesNavigatorTest : public testing::Test {
protected:
    FilesNavigator navigator;
    QSignalSpy count{&navigator, &FilesNavigator::filesCountChanged};
    QSignalSpy index{&navigator, &FilesNavigator::currentIndexChanged};
    QSignalSpy announced{&navigator, &FilesNavigator::currentFileChanged};
    QSignalSpy synchronized{&navigator, &FilesNavigator::areIndexAndFileSynchronizedChanged};
};

TEST_F(FilesNavigatorTest, ANewSeriesIsAnnouncedAtOnce)
{
    EXPECT_EQ(navigator.filesCount(), 0);
    EXPECT_TRUE(navigator.currentFile().isEmpty());
    navigator.setFiles(series(3));
    EXPECT_EQ(navigator.filesCount(), 3);
    EXPECT_EQ(navigator.currentIndex(), 0);
    EXPECT_EQ(navigator.currentFile(), series(3)[0]);
    EXPECT_EQ(navigator.files(), series(3));
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(announced.count(), 1);

    // The same single file again: no new count, but announced again.
    navigator.setFiles(series(1));
    navigator.setFiles(series(1));
    EXPECT_EQ(count.count(), 2);
    EXPECT_EQ(announced.count(), 3);
    // An empty series announces nothing.
    navigator.setFiles({});
    EXPECT_EQ(announced.count(), 3);
    EXPECT_TRUE(navigator.currentFile().isEmpty());
}

TEST_F(FilesNavigatorTest, QuickStepsAnnounceTheLastFileOnce)
{
    navigator.setFiles(series(5));
    announced.clear();
    index.clear();
    navigator.nextFile();
    navigator.nextFile();
    navigator.nextFile();
    EXPECT_EQ(index.count(), 3);
    EXPECT_EQ(navigator.currentIndex(), 3);
    EXPECT_FALSE(navigator.areIndexAndFileSynchronized());
    EXPECT_EQ(announced.count(), 0);

    ASSERT_TRUE(QTest::qWaitFor([this] { return announced.count() == 1; }, 5000));
    EXPECT_EQ(navigator.currentFile(), series(5)[3]);
    EXPECT_TRUE(navigator.areIndexAndFileSynchronized());
    QTest::qWait(kSettleMs);
    EXPECT_EQ(announced.count(), 1);
}

TEST_F(FilesNavigatorTest, NoStepBeyondTheEnds)
{
    navigator.setFiles(series(2));
    announced.clear();
    navigator.prevFile();
    navigator.nextFile();
    ASSERT_TRUE(QTest::qWaitFor([this] { return announced.count() == 1; }, 5000));
    synchronized.clear();
    navigator.nextFile();
    EXPECT_EQ(navigator.currentIndex(), 1);
    QTest::qWait(kSettleMs);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(synchronized.count(), 0);
}

TEST_F(FilesNavigatorTest, ANewSeriesDropsAWaitingStep)
{
    navigator.setFiles(series(3));
    navigator.nextFile();
    ASSERT_FALSE(navigator.areIndexAndFileSynchronized());
    announced.clear();
    navigator.setFiles(series(4));
    EXPECT_TRUE(navigator.areIndexAndFileSynchronized());
    EXPECT_EQ(announced.count(), 1);
    // The first file of the new series is loaded once, not again when the old step's time is up.
    QTest::qWait(kSettleMs);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(navigator.currentFile(), series(4)[0]);
}

} // namespace
} // namespace imageview_test
