// The resources that a program linked like hdrlumo carries: every file that
// the configurations, readers and views name by path, readable in the form
// its reader expects.
#include <startup/TranslationsBundle.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// How far readable() goes with a file. Any only asks that it opens; the other values also run the
// parser or loader of that kind, so that a present but broken file fails.
enum class Content { Any, JsonObject, JsonArray, Image, Font };

struct NamedFiles {
    const char* group;
    QStringList paths; // below ":/"
    Content content;
};

// GoogleTest finds this overload by its name and the argument's namespace when it prints a
// parameter. Without it the listing would show the struct's raw bytes instead of the group.
void PrintTo(const NamedFiles& param, std::ostream* out)
{
    *out << param.group;
}

// Joins the three parts around each name in list order: "app/res/history/", {"quell"} and
// "/HistoryCategories.json" give "app/res/history/quell/HistoryCategories.json". The parts are
// joined as they stand, so a folder prefix must bring its own closing slash. An empty list gives
// an empty list.
QStringList prefixed(const QString& prefix, const QStringList& names, const QString& suffix = {})
{
    QStringList paths;
    for (const QString& name : names)
        paths.append(prefix + name + suffix);
    return paths;
}

QStringList offlinePages()
{
    // Five languages with seven files each and four font weights with two formats each make 43
    // paths.
    QStringList paths;
    for (const QString language : {"de", "en", "fr", "ja", "zh"}) {
        // The page and its folder share this stem: "de" gives "de.html" and the files under
        // "de_files/".
        const QString page = QStringLiteral("res/offline_webpages/iav_vel/") + language;
        paths.append(page + ".html");
        paths.append(prefixed(page + "_files/", {"app.min.js", "jquery.min.js", "style.min.css", "styles.min.css",
                                                 "product-logo.svg", "welcome.svg"}));
    }
    for (const QString weight : {"Regular", "Medium", "SemiBold", "Bold"}) {
        paths.append("res/offline_webpages/iav_vel/fonts/Montserrat-" + weight + ".woff");
        paths.append("res/offline_webpages/iav_vel/fonts/Montserrat-" + weight + ".woff2");
    }
    return paths;
}

// The 43 drawings of the basic controls.
QStringList basicControlsImages()
{
    // The sum behind the 43: 3 styles by 6 states are 18 handles, 5 families by 3 states are 15
    // buttons, then come 1 disabled button, 3 tool buttons and 6 icons. A drawing added here
    // changes that number.
    const QString images = QStringLiteral("velControls/res/images/");
    QStringList paths;
    for (const QString style : {"stansart", "black", "white"})
        paths.append(prefixed(images + "slider-handle/" + style + "/",
                              {"initial", "hover", "focus", "clicked", "disabled", "diverges"}, ".svg"));
    for (const QString family : {"main", "secondary", "tools", "outline", "grey"})
        paths.append(prefixed(images + "buttons/background-button-" + family + "-", {"default", "hover", "on-click"},
                              ".svg"));
    // Only the "main" family is listed with a disabled state, so it stands outside the loop over
    // the families.
    paths.append(images + "buttons/background-button-main-disabled.svg");
    paths.append(prefixed(images + "buttons/background-kestrel-tool-button-", {"default", "hover", "on-click"}, ".svg"));
    // The last name brings a folder of its own, so its file lies in "logo/" below the images while
    // the other five lie directly in them.
    paths.append(prefixed(images, {"icon-check-checked", "icon-check-unchecked", "icon-navbar-close-win",
                                   "icon-navbar-close-mac", "icon-navbar-disabled-mac",
                                   "logo/icon-logo-side-panel-vel-zuradezudi"},
                          ".svg"));
    return paths;
}

// Opens the file first, so that a missing path gives false for each kind of content, and then
// applies the check of that kind. The result doesn't tell a missing file from a malformed one;
// callers that need the difference test for existence as well.
bool readable(const QString& path, Content content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    switch (content) {
    case Content::Any:
        return true;
    case Content::JsonObject:
        // Text that doesn't parse gives a null document, which is neither object nor array. One
        // call therefore rejects both broken JSON and JSON with the wrong kind of root.
        return QJsonDocument::fromJson(file.readAll()).isObject();
    case Content::JsonArray:
        return QJsonDocument::fromJson(file.readAll()).isArray();
    case Content::Image:
        // The image is decoded in full, not just recognised by its header; a failed read gives a
        // null image. The reader opens the path by itself, and SVG files need Qt's SVG image
        // plugin to be present.
        return !QImageReader(path).read().isNull();
    case Content::Font: {
        // Needs a running QGuiApplication. A file that is no font gives -1, and the test of the id
        // then keeps the families from being asked for.
        const int id = QFontDatabase::addApplicationFont(path);
        const bool loaded = id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty();
        // Comes after the families are read, since the id is no longer valid afterwards. Removing
        // the font keeps this check from changing the fonts that later tests see.
        QFontDatabase::removeApplicationFont(id);
        return loaded;
    }
    }
    // Every case above returns, so control gets here only with a value outside the enumeration.
    return false;
}

class NamedResourceTest : public testing::TestWithParam<NamedFiles> {};

TEST_P(NamedResourceTest, EveryFileIsThereAndReadable)
{
    // Comes before the first lookup. Each group is a test of its own and may run alone, so each
    // makes the call itself.
    ui::startup::registerTranslationsBundle();
    for (const QString& path : GetParam().paths) {
        // The lists leave out ":/", which marks a path of Qt's resource system; without it Qt
        // would look on the disk, relative to the working folder.
        const QString file = ":/" + path;
        // Existence is checked apart from readability: a missing file fails both lines, a broken
        // one only the second. As neither line ends the test, one run names all the bad paths of a
        // group.
        EXPECT_TRUE(QFileInfo(file).isFile()) << path.toStdString();
        EXPECT_TRUE(readable(file, GetParam().content)) << path.toStdString();
    }
}

// The group becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores. One Content applies to the whole group, so files that need different checks go
// into different groups. The drawings of "HslTemplates" are only opened, not decoded as images
// like those of the other drawing groups.
INSTANTIATE_TEST_SUITE_P(
    Bundles, NamedResourceTest,
    testing::Values(
        NamedFiles{"CorrectionModels",
                   prefixed("app/res/correctionModels/",
                            {"HDRLumoGlobal", "ZRTOSGlobal", "QuellGlobal", "ColorLumoGlobal", "ZRTRPSGlobal",
                             "DuvuroLumoGlobal", "ZozuraLumoGlobal", "TamberGlobal", "LACParametes"},
                            ".json"),
                   Content::JsonObject},
        NamedFiles{"HistoryCategories",
                   prefixed("app/res/history/",
                            {"hdrLumo", "colorLumo", "duvuroLumo", "zozuraLumo", "quell", "razodivaz"},
                            "/HistoryCategories.json"),
                   Content::JsonArray},
        NamedFiles{"LuminanceZones", {"app/res/luminance/LuminanceParams.json"}, Content::JsonArray},
        NamedFiles{"HdrMerge", {"multi_app/res/configs/HDRMergeGlobal.json"}, Content::JsonObject},
        NamedFiles{"Font", {"app/res/fonts/Segoe UI.ttf"}, Content::Font},
        NamedFiles{"Catalogues",
                   prefixed("localizations/VelZuradezudi_",
                            {"419", "br", "cn", "de", "es", "fr", "gb", "it", "jp", "kr", "nl", "pl", "ru", "th",
                             "tr", "tw", "us"},
                            ".qm"),
                   Content::Any},
        NamedFiles{"OfflinePages", offlinePages(), Content::Any},
        // One logo per short name of the switch list, and the one a configuration names besides.
        NamedFiles{"Logos",
                   prefixed("app/res/images/logo/",
                            {"Color Lumo", "Duvuro Lumo", "Zozura Lumo", "Tamber", "Quell", "Voruduzorari",
                             "Zaduzuvov Iravur", "HDR Lumo", "Razodivaz"},
                            ".svg"),
                   Content::Image},
        NamedFiles{"SplashBackgrounds",
                   prefixed("app/res/images/splash/splashscreen-background-",
                            {"hdr-lumo", "silver-lumo", "analog-lumo", "tamber", "razodivaz", "quell", "color-lumo"},
                            ".svg"),
                   Content::Image},
        NamedFiles{"Cursors", {"app/res/images/cursor-rotate.svg", "app/res/images/cursor-blur-point.svg"},
                   Content::Image},
        NamedFiles{"HslTemplates",
                   prefixed("app/res/images/slider-bar-slider-hsl-", {"hue", "saturation", "luminance"}, "-base.svg"),
                   Content::Any},
        NamedFiles{"BasicControls", basicControlsImages(), Content::Image},
        NamedFiles{"HdrViews",
                   prefixed("multi_app/res/images/",
                            {"chevron-left", "chevron-right", "icon-caution", "Icon-Ghost", "Image",
                             "thumbnail-warning-icon", "icon-toolbar-preview-disabled", "icon-toolbar-preview-enabled",
                             "icon-toolbar-preview-hover"},
                            ".svg"),
                   Content::Image}),
    [](const auto& info) { return std::string(info.param.group); });

// The placeholder lists name the images of the views; each must have reached
// its module, authored or drawn, at the path it lists.
struct ManifestCase {
    // Serves as the end of the test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    QString manifest; // below the resource folder of the sources
    QString root;     // the module's resource root
};

void PrintTo(const ManifestCase& param, std::ostream* out)
{
    *out << param.name;
}

class PlaceholderManifestTest : public testing::TestWithParam<ManifestCase> {};

TEST_P(PlaceholderManifestTest, EveryListedImageIsInItsModuleAndLoads)
{
    // VZ_RES_DIR has to be a string literal, as it is joined to the "/" at compile time. The list
    // is read from the source tree, while the images it names are looked up in the resources.
    QFile manifest(QStringLiteral(VZ_RES_DIR "/") + GetParam().manifest);
    // Ends the test on failure, since without the list there is nothing to check.
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
    int listed = 0;
    for (const QString& raw : QString::fromUtf8(manifest.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        // Blank lines, comments and bracketed headings name no image. The line is trimmed before
        // this, so an indented "#" counts as a comment too.
        if (line.isEmpty() || line.startsWith('#') || line.startsWith('['))
            continue;
        ++listed;
        // The root ends in a slash, so a line "a/b.svg" is looked up as ":/app/a/b.svg". A failure
        // names the line and the loop goes on to the next.
        EXPECT_TRUE(readable(GetParam().root + line, Content::Image)) << line.toStdString();
    }
    // Without this an empty list, or one of comments alone, would pass with nothing checked.
    EXPECT_GT(listed, 0);
}

INSTANTIATE_TEST_SUITE_P(Modules, PlaceholderManifestTest,
                         testing::Values(ManifestCase{"App", "qml/app/placeholder-images.txt", ":/app/"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every resource path written out in the sources, other than views, names a
// file of the bundles.
TEST(SourceLiteralsTest, EveryNamedResourceOutsideTheViewsExists)
{
    // Captures the path without scheme and leading ":/", so "qrc:/app/res/a.svg" gives
    // "app/res/a.svg". Leaving out "%", "<" and ">" skips templates such as "name_%1.qm", which
    // become paths only at run time. The "re" delimiter is needed because the pattern itself
    // contains a parenthesis followed by a quote, which would end a plain raw string.
    static const QRegularExpression literal(QStringLiteral(R"re("(?:qrc)?:/((?:app|multi_app|velControls|commonQml|res|localizations)/[^"%<>]+\.(?:svg|png|jpg|json|ttf|qm|html))")re"));
    int checked = 0;
    // The folders are siblings of the resource folder, hence the step up with "..".
    for (const QString folder : {"src", "res/db", "res/qml"}) {
        QDirIterator files(QStringLiteral(VZ_RES_DIR "/../") + folder, {"*.cpp", "*.h", "*.qml", "*.js", "*.json"},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // Walks through all matches of the file, so a path written twice is checked and
            // counted twice.
            for (auto match = literal.globalMatch(text); match.hasNext();) {
                const QString path = match.next().captured(1);
                ++checked;
                // An application's own module names its own files, which
                // this test's bundle holds for one application only.
                static const QRegularExpression ownModule(QStringLiteral("/res/qml/multi_app/([^/]+)/"));
                // Matches only for a scanned file below "res/qml/multi_app/" and one further
                // folder. Such a file's paths that don't start with "multi_app/" still go to the
                // check of the bundle below.
                const auto own = ownModule.match(file.fileName());
                if (own.hasMatch() && path.startsWith(QStringLiteral("multi_app/"))) {
                    // Keeps the scanned file's name up to the slash after the application's folder
                    // and puts the rest of the path behind it. In
                    // "/s/res/qml/multi_app/x/main.qml", the path "multi_app/res/a.svg" leads to
                    // "/s/res/qml/multi_app/x/res/a.svg" on the disk.
                    const QString source = file.fileName().left(own.capturedEnd()) + path.mid(QStringLiteral("multi_app/").size());
                    EXPECT_TRUE(QFileInfo(source).isFile()) << path.toStdString() << " in " << file.fileName().toStdString();
                    continue;
                }
                EXPECT_TRUE(QFileInfo(":/" + path).isFile()) << path.toStdString() << " in " << file.fileName().toStdString();
            }
        }
    }
    // A wrong folder or a pattern that no longer matches would find no paths and so no faults;
    // this makes such a run fail.
    EXPECT_GT(checked, 0);
}

} // namespace
