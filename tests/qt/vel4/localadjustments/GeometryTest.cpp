// The five geometries: which kind a stored dictionary reads as, the keys
// each writes, how centres and reference points move and clamp, the
// luminosity mask's range, and the preview values over the real zoom and
// navigator.
#include "ViewFixture.h"

#include "controlPoint/Geometry.h"

#include <testsupport/QtMessageCapture.h>

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;

// A stored point is an array of two numbers, x first and then y. Anything that is not finite in it
// makes the reader refuse the geometry, which the NaN case below relies on.
Orv::Value point(double x, double y)
{
    Orv::ValueArray array;
    array.Append(Orv::Value(x));
    array.Append(Orv::Value(y));
    return Orv::Value(array);
}

// A polygon's path is stored flat, as x, y, x, y, so an odd count cannot be split into dots.
Orv::Value numbers(std::initializer_list<double> values)
{
    Orv::ValueArray array;
    for (double v : values)
        array.Append(Orv::Value(v));
    return Orv::Value(array);
}

// The classic kinds sit as dictionaries inside an array; these tests store a single element in it.
Orv::Value listOf(const Orv::Dictionary& element)
{
    Orv::ValueArray array;
    array.Append(Orv::Value(element));
    return Orv::Value(array);
}

Orv::Dictionary dict(std::initializer_list<std::pair<const char*, Orv::Value>> entries)
{
    Orv::Dictionary d;
    for (const auto& [key, value] : entries)
        d.SetValueForKey(key, value);
    return d;
}

// Sets "Type" last, from the geometry's own type name, because the reader needs it for some kinds:
// the same three line points read as an axial line once the type is "AxialGradient".
Orv::Dictionary written(const IControlGeometry& geometry)
{
    Orv::Dictionary d;
    geometry.writeToDictionary(d);
    d.SetValueForKey("Type", Orv::Value(geometry.dictionaryTypeName()));
    return d;
}

// Some cases hold keys of two kinds at once, and the expected kind shows which key wins. A key
// that is present but holds an empty list is passed over, so the path behind it decides.
TEST(GeometryReader, TheFirstKeyOfTheKindTableThatHoldsSomethingDecides)
{
    const Orv::Dictionary classicPoint = dict({{"Center", point(0.2, 0.3)}, {"Radius", Orv::Value(0.15)}});
    const Orv::Dictionary linePoints = dict({{"FullCorrectionPoint", point(0.5, 0.5)},
                                             {"NoCorrectionPoint", point(0.5, 0.8)},
                                             {"ReferenceColorPoint", point(0.5, 0.5)}});
    // A centre with a NaN coordinate must give no geometry at all, although the key that decides
    // the kind is present and valid.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Orv::Dictionary stored;
        int kind; // 0: none
    };
    const Case cases[] = {
        {"point before path", dict({{"PositiveControlPoints", listOf(classicPoint)}, {"Path", numbers({0, 0, 1, 1})}}),
         PositivePoint},
        {"empty point list", dict({{"PositiveControlPoints", Orv::Value(Orv::ValueArray())}, {"Path", numbers({0, 0, 1, 1})}}),
         PositivePolygon},
        {"classic line", dict({{"Type", Orv::Value("ControlPoint")}, {"PositiveControlLines", listOf(linePoints)}}),
         PositiveLine},
        {"axial line", [&] { Orv::Dictionary d = linePoints; d.SetValueForKey("Type", Orv::Value("AxialGradient")); return d; }(),
         AxialLine},
        {"mask before ellipse", dict({{"FadeInStart", Orv::Value(0.1)}, {"RadiusOfSecondAxis", Orv::Value(0.2)}}),
         LuminosityMask},
        {"ellipse", dict({{"RadiusOfSecondAxis", Orv::Value(0.2)}, {"Center", point(0.4, 0.4)}}), EllipticalPoint},
        {"three numbers are no polygon", dict({{"Path", numbers({0, 0, 1})}}), 0},
        {"nothing", dict({{"Center", point(0.5, 0.5)}}), 0},
        {"a centre that is no number", dict({{"RadiusOfSecondAxis", Orv::Value(0.2)}, {"Center", point(nan, 0.4)}}), 0},
        {"a path too long", [] {
             Orv::ValueArray path;
             // One dot more than the limit: 2 * (kMaxPolygonVertices + 1) numbers make
             // kMaxPolygonVertices + 1 pairs. The values themselves are valid, so the length alone
             // causes the refusal.
             for (int i = 0; i < 2 * (kMaxPolygonVertices + 1); ++i)
                 path.Append(Orv::Value(0.5));
             return dict({{"Path", Orv::Value(path)}});
         }(), 0},
    };
    // The capture has to exist before the loop, since the reader logs while it reads. The checks
    // after the loop look for the messages of the refused cases together, not case by case.
    testsupport::QtMessageCapture messages;
    for (const Case& c : cases) {
        const Geometry geometry = readGeometryFromDictionary(c.stored);
        EXPECT_EQ(geometry ? static_cast<int>(geometry->type()) : 0, c.kind) << c.name;
    }
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "No geometry in "));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Not a finite number in geometry "));
}

TEST(GeometryReader, ReadsWhatEachGeometryWrites)
{
    // The geometry is built with a preview size of 0 but reads back with 0.2, because the preview
    // size is not stored and the reader puts its own start value there.
    const Geometry classicPoint = readGeometryFromDictionary(
        dict({{"PositiveControlPoints", listOf(written(PointGeometry({0.4, 0.6}, 0.3, 0)))}}));
    ASSERT_TRUE(classicPoint);
    EXPECT_EQ(classicPoint->center(), QPointF(0.4, 0.6));
    EXPECT_DOUBLE_EQ(classicPoint.as<PointGeometry>()->diameter, 0.3);
    EXPECT_DOUBLE_EQ(classicPoint.as<PointGeometry>()->diameter_ui, 0.2);

    // This local hides the point() helper for the rest of the test. The dictionary holds a radius,
    // half the diameter: 0.3 is written as 0.15 and doubled again on reading.
    Orv::Dictionary point;
    PointGeometry({0.4, 0.6}, 0.3, 0).writeToDictionary(point);
    EXPECT_DOUBLE_EQ(point.GetValueForKey("Radius").AsDouble(), 0.15);
    EXPECT_EQ(point.GetValueForKey("RadiusUnit").AsString(), "Relative");

    // The arguments after the two points are the minor radius with its preview value, the major
    // radius with its preview value, and the rotation. Both preview values go in as 0 and come
    // back equal to the stored radii, 0.1 and 0.25.
    const EllipsePointGeometry ellipse({0.3, 0.4}, {0.6, 0.7}, 0.1, 0, 0.25, 0, 30);
    const Geometry readEllipse = readGeometryFromDictionary(written(ellipse));
    ASSERT_TRUE(readEllipse.as<EllipsePointGeometry>());
    const auto& e = *readEllipse.as<EllipsePointGeometry>();
    EXPECT_EQ(e.center(), QPointF(0.3, 0.4));
    EXPECT_EQ(e.referenceColorPoint(), QPointF(0.6, 0.7));
    EXPECT_EQ(std::tuple(e.minorRadius, e.minorRadius_ui, e.majorRadius, e.majorRadius_ui, e.rotation),
              std::tuple(0.1, 0.1, 0.25, 0.25, 30.0));
    EXPECT_EQ(written(ellipse).GetValueForKey("RadiusUnit").AsString(), "Relative");

    // The last argument makes the line axial. Its type then differs from its display type: it is
    // stored and compared as AxialLine but shown as a PositiveLine.
    const LineGeometry axial({0.5, 0.5}, {0.5, 0.8}, {0.2, 0.2}, true);
    const Geometry readLine = readGeometryFromDictionary(written(axial));
    ASSERT_TRUE(readLine);
    EXPECT_EQ(readLine->type(), AxialLine);
    EXPECT_EQ(readLine->displayType(), PositiveLine);
    EXPECT_TRUE(readLine == Geometry(axial.clone()));

    // An open polygon's dots are stored; it reads back closed.
    PolygonGeometry drawn({0.1, 0.1});
    drawn.appendPoint({0.9, 0.1});
    drawn.appendPoint({0.5, 0.9});
    const Geometry readPolygon = readGeometryFromDictionary(written(drawn));
    ASSERT_TRUE(readPolygon.as<PolygonGeometry>());
    EXPECT_EQ(readPolygon.as<PolygonGeometry>()->polygon, drawn.polygon);
    EXPECT_TRUE(readPolygon.as<PolygonGeometry>()->complete());
    // The centre is the mean of the three dots: x is (0.1 + 0.9 + 0.5) / 3 and y is (0.1 + 0.1 +
    // 0.9) / 3. Comparing QPointF values is fuzzy, so rounding in the last digits does no harm.
    EXPECT_EQ(readPolygon->center(), QPointF(0.5, 1.1 / 3));
    // Four numbers: a closed polygon of two dots.
    EXPECT_EQ(readGeometryFromDictionary(dict({{"Path", numbers({0.1, 0.2, 0.3, 0.4})}})).as<PolygonGeometry>()->polygon.size(), 2);

    // Four zeros leave the range undefined, so nothing is read back for "FadeInEnd". Once a grey
    // level has set the range, the bounds survive the round trip; the grey level itself is not
    // among the parameters.
    LuminosityMaskGeometry mask({0.5, 0.5}, 0, 0, 0, 0);
    const Geometry unset = readGeometryFromDictionary(written(mask));
    ASSERT_TRUE(unset);
    EXPECT_FALSE(unset->maskParam("FadeInEnd"));
    mask.setFadesFromGrayLevel(0.5);
    const Geometry set = readGeometryFromDictionary(written(mask));
    EXPECT_EQ(set->maskParam("FadeOutStart"), mask.fadeOutStart);
    EXPECT_FALSE(set->maskParam("GrayLevel"));
}

TEST(Geometries, CentresAndReferencePointsMoveAsTheirKindDoes)
{
    // A line's centre stays inside; the outer point moves the whole way.
    LineGeometry line({0.5, 0.5}, false);
    // The outer point starts at (0.5, 0.7) and moves by the full 0.7 that was asked for, to x =
    // 1.2, while the centre stops at 0.99999. The distance between the two therefore changes at
    // the border.
    EXPECT_TRUE(line.setCenter({1.2, 0.5}));
    EXPECT_EQ(line.fullCorrectionPoint, QPointF(0.99999, 0.5));
    EXPECT_EQ(line.noCorrectionPoint, QPointF(1.2, 0.7));
    EXPECT_EQ(line.referenceColorPoint(), QPointF(0.99999, 0.5));
    // Setting the centre to where it already is reports no change.
    EXPECT_FALSE(line.setCenter({0.99999, 0.5}));

    // A reference point placed apart stays where it is.
    EllipsePointGeometry ellipse({0.5, 0.5});
    // The reference point still lies on the centre here, so it follows, and both are held inside:
    // y = -0.1 becomes 0. Once it has been placed apart, the next move of the centre leaves it
    // alone.
    EXPECT_TRUE(ellipse.setCenter({0.2, -0.1}));
    EXPECT_EQ(ellipse.referenceColorPoint(), QPointF(0.2, 0));
    ellipse.setReferenceColorPoint({0.7, 1.5});
    EXPECT_EQ(ellipse.referenceColorPoint(), QPointF(0.7, 0.99999));
    EXPECT_TRUE(ellipse.setCenter({0.3, 0.3}));
    EXPECT_EQ(ellipse.referenceColorPoint(), QPointF(0.7, 0.99999));

    // Point and mask centres are not clamped; their reference is the centre.
    PointGeometry point({0.5, 0.5}, 0.2, 0.2);
    EXPECT_TRUE(point.setCenter({1.5, 0.5}));
    point.setReferenceColorPoint({0.1, 0.1});
    EXPECT_FALSE(point.referenceDiffersFromCenter());

    PolygonGeometry polygon(QPolygonF({{0, 0}, {0.6, 0}, {0.6, 0.6}, {0, 0.6}}));
    EXPECT_EQ(polygon.center(), QPointF(0.3, 0.3));
    // Moving a closed polygon's centre shifts its dots by the same step, here 0.2 on both axes, so
    // the first dot goes from (0, 0) to (0.2, 0.2).
    EXPECT_TRUE(polygon.setCenter({0.5, 0.5}));
    EXPECT_EQ(polygon.polygon.front(), QPointF(0.2, 0.2));
    EXPECT_EQ(polygon.referenceColorPoint(), QPointF(0.5, 0.5));
    // Some dots: they move and the centre follows their mean; all: the whole polygon.
    polygon.moveHandles({0}, {-0.4, 0});
    EXPECT_EQ(polygon.polygon.front(), QPointF(-0.2, 0.2));
    EXPECT_EQ(polygon.center(), QPointF(0.4, 0.5));
    polygon.moveHandles({0, 1, 2, 3}, {0.1, 0.1});
    EXPECT_EQ(polygon.polygon.front(), QPointF(-0.1, 0.3));
    EXPECT_EQ(polygon.center(), QPointF(0.5, 0.6));

    // Open: the centre moves alone; closing sets it to the mean.
    PolygonGeometry open({0.1, 0.1});
    open.appendPoint({0.3, 0.1});
    EXPECT_TRUE(open.moveCenter({0.8, 0.8}, true));
    EXPECT_EQ(open.polygon.front(), QPointF(0.1, 0.1));
    // Closing discards the centre set by hand at (0.8, 0.8) in favour of the mean of both dots. A
    // second call has nothing left to close and returns false.
    EXPECT_TRUE(open.setComplete());
    EXPECT_EQ(open.center(), QPointF(0.2, 0.1));
    EXPECT_FALSE(open.setComplete());
}

// The plateau reaches 11.5 / 255, about 0.045, to either side of the grey level, and the fades add
// 0.1 beyond it. At 0.02 the lower bound would be about -0.025 and becomes 0; at 0.99 the upper
// one would be about 1.035 and becomes 1.
TEST(Geometries, TheMaskRangeFollowsTheGreyLevelWithinZeroAndOne)
{
    const struct {
        double grey, inStart, inEnd, outStart, outEnd;
    } cases[] = {
        {0.5, 0.5 - 11.5 / 255 - 0.1, 0.5 - 11.5 / 255, 0.5 + 11.5 / 255, 0.5 + 11.5 / 255 + 0.1},
        {0.02, 0, 0, 0.02 + 11.5 / 255, 0.02 + 11.5 / 255 + 0.1},
        {0.99, 0.99 - 11.5 / 255 - 0.1, 0.99 - 11.5 / 255, 1, 1},
    };
    for (const auto& c : cases) {
        LuminosityMaskGeometry mask({0.5, 0.5}, 0, 0, 0, 0);
        mask.setFadesFromGrayLevel(c.grey);
        EXPECT_TRUE(mask.fadesDefined);
        EXPECT_NEAR(mask.fadeInStart, c.inStart, 1e-12) << c.grey;
        EXPECT_NEAR(mask.fadeInEnd, c.inEnd, 1e-12) << c.grey;
        EXPECT_NEAR(mask.fadeOutStart, c.outStart, 1e-12) << c.grey;
        EXPECT_NEAR(mask.fadeOutEnd, c.outEnd, 1e-12) << c.grey;
    }
    // Only the plateau's bounds move the handle.
    LuminosityMaskGeometry mask({0.5, 0.5}, 0, 0, 0, 0);
    // The return value says whether the handle must move, not whether the value was taken: this
    // call returns false, yet the new start is stored.
    EXPECT_FALSE(mask.setMaskParam("FadeInStart", 0.1));
    EXPECT_EQ(mask.fadeInStart, 0.1);
    EXPECT_TRUE(mask.setMaskParam("FadeInEnd", 0.2));
    // Setting the same bound again returns false, as does a name that is not one of the mask's
    // four.
    EXPECT_FALSE(mask.setMaskParam("FadeInEnd", 0.2));
    EXPECT_TRUE(mask.setMaskParam("FadeOutStart", 0.6));
    EXPECT_FALSE(mask.setMaskParam("FadeOutEnd", 0.7));
    EXPECT_FALSE(mask.setMaskParam("Opacity", 0.7));
    EXPECT_TRUE(mask.setMaskParamDiverges("FadeOutStart", true));
    EXPECT_FALSE(mask.setMaskParamDiverges("FadeOutStart", true));
    // The flags are kept in the order of the range, from the start of the fade-in to the end of
    // the fade-out, so "FadeOutStart" is the third.
    EXPECT_EQ(mask.diverges, (QList<bool>{false, false, true, false}));
    EXPECT_FALSE(mask.setMaskParamDiverges("Opacity", true));
}

// The fixture supplies the zoom and navigator that turn normalized positions into preview values.
class PreviewValues : public ViewTest {};

TEST_F(PreviewValues, FollowTheNavigatorFormulasAndTellWhatIsShown)
{
    // Fitted: the whole image shows, and the navigator maps
    // the preview values back.
    PointGeometry point({0.5, 0.25}, 0.1, 0);
    auto [changed, visible] = point.updateViewGeometry(zoom(), *navigator);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(visible);
    const QPointF back = navigator->mapPreviewToNormalized(point.center_ui, false);
    EXPECT_NEAR(back.x(), 0.5, 1e-9);
    EXPECT_NEAR(back.y(), 0.25, 1e-9);
    EXPECT_DOUBLE_EQ(point.diameter_ui, navigator->mapNormalizedDistanceToPreview(0.1));
    // With the zoom and geometry unchanged, a second update computes the same values and reports
    // no change.
    EXPECT_FALSE(point.updateViewGeometry(zoom(), *navigator).first);

    // At 100 %: (2500, 1600, 1000, 800) shows.
    zoomTo100();
    std::tie(changed, visible) = point.updateViewGeometry(zoom(), *navigator);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(visible);
    // The image is 6000 by 4000, so the centre lies at (3000, 1000). Less the visible origin
    // (2500, 1600) that is (500, -600), above the visible part.
    EXPECT_EQ(point.center_ui, QPointF(500, -600));
    PointGeometry shown({0.5, 0.5}, 0.1, 0);
    EXPECT_TRUE(shown.updateViewGeometry(zoom(), *navigator).second);
    EXPECT_EQ(shown.center_ui, QPointF(500, 400));

    // An ellipse shows while its reference point does.
    EllipsePointGeometry ellipse({0.05, 0.05}, {0.5, 0.5}, 0.1, 0, 0.1, 0, 0);
    EXPECT_TRUE(ellipse.updateViewGeometry(zoom(), *navigator).second);
    EXPECT_NEAR(ellipse.majorRadius_ui, std::hypot(6000, 4000) * 0.1, 1e-9);
    // Lines always show; open polygons always show, closed ones by their centre.
    LineGeometry line({0.01, 0.01}, true);
    EXPECT_TRUE(line.updateViewGeometry(zoom(), *navigator).second);
    PolygonGeometry open({0.01, 0.01});
    EXPECT_TRUE(open.updateViewGeometry(zoom(), *navigator).second);
    PolygonGeometry closed(QPolygonF({{0, 0}, {0.02, 0}, {0.02, 0.02}}));
    const auto [polygonChanged, polygonVisible] = closed.updateViewGeometry(zoom(), *navigator);
    EXPECT_TRUE(polygonChanged);
    EXPECT_FALSE(polygonVisible);
    // The dots get preview values even while the polygon is out of view. The dot at the image's
    // origin lands at minus the visible origin.
    EXPECT_EQ(closed.polygon_ui.front(), QPointF(-2500, -1600));
    LuminosityMaskGeometry mask({0.9, 0.9}, 0, 0, 0, 0);
    EXPECT_FALSE(mask.updateViewGeometry(zoom(), *navigator).second);
}

} // namespace
} // namespace localadjustments_test

namespace localadjustments_test {
namespace {

TEST(GeometryKinds, PrintAsTheirNames)
{
    QString text;
    // The temporary QDebug writes into the string and is gone at the end of the statement, so the
    // text is complete for the check. The 1 shows that no space is put after the name.
    QDebug(&text) << ui::controlPoint::LuminosityMask << 1;
    EXPECT_EQ(text, "LuminosityMask1");
    QString variant;
    QDebug(&variant) << QVariant::fromValue(ui::controlPoint::PositivePolygon);
    EXPECT_TRUE(variant.contains("PositivePolygon")) << variant.toStdString();
    // Quotes would mean that the name had been streamed as a QString instead of as a plain word.
    EXPECT_FALSE(variant.contains("\"PositivePolygon\"")) << variant.toStdString();
}

} // namespace
} // namespace localadjustments_test
