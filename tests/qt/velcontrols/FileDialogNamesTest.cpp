// The names a person gives in the suite's save dialogs: where a typed name
// points, and the suffix a name takes from the type chosen. The dialogs
// themselves are driven in the applications' windows (tests/qt/keepingwork).
#include <velControls/QuickDialogs.h>

#include <QDir>
#include <gtest/gtest.h>

namespace velcontrols_test {
namespace {

using ui::velControls::FileDialogChoice;

struct Named {
    const char* typed;
    const char* selected;
    QString expected; // a local path; a trailing "/" names a folder
};

TEST(FileDialogNames, TypedNamesAreRelativeToTheFolderOrWholeAndOtherwiseTheSelectionCounts)
{
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/photos/trip"));
    const Named cases[] = {
        {"x.jpg", "", QStringLiteral("/photos/trip/x.jpg")},
        {"x.jpg", "file:///photos/trip/photo.jpg", QStringLiteral("/photos/trip/x.jpg")},
        {"sub/../y.tif", "", QStringLiteral("/photos/trip/y.tif")},
        {"/elsewhere/z.tif", "", QStringLiteral("/elsewhere/z.tif")},
        {"~/h.jpg", "", QDir::homePath() + QStringLiteral("/h.jpg")},
        {"~", "", QDir::homePath()},
        {"sub/", "", QStringLiteral("/photos/trip/sub/")},
        {"a b%20c.jpg", "", QStringLiteral("/photos/trip/a b%20c.jpg")},
        // Nothing typed: the file picked or offered, as Qt hands it back
        // with its scheme, or as a bare path.
        {"", "file:///photos/trip/photo.jpg", QStringLiteral("/photos/trip/photo.jpg")},
        {"", "/photos/trip/photo.jpg", QStringLiteral("/photos/trip/photo.jpg")},
    };
    for (const Named& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " | " + c.selected);
        const QUrl file = FileDialogChoice::resolve(QString::fromUtf8(c.typed), folder,
                                                    QUrl(QString::fromUtf8(c.selected)));
        EXPECT_TRUE(file.isLocalFile()) << file.toString().toStdString();
        EXPECT_EQ(file.toLocalFile(), c.expected);
    }
}

TEST(FileDialogNames, SuffixesOfAFilterAreItsPatternsInLowerCaseOnce)
{
    EXPECT_EQ(FileDialogChoice::suffixesOf(QStringLiteral("JPEG files (*.jpg *.jpeg *.JPG *.JPEG)")),
              (QStringList{"jpg", "jpeg"}));
    EXPECT_EQ(FileDialogChoice::suffixesOf(QStringLiteral("Profile files (*.quell)")), QStringList{"quell"});
    EXPECT_EQ(FileDialogChoice::suffixesOf(QStringLiteral("All files (*)")), QStringList());
}

struct Renamed {
    const char* name;
    const char* chosen; // "jpg" or "tif"
    const char* followingType;
    const char* withOfferedSuffix;
};

TEST(FileDialogNames, TheChosenTypeGivesTheSuffixAndAGivenOneOfTheOfferedIsKept)
{
    const QStringList offered{"jpg", "jpeg", "tif", "tiff"};
    const QStringList jpeg{"jpg", "jpeg"};
    const QStringList tiff{"tif", "tiff"};
    const Renamed cases[] = {
        {"c3.jpg", "tif", "c3.tif", "c3.jpg"},
        {"c3.JPG", "tif", "c3.tif", "c3.JPG"},
        {"c3.tif", "jpg", "c3.jpg", "c3.tif"},
        {"c3.tiff", "tif", "c3.tiff", "c3.tiff"},
        {"c3", "tif", "c3.tif", "c3.tif"},
        {"c3.png", "jpg", "c3.png.jpg", "c3.png.jpg"},
        {"my.trip/c3", "jpg", "my.trip/c3.jpg", "my.trip/c3.jpg"},
        {"my.trip/c3.jpg", "tif", "my.trip/c3.tif", "my.trip/c3.jpg"},
        {"", "jpg", "", ""},
    };
    for (const Renamed& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " as " + c.chosen);
        const QStringList& chosen = QLatin1String(c.chosen) == QLatin1String("tif") ? tiff : jpeg;
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(FileDialogChoice::followingType(name, offered, chosen), QString::fromUtf8(c.followingType));
        EXPECT_EQ(FileDialogChoice::withOfferedSuffix(name, offered, chosen), QString::fromUtf8(c.withOfferedSuffix));
    }
}

} // namespace
} // namespace velcontrols_test
