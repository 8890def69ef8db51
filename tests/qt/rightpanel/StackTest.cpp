// The filter stack of the colour-filter panel over the real stack
// controller: one section per filter, its editors by UI type, the header's
// switches, reordering by dragging, removal.

#include "RightPanelFixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

namespace rightpanel_test {
namespace {

class StackTest : public RightPanelFixture {};

TEST_F(StackTest, EachUiTypeNamesItsEditorFile)
{
    struct Case {
        const char* uiType;
        const char* file;
    };
    const Case cases[] = {
        {"Sliders", "SlidersList.qml"},
        {"ColorPicker", "ColorPicker.qml"},
        {"DropDown", "DropDownList.qml"},
        {"ControlPoints", "DynamicFilterControlPoints.qml"},
        {"PointSelector", "PointSelectorList.qml"},
        {"LAC", "LACList.qml"},
        {"BokehSwitcher", "BokehSection.qml"},
        {"ApertureType", "ApertureElement.qml"},
        {"Selectors", "SelectorsList.qml"},
        {"TextureSelector", "TextureSelector.qml"},
        {"VaryBorder", "VaryBorder.qml"},
        {"LensLayout", "LensLayout.qml"},
        {"StepSliders", "StepSlidersList.qml"},
        {"BlurPointSelector", "BlurPointSelector.qml"},
        {"ImageSelector", "ImageSelector.qml"},
        {"HSL", "DynamicHSL.qml"},
        {"Grain", "DropDownList.qml"},
        {"WhiteBalance", "DynamicWhiteBalance.qml"},
    };
    const auto library = create("import QtQuick\n"
                                "import \"qrc:/app/res/qml/VelRightPanel/DynamicFilter2Source.js\" as Source\n"
                                "QtObject { function editorOf(type) { return Source[type] === undefined ? \"\" "
                                ": String(Source[type]) } }\n");
    ASSERT_NE(library, nullptr);
    for (const Case& c : cases) {
        QVariant url;
        QMetaObject::invokeMethod(library.get(), "editorOf", Q_RETURN_ARG(QVariant, url),
                                  Q_ARG(QVariant, QString::fromLatin1(c.uiType)));
        EXPECT_EQ(url.toString().toStdString(),
                  std::string("qrc:/app/res/qml/VelWidgets/dynamicFilters/") + c.file)
            << c.uiType;
    }
    QVariant unknown;
    QMetaObject::invokeMethod(library.get(), "editorOf", Q_RETURN_ARG(QVariant, unknown),
                              Q_ARG(QVariant, QStringLiteral("Curves")));
    EXPECT_EQ(unknown.toString(), QString());
}

TEST_F(StackTest, ShippedFiltersGiveOneSectionEachWithTheEditorsThatExist)
{
    openPanel();
    addFilters({QStringLiteral("BiColor"), QStringLiteral("BlackWhite")});

    QQuickItem* first = section(0);
    QQuickItem* second = section(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->objectName(), QStringLiteral("BiColorFilterSection0"));
    EXPECT_EQ(second->objectName(), QStringLiteral("BlackandWhiteFilterSection1"));
    EXPECT_NE(findItem(first, QStringLiteral("BiColorFilterSwitchRight")), nullptr);

    // Bi-Color: sliders, two colour pickers (no editor), sliders.
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(first, QStringLiteral("filterItemsListLoader3")) != nullptr; }));
    struct Group {
        int row;
        bool shown;
    };
    for (const Group g : {Group{0, true}, Group{1, false}, Group{2, false}, Group{3, true}}) {
        QQuickItem* loader = findItem(first, QStringLiteral("filterItemsListLoader%1").arg(g.row));
        ASSERT_NE(loader, nullptr) << g.row;
        QObject* editor = loader->property("item").value<QObject*>();
        EXPECT_EQ(editor != nullptr, g.shown) << g.row;
        if (!g.shown) {
            EXPECT_EQ(loader->height(), 0) << g.row;
            continue;
        }
        EXPECT_EQ(editor->objectName(), QStringLiteral("testSlidersEditor"));
        EXPECT_EQ(editor->property("modelName").toString(), QStringLiteral("Bi-Color"));
        EXPECT_EQ(editor->property("filterIndex").toInt(), 0);
        EXPECT_EQ(editor->property("sectionIndex").toInt(), g.row);
        EXPECT_EQ(editor->property("filterEngineName").toString(), QStringLiteral("BiColor"));
        EXPECT_NE(editor->property("elemsModel").value<QObject*>(), nullptr);
        EXPECT_EQ(qobject_cast<QQuickItem*>(editor)->width(), first->width());
    }
}

} // namespace
} // namespace rightpanel_test
