/*
 * Tests the helpers for file names, listings and text conversion, the signal connection tied to an
 * object's life, and the factory offered to QML. Each file test works in a numbered folder of its
 * own below the program's shared root, so files made by one cannot change what another finds.
 */
#include "TestEnvironment.h"

#include <common/Factory.h>
#include <common/Utils.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <boost/signals2/signal.hpp>
#include <functional>
#include <gtest/gtest.h>

namespace {

class UtilsTest : public testing::Test {
protected:
    UtilsTest() : folder(appconfig_test::root().path() / ("utils-" + std::to_string(++counter)))
    {
        std::filesystem::create_directories(folder);
        dir = QDir(QString::fromStdString(folder.string()));
    }

    // Static because googletest builds a new fixture for each test: a plain member would name the
    // folder utils-1 every time.
    static inline int counter = 0;
    std::filesystem::path folder;
    QDir dir;
};

TEST_F(UtilsTest, UniqueFileInfoNeverNamesAnExistingFile)
{
    const QFileInfo absent(dir.filePath("a.tif"));
    EXPECT_EQ(ui::common::uniqueFileInfo(absent), absent);

    ui::common::createEmptyFiles(dir, {"b.tif", "b_1.tif"});
    // Both b.tif and b_1.tif are taken, so the first free number is 2.
    EXPECT_EQ(ui::common::uniqueFileInfo(QFileInfo(dir.filePath("b.tif"))).filePath(), dir.filePath("b_2.tif"));

    // Takes c.tif and c_1.tif to c_999.tif, 1000 names in all. The search gives up there and
    // reports it with an empty path, which callers have to check for.
    QStringList taken{"c.tif"};
    for (int i = 1; i <= 999; ++i)
        taken << QStringLiteral("c_%1.tif").arg(i);
    ui::common::createEmptyFiles(dir, taken);
    EXPECT_TRUE(ui::common::uniqueFileInfo(QFileInfo(dir.filePath("c.tif"))).filePath().isEmpty());
}

TEST_F(UtilsTest, FilesWithExtension)
{
    ui::common::createEmptyFiles(dir, {"x.xml", "y.xml", "z.txt"});
    // A folder whose name ends in the extension must not be listed as a file.
    dir.mkdir("sub.xml");
    auto files = ui::common::listFilesWithExtension(dir.path().toStdWString(), L".xml");
    // Sorted so that the comparison does not depend on the order of the listing.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::wstring>{dir.filePath("x.xml").toStdWString(),
                                                dir.filePath("y.xml").toStdWString()}));
    EXPECT_EQ(ui::common::filePathToStdString(QFileInfo(QString::fromUtf8("/a/\xc3\xa4.tif"))), "/a/\xc3\xa4.tif");
    EXPECT_EQ(ui::common::toStdWString(QString::fromUtf8("\xc3\xa4")), L"\u00e4");
}

TEST(DisconnectOnDestroyed, EndsTheConnectionWithTheObject)
{
    boost::signals2::signal<void()> signal;
    int calls = 0;
    auto object = std::make_unique<QObject>();
    ui::common::disconnectOnDestroyed(object.get(), signal.connect([&] { ++calls; }));
    signal();
    object.reset();
    signal();
    // Only the emission before the reset counts; a connection that outlived the object would make
    // it 2.
    EXPECT_EQ(calls, 1);
}

TEST(Factory, CreatesThroughItsFunction)
{
    QQmlEngine engine;
    ui::common::registerFactory(engine, "ColorPickerFactory", [] { return new QObject; });
    auto* factory = qobject_cast<ui::common::Factory*>(
        engine.rootContext()->contextProperty("ColorPickerFactory").value<QObject*>());
    ASSERT_NE(factory, nullptr);
    // The created object has no parent, so the caller owns it and must delete it.
    std::unique_ptr<QObject> created(factory->create());
    EXPECT_NE(created, nullptr);

    // An empty function is accepted at construction and shows only when create is called, as an
    // exception and not as a null object.
    ui::common::Factory empty{std::function<QObject*()>()};
    EXPECT_THROW(empty.create(), std::bad_function_call);
}

} // namespace
