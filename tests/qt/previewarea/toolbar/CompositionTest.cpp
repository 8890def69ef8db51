// The toolbars of the applications with display modes, each loaded from its
// own view module's file over that application's controllers: the sections
// in their order with their labels following the toolbar's width, and in
// the noise-reduction application the grey list of modes for a grey
// photograph.
#include "PreviewStripsFixture.h"

#include "displayMode/OutSharpDisplayModeController.h"
#include "displayMode/PreSharpDisplayModeController.h"
#include "displayMode/QuellDisplayModeController.h"

#include <QFileInfo>
#include <QImage>
#include <QQmlContext>
#include <QTest>

#include <functional>
#include <memory>

namespace previewarea_test {
namespace {

using AppType = ui::common::ApplicationConfiguration::ApplicationType;

struct Composition {
    const char* app; // the view module's folder
    AppType type;
    std::function<std::unique_ptr<QObject>()> displayModes;
    bool greyList; // a grey photograph brings the grey list of modes
};

void PrintTo(const Composition& c, std::ostream* out) { *out << c.app; }

class CompositionTest : public PreviewStripsFixture, public testing::WithParamInterface<Composition> {
protected:
    CompositionTest() : PreviewStripsFixture(GetParam().type), displayModes(GetParam().displayModes())
    {
        engine->rootContext()->setContextProperty(QStringLiteral("DisplayModeController"), displayModes.get());
    }
    // The scene goes before the controller it binds to.
    ~CompositionTest() override { window.reset(); }

    QQuickWindow* toolBarScene(int width)
    {
        const QString url =
            QUrl::fromLocalFile(QStringLiteral(MULTI_APP_DIR "/%1/res/qml/VelToolbar/ToolBar.qml").arg(GetParam().app))
                .toString();
        return stripScene(QStringLiteral(R"(
            Loader {
                width: parent.width
                height: Geometry.toolBar.height
                Component.onCompleted: setSource("%1", { zoomController: ZoomController,
                                                        previewZoneController: PreviewZoneController })
            })")
                              .arg(url)
                              .toUtf8(),
                          width);
    }
    // The sections of the toolbar's row, left to right, by their types' names.
    QStringList sections() const
    {
        QStringList names;
        QQuickItem* row = item(QStringLiteral("ToolBarLayout"));
        if (!row)
            return names;
        for (QQuickItem* section : row->childItems()) {
            const QString type = QString::fromLatin1(section->metaObject()->className());
            names << type.left(type.indexOf(QLatin1Char('_')));
        }
        return names;
    }
    QString shownMode() const { return item(QStringLiteral("modeButton"))->property("labelText").toString(); }

    std::unique_ptr<QObject> displayModes;
};

TEST_P(CompositionTest, SectionsInOrderWithLabelsByWidth)
{
    for (const int width : {759, 758}) {
        SCOPED_TRACE(width);
        ASSERT_NE(toolBarScene(width), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("ToolBarLayout")) != nullptr; }));
        EXPECT_EQ(sections(), (QStringList{"CompareSection", "ZoomSection", "ModeSection"}));
        QQuickItem* row = item(QStringLiteral("ToolBarLayout"));
        for (QQuickItem* section : row->childItems())
            EXPECT_EQ(section->property("labelVisibility").toBool(), width > 758) << section->metaObject()->className();
        // The sections are wired to the application's controllers.
        EXPECT_NE(item(QStringLiteral("compare_2_button")), nullptr);
        EXPECT_NE(item(QStringLiteral("fit_mode_button")), nullptr);
        EXPECT_FALSE(shownMode().isEmpty());
    }
}

TEST_P(CompositionTest, EveryModeIconIsInTheApplicationsModule)
{
    // The controllers name their icons in the application's own module.
    auto* modes = qobject_cast<ui::common::DisplayModeController*>(displayModes.get());
    ASSERT_NE(modes, nullptr);
    const QString prefix = QStringLiteral("qrc:/multi_app/");
    int icons = 0;
    const auto* list = modes->model();
    const int role = list->roleNames().key("modeIcon");
    for (int row = 0; row < list->rowCount(); ++row) {
        const QString icon = list->data(list->index(row), role).toString();
        if (icon.isEmpty())
            continue;
        ++icons;
        ASSERT_TRUE(icon.startsWith(prefix)) << icon.toStdString();
        const QString file = QStringLiteral(MULTI_APP_DIR "/%1/").arg(GetParam().app) + icon.mid(prefix.size());
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    }
    EXPECT_GT(icons, 0);
}

TEST_P(CompositionTest, AGreyPhotographShowsTheGreyModes)
{
    const auto colour = widgets_test::generatedPhoto(folder / "colour", "jpeg");
    // Of the same name as the colour one: only the folder tells them apart.
    const auto grey = folder / "grey" / colour.filename();
    std::filesystem::create_directories(grey.parent_path());
    ASSERT_TRUE(QImage(QString::fromStdString(colour.string()))
                    .convertToFormat(QImage::Format_Grayscale8)
                    .save(QString::fromStdString(grey.string()), "JPEG"));
    ASSERT_NE(toolBarScene(900), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("modeButton")) != nullptr; }));
    const QString colourMode = shownMode();
    struct Step {
        std::filesystem::path photo;
        bool grey;
    };
    for (const Step& s : {Step{colour, false}, Step{grey, true}, Step{colour, false}}) {
        SCOPED_TRACE(s.photo.string());
        openPhoto(s.photo);
        ASSERT_EQ(contextObject("ImageContainer")->property("imageGrayScale").toBool(), s.grey);
        const bool greyList = s.grey && GetParam().greyList;
        // The file's name reaches the scene queued from the loading thread.
        if (GetParam().greyList) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return displayModes->property("isGreyImage").toBool() == s.grey; }));
        }
        // "G" is the grey list's plain image row.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownMode() == (greyList ? QStringLiteral("G") : colourMode); }))
            << shownMode().toStdString();
    }
}

template <typename Controller> std::unique_ptr<QObject> make() { return std::make_unique<Controller>(); }

INSTANTIATE_TEST_SUITE_P(
    Applications, CompositionTest,
    testing::Values(Composition{"sharpenout", AppType::ZRTOS, make<ui::out_sharp::DisplayModeController>, false},
                    Composition{"veradoreza", AppType::ZRTRPS, make<ui::pre_sharp::DisplayModeController>, false},
                    Composition{"quellapp", AppType::Quell, make<ui::quell::DisplayModeController>, true}),
    [](const testing::TestParamInfo<Composition>& info) { return std::string(info.param.app); });

} // namespace
} // namespace previewarea_test
