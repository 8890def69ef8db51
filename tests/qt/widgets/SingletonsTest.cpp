// The layout singletons and libraries of module app: every name the shared
// views read, with its value; the library a widget reaches when it imports
// both modules; the font the views draw with; the helpers by tables of
// cases; and the members the widgets read of the basic controls.
#include "WidgetsFixture.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTextStream>
#include <QVariant>
#include <cmath>
#include <vector>

namespace widgets_test {
namespace {

// One line of the table. The name is a QML expression, and the value's form selects the check: a
// leading @ compares with another expression, the word function asks for a callable, a leading
// quote marks a string and a leading slash a path; the rest are numbers. The note appears in
// failure messages and nowhere else.
struct NameRow {
    QString name;
    QString value;
    QString note;
};

// Lines are not trimmed, so spaces at the end of a value count. If the file cannot be opened, the
// result is empty and the size check in the test stops it.
std::vector<NameRow> nameTable()
{
    QFile file(QStringLiteral(WIDGETS_TEST_DIR "/singleton-names.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<NameRow> rows;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList columns = line.split(QLatin1Char('\t'));
        // value() yields an empty string for a column that is not there, so a line without a note
        // is fine.
        rows.push_back({columns.value(0), columns.value(1), columns.value(2)});
    }
    return rows;
}

class SingletonsTest : public WidgetsFixture {};

// Builds one QML object whose value(i) evaluates the expression of row i, then asks for the rows
// one after another. The expression written and the check applied later both go by the form of the
// row's value, so a new form needs a branch in both chains.
TEST_F(SingletonsTest, EveryNameOfTheTableHasItsValue)
{
    const std::vector<NameRow> rows = nameTable();
    // Guards against a table that was cut short or not read, with which the loops below would pass
    // without checking much.
    ASSERT_GT(rows.size(), 700u);
    // One reader per name, so that a missing group fails its own row only.
    QByteArray document = kWidgetImports + "QtObject {\n    function read(i) {\n        switch (i) {\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Some expressions are wrapped, so that the result is easy to compare in C++. Name A.b
        // with value @C.d becomes (A.b === C.d), a bool; a function becomes its typeof text, and a
        // path goes through String(), so that a url arrives as plain text.
        QByteArray expression = rows[i].name.toUtf8();
        if (rows[i].value.startsWith(QLatin1Char('@')))
            expression = "(" + expression + " === " + rows[i].value.mid(1).toUtf8() + ")";
        else if (rows[i].value == QLatin1String("function"))
            expression = "typeof " + expression;
        else if (rows[i].value.startsWith(QLatin1Char('/')))
            expression = "String(" + expression + ")";
        document += "        case " + QByteArray::number(static_cast<int>(i)) + ": return " + expression + "\n";
    }
    // Reading a member of a missing group throws. The catch turns that into undefined, which
    // reaches C++ as an invalid QVariant.
    document += "        }\n    }\n    function value(i) { try { return read(i) } catch (error) { return undefined } }\n}\n";
    const auto reader = create(document);
    ASSERT_NE(reader, nullptr);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const NameRow& row = rows[i];
        SCOPED_TRACE(row.name.toStdString() + (row.note.isEmpty() ? "" : " (" + row.note.toStdString() + ")"));
        QVariant value;
        // An untyped QML function takes and returns QVariant, so the arguments have to be wrapped
        // as such for the call to find it.
        QMetaObject::invokeMethod(reader.get(), "value", Q_RETURN_ARG(QVariant, value),
                                  Q_ARG(QVariant, static_cast<int>(i)));
        ASSERT_TRUE(value.isValid()) << "undefined";
        if (row.value.startsWith(QLatin1Char('@'))) {
            EXPECT_TRUE(value.toBool());
        } else if (row.value == QLatin1String("function")) {
            EXPECT_EQ(value.toString(), QStringLiteral("function"));
        } else if (row.value.startsWith(QLatin1Char('"'))) {
            // Strips the surrounding quotes: for "abc" with its quotes the size is 5, and mid(1,
            // 3) leaves abc.
            EXPECT_EQ(value.toString(), row.value.mid(1, row.value.size() - 2));
        } else if (row.value.startsWith(QLatin1Char('/'))) {
            EXPECT_EQ(value.toString(), row.value);
        } else {
            bool number = false;
            // A value that fits none of the forms above is not a number either, so a mistyped row
            // fails here instead of being compared as 0.
            const double expected = row.value.toDouble(&number);
            ASSERT_TRUE(number) << row.value.toStdString();
            EXPECT_NEAR(value.toDouble(), expected, 1e-9);
        }
    }
}

// Both modules have a library named Constants: of two imports that both
// name it, the first wins, so the widgets import module app before the
// basic controls.
TEST_F(SingletonsTest, AWidgetImportingBothModulesReachesTheApplicationLibrary)
{
    const auto probe = create(kWidgetImports + R"(
        QtObject {
            property var own: Constants.colorDropDownListBackground
            property var shared: Constants.colorLightGrey
        })");
    ASSERT_NE(probe, nullptr);
    // own and shared are both read through the bare name Constants. A member that the chosen
    // library lacks would come back undefined, not as a colour, and fail the comparison.
    EXPECT_EQ(probe->property("own").toString(), QStringLiteral("#2a2a2a"));
    EXPECT_EQ(probe->property("shared").toString(), QStringLiteral("#979797"));
}

TEST_F(SingletonsTest, TheDefaultFontIsTheShippedOne)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/app/res/fonts/Segoe UI.ttf"));
    // addApplicationFont() returns -1 when the file is missing or is not a font.
    ASSERT_GE(id, 0);
    const QStringList shipped = QFontDatabase::applicationFontFamilies(id);
    ASSERT_FALSE(shipped.isEmpty());
    scene("Text { objectName: \"text\"; text: \"Levels\"; font.family: Fonts.defaultFontName }");
    QQuickItem* text = item(QStringLiteral("text"));
    ASSERT_NE(text, nullptr);
    const QFont font = text->property("font").value<QFont>();
    EXPECT_EQ(font.family(), QStringLiteral("HelveticaNeue"));
    // QFont keeps the family that was asked for, while QFontInfo tells which one is really used.
    // The two names may differ, so this line is what shows that the request ends at the shipped
    // font.
    EXPECT_EQ(QFontInfo(font).family(), shipped.front());
}

// The call is QML source, and the type of the expected value decides how the result is compared:
// number, bool or text.
struct UtilsCase {
    const char* call;
    QVariant expected;
};

TEST_F(SingletonsTest, UtilsByCases)
{
    // Only &, < and > are escaped, and an entity already in the text is escaped again. A range
    // includes both bounds and takes them in either order. Without the flag, halves round towards
    // positive infinity: 2.5 gives 3 and -2.5 gives -2. With the flag the result is text with one
    // decimal, and a half goes away from zero, as in -0.25 to "-0.3".
    const std::vector<UtilsCase> cases = {
        {"Utils.escapeHtml(\"Levels & Curves\")", "Levels &amp; Curves"},
        {"Utils.escapeHtml(\"<b>bold</b>\")", "&lt;b&gt;bold&lt;/b&gt;"},
        {"Utils.escapeHtml(\"&lt;\")", "&amp;lt;"},
        {"Utils.escapeHtml(\"say \\\"it's\\\"\")", "say \"it's\""},
        {"Utils.escapeHtml(\"\")", ""},
        {"Utils.isValueInRange(5, 0, 10)", true},
        {"Utils.isValueInRange(5, 10, 0)", true},
        {"Utils.isValueInRange(0, 0, 10)", true},
        {"Utils.isValueInRange(10, 10, 0)", true},
        {"Utils.isValueInRange(-0.5, 0, 10)", false},
        {"Utils.isValueInRange(10.5, 10, 0)", false},
        {"Utils.isValueInRange(3, 3, 3)", true},
        {"Utils.roundUpValue(2.5, false)", 3},
        {"Utils.roundUpValue(-2.5, false)", -2},
        {"Utils.roundUpValue(2.49, false)", 2},
        {"Utils.roundUpValue(7, true)", "7.0"},
        {"Utils.roundUpValue(-0.25, true)", "-0.3"},
        {"Utils.roundUpValue(12.345, true)", "12.3"},
    };
    // The calls become the elements of one array, so result i belongs to case i. The comma after
    // the last element adds none in JavaScript, and the sizes can be compared directly.
    QByteArray document = kWidgetImports + "QtObject {\n    property var results: [\n";
    for (const UtilsCase& c : cases)
        document += "        " + QByteArray(c.call) + ",\n";
    document += "    ]\n}\n";
    const auto probe = create(document);
    ASSERT_NE(probe, nullptr);
    const QVariantList results = probe->property("results").toList();
    ASSERT_EQ(results.size(), static_cast<qsizetype>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].call);
        const QVariant& result = results[static_cast<qsizetype>(i)];
        // Compared as doubles, since toInt() would round by itself and let a result of 2.49 pass
        // as 2.
        if (cases[i].expected.typeId() == QMetaType::Int)
            EXPECT_EQ(result.toDouble(), cases[i].expected.toDouble());
        else if (cases[i].expected.typeId() == QMetaType::Bool)
            EXPECT_EQ(result.toBool(), cases[i].expected.toBool());
        else
            EXPECT_EQ(result.toString(), cases[i].expected.toString());
    }
}

// Positions are in the content's coordinates, and the view shows 200 of them starting at contentY.
struct ScrollCase {
    const char* what;
    double contentY;   // before
    double itemY;      // in the content
    double itemHeight;
    double expectedY;  // after
};

// An item fully in view leaves the position alone, and otherwise the view moves just far enough.
// For the item at 250 with height 100, the bottom is 350, beyond the view's end at 200, so
// contentY becomes 350 - 200 = 150. With contentY 300 and the item at 120, the top lies above the
// view and contentY becomes 120.
TEST_F(SingletonsTest, ScrollFlickableToItemByCases)
{
    const std::vector<ScrollCase> cases = {
        {"inside: unchanged", 100, 150, 50, 100},
        {"touching both edges: unchanged", 100, 100, 200, 100},
        {"above: its top at the top", 300, 120, 40, 120},
        {"below: its bottom at the bottom", 0, 250, 100, 150},
        {"taller than the view, below: its bottom at the bottom", 0, 100, 400, 300},
        {"taller than the view, above: its top at the top", 600, 100, 400, 100},
    };
    scene(R"(
        Flickable {
            objectName: "flickable"
            width: 200; height: 200
            contentHeight: 2000
            Rectangle { objectName: "target"; width: 100; color: "red" }
        })");
    QQuickItem* flickable = item(QStringLiteral("flickable"));
    // Children declared in a Flickable go into its content item, so the target's y is a position
    // in the content.
    QQuickItem* target = item(QStringLiteral("target"));
    ASSERT_NE(flickable, nullptr);
    ASSERT_NE(target, nullptr);
    // A small QML function makes the helper callable from C++, where the library itself has no
    // name.
    const auto scroll = create(kWidgetImports + "QtObject { function scroll(f, i) { Utils.scrollFlickableToItem(f, i) } }");
    ASSERT_NE(scroll, nullptr);
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets all three values, so none depends on where the one before it left the
        // view.
        flickable->setProperty("contentY", c.contentY);
        target->setY(c.itemY);
        target->setHeight(c.itemHeight);
        QMetaObject::invokeMethod(scroll.get(), "scroll", Q_ARG(QVariant, QVariant::fromValue<QObject*>(flickable)),
                                  Q_ARG(QVariant, QVariant::fromValue<QObject*>(target)));
        EXPECT_DOUBLE_EQ(flickable->property("contentY").toDouble(), c.expectedY);
    }
    flickable->setProperty("contentY", 77);
    // An empty QVariant arrives as undefined. The helper has to accept a missing item and leave
    // the position as it is.
    QMetaObject::invokeMethod(scroll.get(), "scroll", Q_ARG(QVariant, QVariant::fromValue<QObject*>(flickable)),
                              Q_ARG(QVariant, QVariant()));
    EXPECT_DOUBLE_EQ(flickable->property("contentY").toDouble(), 77);
}

// What the widgets read of the basic controls, on the real types.
TEST_F(SingletonsTest, TheBasicControlsHaveWhatTheWidgetsRead)
{
    // Away from the window's corner, where the pointer of a platform without
    // a mouse rests.
    scene(R"(
        Column {
            x: 50; y: 50
            LabelWithTooltip { objectName: "label"; text: "A label" }
            SvgImage { objectName: "svg"; width: 20; height: 10; source: "qrc:/app/res/images/slider-handle.svg" }
            VelBorderImage { objectName: "border"; source: "qrc:/app/res/images/slider-background.svg" }
            VelCheckBox { objectName: "check" }
            VelDarkBackground { objectName: "dark"; width: 10; height: 10 }
            VelSvgButton { objectName: "svgButton" }
            Item { objectName: "tipHolder"; VelToolTip { objectName: "tip"; text: "Some tip" } }
        })");
    // Item and property names to look up, with the value expected of a control that was given no
    // more than the scene above sets.
    struct Member {
        const char* item;
        const char* property;
        QVariant expected; // invalid: only that it exists
    };
    // The enumerations are expected by the name of their key, such as ElideRight, which is what
    // the property's value converts to as text.
    const std::vector<Member> members = {
        {"label", "tooltipText", "A label"},
        {"label", "tooltipVisible", false},
        {"label", "enableMouseArea", true},
        {"label", "hovered", false},
        {"label", "elide", "ElideRight"},
        {"label", "textFormat", "PlainText"},
        {"svg", "asynchronous", true},
        {"border", "asynchronous", true},
        {"check", "hoverEnabled", true},
        {"check", "tooltipText", ""},
        {"check", "textColor", {}},
        {"check", "indicatorSize", 14},
        {"check", "indicatorWidth", 14},
        {"check", "indicatorHeight", 14},
        {"check", "sourceChecked", "qrc:/velControls/res/images/icon-check-checked.svg"},
        {"check", "sourceUnchecked", "qrc:/velControls/res/images/icon-check-unchecked.svg"},
        {"dark", "radius", 4},
        {"svgButton", "iconPath", {}},
        {"svgButton", "displayIconSize", 18},
        {"svgButton", "backgroundImageInitial", ""},
        {"svgButton", "backgroundImageHovered", ""},
        {"svgButton", "backgroundImageSelected", ""},
        {"svgButton", "backgroundImagePressed", ""},
        {"svgButton", "implicitWidth", 32},
        {"svgButton", "implicitHeight", 27},
        {"svgButton", "hoverEnabled", true},
    };
    for (const Member& m : members) {
        SCOPED_TRACE(std::string(m.item) + "." + m.property);
        QQuickItem* owner = item(QString::fromLatin1(m.item));
        ASSERT_NE(owner, nullptr);
        // property() gives an invalid value for a name the control does not have, so the next
        // check catches a renamed or removed member.
        const QVariant value = owner->property(m.property);
        ASSERT_TRUE(value.isValid());
        if (m.expected.isValid()) {
            // Comparing as text lets one table hold bools, numbers, urls and strings; an int 14
            // and a real 14 both read "14".
            EXPECT_EQ(value.toString(), m.expected.toString());
        }
    }
    QQuickItem* svg = item(QStringLiteral("svg"));
    // The source size has to follow the item's width and height, so that the drawing is rendered
    // at the size shown.
    EXPECT_EQ(svg->property("sourceSize").toSize(), QSize(20, 10));
    QQuickItem* dark = item(QStringLiteral("dark"));
    EXPECT_EQ(dark->property("color").value<QColor>(), QColor(QStringLiteral("#1b1b1b")));
    // border is a group of properties, reached through the object it returns.
    QObject* border = dark->property("border").value<QObject*>();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->property("width").toInt(), 1);
    EXPECT_EQ(border->property("color").value<QColor>(), QColor(QStringLiteral("#414141")));
    EXPECT_NE(window->findChild<QObject*>(QStringLiteral("labelTooltipMA")), nullptr);

    // A tooltip is a popup and not an item, so it is looked up among the window's child objects.
    QObject* tip = window->findChild<QObject*>(QStringLiteral("tip"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->property("maxWidth").toDouble(), 0);
    EXPECT_NE(tip->property("label").value<QObject*>(), nullptr);
    EXPECT_TRUE(tip->property("textFormat").isValid());
    EXPECT_EQ(tip->property("delay").toInt(), 1000);
    const QFont tipFont = tip->property("font").value<QFont>();
    EXPECT_EQ(tipFont.pixelSize(), 10);
    EXPECT_EQ(tipFont.family(), QStringLiteral("HelveticaNeue"));

    // Imports velControls without module app, so Constants here means the library of the basic
    // controls. Its delay and font must agree with what the tooltip above was found to use.
    const auto constants = create("import QtQml\nimport velControls\nQtObject { property var values: "
                                  "[Constants.toolTipVisibleDelay_ms, Constants.defaultToolTipFontSize, "
                                  "Constants.defaultFontName] }");
    ASSERT_NE(constants, nullptr);
    const QVariantList values = constants->property("values").toList();
    // Fatal, because the lines below index the list.
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[0].toInt(), 1000);
    EXPECT_EQ(values[1].toInt(), 10);
    EXPECT_EQ(values[2].toString(), QStringLiteral("HelveticaNeue"));
}

} // namespace
} // namespace widgets_test
