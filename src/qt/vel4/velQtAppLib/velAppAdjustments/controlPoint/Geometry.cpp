/*
 * Holds the shapes of local adjustments in normalized image coordinates, maps them to preview
 * pixels, and reads and writes them as dictionaries. Edits change the normalized members; the
 * members ending in _ui follow only when updateViewGeometry runs, so it has to be called after an
 * edit, a zoom or a scroll. Its answer is a pair: whether a preview value changed, and whether the
 * shape counts as visible. The reader chooses the kind by the first known key it finds and gives
 * an empty geometry when it refuses one. Bringing sizes, turn and fades within the editors' limits
 * is a separate step on the finished shape.
 */
#include "controlPoint/Geometry.h"

#include "filter/VelParameterInfo.h"
#include "image/NavigatorUIController.h"
#include "image/ZoomUIController.h"

#include <orv/Geometry.h>

#include <QCoreApplication>
#include <QDebug>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ui::controlPoint {

namespace {

// QT_TRANSLATE_NOOP needs a literal, so each use below repeats this context and has to match it.
const char* const kContext = "ui::controlPoint::LocalAdjustmentsController";
// Line and ellipse centres and reference points stay just inside the image.
constexpr double kInsideLimit = 0.99999;

// Stored geometry is found by these spellings, so changing one would cut off the dictionaries
// already written with it.
const std::string kCenter = "Center";
const std::string kRadius = "Radius";
const std::string kRadiusUnit = "RadiusUnit";
const std::string kRadiusOfSecondAxis = "RadiusOfSecondAxis";
const std::string kAngleOfSecondAxis = "AngleOfSecondAxis";
const std::string kReferenceColorPoint = "ReferenceColorPoint";
const std::string kFullCorrectionPoint = "FullCorrectionPoint";
const std::string kNoCorrectionPoint = "NoCorrectionPoint";
const std::string kPath = "Path";
const std::string kFeatherRadiusUnit = "FeatherRadiusUnit";
const std::string kFadeInEnd = "FadeInEnd";
const std::string kFadeInStart = "FadeInStart";
const std::string kFadeOutEnd = "FadeOutEnd";
const std::string kFadeOutStart = "FadeOutStart";
const std::string kPositiveControlPoints = "PositiveControlPoints";
const std::string kPositiveControlLines = "PositiveControlLines";
const std::string kType = "Type";

QString translated(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

std::string radiusUnitText()
{
    // Radii are held and written as relative values. The reader takes the number as it stands
    // without looking at the unit.
    return Orv::Radius::ToString(Orv::Radius::kRelative);
}

Orv::Value pointValue(const QPointF& point)
{
    Orv::ValueArray array;
    array.Append(Orv::Value(point.x()));
    array.Append(Orv::Value(point.y()));
    return Orv::Value(array);
}

double clampInside(double value)
{
    // For example 1.2 becomes 0.99999 and -0.1 becomes 0.
    if (value > kInsideLimit)
        return kInsideLimit;
    return value < 0 ? 0 : value;
}

QPointF clampInside(const QPointF& point)
{
    return {clampInside(point.x()), clampInside(point.y())};
}

double clampUnit(double value)
{
    return std::max(0.0, std::min(1.0, value));
}

// Stored numbers come from outside: a missing one reads as 0, one that is
// not finite spoils the whole geometry.
class NumberReader {
public:
    double number(const Orv::Value& value)
    {
        const double read = value.AsDouble();
        if (!std::isfinite(read)) {
            // Reading goes on with 0, so the caller can build the whole shape and ask once at the
            // end instead of after each number.
            finite = false;
            return 0;
        }
        return read;
    }
    double number(const Orv::IReadableDictionary& dictionary, const std::string& key)
    {
        return number(dictionary.GetValueForKey(key));
    }
    QPointF point(const Orv::IReadableDictionary& dictionary, const std::string& key)
    {
        const Orv::ValueArray array = dictionary.GetValueForKey(key).AsValueArray();
        return {number(array.GetValueAtIndex(0)), number(array.GetValueAtIndex(1))};
    }

    // Falls from true to false and is not raised again, so each geometry needs a reader of its
    // own.
    bool finite = true;
};

// Mapping of normalized image coordinates to preview pixels and the visible
// part of the preview, for the present zoom and image.
struct PreviewMapping {
    // Takes zoom, image size and visible part as they are now, so a mapping is made afresh for
    // each update and not kept. The navigator is held by reference and must outlive it.
    PreviewMapping(const image::ZoomUIController& zoom, const image::NavigatorUIController& navigator)
        : navigator(navigator), image(zoom.originalImageSize()), shown(navigator.currentImageRect()),
          factor(zoom.zoomFactor()), navigatorVisible(navigator.enabled())
    {
    }
    QPointF point(const QPointF& p) const
    {
        // In a 4000 x 3000 image shown from (1000, 500) on at factor 0.5, the point (0.5, 0.5) is
        // pixel (2000, 1500) and lands at (500, 500) in the preview.
        return {(image.width() * p.x() - shown.x()) * factor, (image.height() * p.y() - shown.y()) * factor};
    }
    double distance(double d) const { return navigator.mapNormalizedDistanceToPreview(d); }
    QRect area() const
    {
        // Starts at (0, 0) because point() has already taken off the corner of the visible part.
        return {0, 0, static_cast<int>(std::round(shown.width() * factor)),
                static_cast<int>(std::round(shown.height() * factor))};
    }
    bool shows(const QPointF& previewPoint) const { return area().contains(previewPoint.toPoint()); }

    const image::NavigatorUIController& navigator;
    QSize image;
    QRect shown;
    double factor;
    bool navigatorVisible;
};

template <typename T>
bool refresh(T& member, const T& value)
{
    // QPointF compares approximately, so a move too small to matter counts as none and the member
    // keeps its old value.
    if (member == value)
        return false;
    member = value;
    return true;
}

bool refreshNumber(double& member, double value)
{
    // Compared exactly, unlike the points: the smallest difference is stored and reported as a
    // change.
    if (member == value)
        return false;
    member = value;
    return true;
}

bool pointsEqual(const QPolygonF& a, const QPolygonF& b)
{
    // Vertices are compared in their order, so the same outline begun at another vertex counts as
    // different.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i]))
            return false;
    }
    return true;
}

bool near(double a, double b)
{
    // An absolute tolerance, the same for normalized sizes, preview sizes and degrees: 0.2 and
    // 0.2000005 are equal, 0.2 and 0.20001 are not.
    return std::abs(a - b) < 1e-6;
}

} // namespace

// ---- PointGeometry

PointGeometry::PointGeometry(QPointF center, double diameter_, double diameterUi)
    : m_center(center), diameter(diameter_), diameter_ui(diameterUi)
{
}

bool PointGeometry::equals(const IControlGeometry& other) const
{
    // For another kind of shape the cast gives null and the answer is false. Preview values take
    // part as well, so the same point mapped at two zoom levels is not equal.
    const auto* point = dynamic_cast<const PointGeometry*>(&other);
    return point && m_center == point->m_center && center_ui == point->center_ui &&
           near(diameter, point->diameter) && near(diameter_ui, point->diameter_ui);
}

void PointGeometry::writeToDictionary(Orv::IWritableDictionary& dictionary) const
{
    dictionary.SetValueForKey(kCenter, pointValue(m_center));
    // The dictionary holds the radius and the member the diameter: 0.4 is written as 0.2, and the
    // reader doubles it again.
    dictionary.SetValueForKey(kRadius, Orv::Value(diameter * 0.5));
    dictionary.SetValueForKey(kRadiusUnit, Orv::Value(radiusUnitText()));
}

bool PointGeometry::setCenter(const QPointF& point)
{
    // Taken as given, without the clamping that the centres of lines and ellipses get.
    return refresh(m_center, point);
}

std::pair<bool, bool> PointGeometry::updateViewGeometry(const image::ZoomUIController& zoom,
                                                        const image::NavigatorUIController& navigator)
{
    const PreviewMapping map(zoom, navigator);
    bool changed = refresh(center_ui, map.point(m_center));
    // The refresh stands before "|| changed" so that it always runs. The other way round, a moved
    // centre would end the expression early and leave the diameter stale. The other shapes keep to
    // the same order.
    changed = refreshNumber(diameter_ui, map.distance(diameter)) || changed;
    // While the navigator is not enabled the point counts as visible wherever it lies.
    return {changed, !map.navigatorVisible || map.shows(center_ui)};
}

QString PointGeometry::displayName() const
{
    return translated(QT_TRANSLATE_NOOP("ui::controlPoint::LocalAdjustmentsController", "Control Point"));
}

// ---- LineGeometry

LineGeometry::LineGeometry(QPointF point, bool axial_)
    : fullCorrectionPoint(point), noCorrectionPoint(point.x(), point.y() + 0.2), m_referenceColorPoint(point),
      axial(axial_)
{
}

LineGeometry::LineGeometry(QPointF full, QPointF no, QPointF reference, bool axial_)
    : fullCorrectionPoint(full), noCorrectionPoint(no), m_referenceColorPoint(reference), axial(axial_)
{
}

bool LineGeometry::equals(const IControlGeometry& other) const
{
    const auto* line = dynamic_cast<const LineGeometry*>(&other);
    return line && fullCorrectionPoint == line->fullCorrectionPoint &&
           fullCorrectionPoint_ui == line->fullCorrectionPoint_ui && noCorrectionPoint == line->noCorrectionPoint &&
           noCorrectionPoint_ui == line->noCorrectionPoint_ui && m_referenceColorPoint == line->m_referenceColorPoint &&
           referenceColorPoint_ui == line->referenceColorPoint_ui;
}

void LineGeometry::writeToDictionary(Orv::IWritableDictionary& dictionary) const
{
    dictionary.SetValueForKey(kFullCorrectionPoint, pointValue(fullCorrectionPoint));
    dictionary.SetValueForKey(kNoCorrectionPoint, pointValue(noCorrectionPoint));
    dictionary.SetValueForKey(kReferenceColorPoint, pointValue(m_referenceColorPoint));
}

bool LineGeometry::intersects(const QRectF& normalized) const
{
    // Only the two end points are tested, not the stretch between them.
    return normalized.contains(fullCorrectionPoint) || normalized.contains(noCorrectionPoint);
}

bool LineGeometry::setCenter(const QPointF& point)
{
    // The full-correction point serves as the line's centre.
    if (point == fullCorrectionPoint)
        return false;
    // Has to be asked before the move: afterwards the centre has left the reference point behind,
    // and one that was never set apart would look as if it had been.
    const bool separate = referenceDiffersFromCenter();
    const QPointF displacement = point - fullCorrectionPoint;
    fullCorrectionPoint = clampInside(point);
    // The other end moves by the same offset and is not clamped, so it may lie outside the image.
    noCorrectionPoint += displacement;
    // A reference point that sat on the centre goes along with it; one that was set apart stays
    // where it is.
    if (!separate)
        setReferenceColorPoint(fullCorrectionPoint);
    return true;
}

std::pair<bool, bool> LineGeometry::updateViewGeometry(const image::ZoomUIController& zoom,
                                                       const image::NavigatorUIController& navigator)
{
    const PreviewMapping map(zoom, navigator);
    bool changed = refresh(fullCorrectionPoint_ui, map.point(fullCorrectionPoint));
    changed = refresh(noCorrectionPoint_ui, map.point(noCorrectionPoint)) || changed;
    changed = refresh(referenceColorPoint_ui, map.point(m_referenceColorPoint)) || changed;
    // A line counts as visible whatever part of the image is shown.
    return {changed, true};
}

QString LineGeometry::displayName() const
{
    return translated(QT_TRANSLATE_NOOP("ui::controlPoint::LocalAdjustmentsController", "Control Line"));
}

void LineGeometry::setReferenceColorPoint(const QPointF& point)
{
    if (!(point == m_referenceColorPoint))
        m_referenceColorPoint = clampInside(point);
}

// ---- EllipsePointGeometry

EllipsePointGeometry::EllipsePointGeometry(QPointF center) : m_center(center), m_referenceColorPoint(center) {}

// One radius for both axes makes a circle with its reference point on the centre. The preview
// radii hold the normalized value until updateViewGeometry first runs.
EllipsePointGeometry::EllipsePointGeometry(QPointF center, double radius)
    : m_center(center), m_referenceColorPoint(center), minorRadius(radius), minorRadius_ui(radius),
      majorRadius(radius), majorRadius_ui(radius)
{
}

EllipsePointGeometry::EllipsePointGeometry(QPointF center, QPointF reference, double minor, double minorUi,
                                           double major, double majorUi, double rotation_)
    : m_center(center), m_referenceColorPoint(reference), minorRadius(minor), minorRadius_ui(minorUi),
      majorRadius(major), majorRadius_ui(majorUi), rotation(rotation_)
{
}

bool EllipsePointGeometry::equals(const IControlGeometry& other) const
{
    const auto* e = dynamic_cast<const EllipsePointGeometry*>(&other);
    return e && m_center == e->m_center && center_ui == e->center_ui &&
           m_referenceColorPoint == e->m_referenceColorPoint && referenceColorPoint_ui == e->referenceColorPoint_ui &&
           near(minorRadius, e->minorRadius) && near(minorRadius_ui, e->minorRadius_ui) &&
           near(majorRadius, e->majorRadius) && near(majorRadius_ui, e->majorRadius_ui) && near(rotation, e->rotation);
}

void EllipsePointGeometry::writeToDictionary(Orv::IWritableDictionary& dictionary) const
{
    dictionary.SetValueForKey(kCenter, pointValue(m_center));
    dictionary.SetValueForKey(kReferenceColorPoint, pointValue(m_referenceColorPoint));
    // The minor radius goes under the plain radius key and the major one under that of the second
    // axis. The reader relies on this pairing. Unlike a point's diameter, both are written without
    // halving.
    dictionary.SetValueForKey(kRadius, Orv::Value(minorRadius));
    dictionary.SetValueForKey(kRadiusOfSecondAxis, Orv::Value(majorRadius));
    dictionary.SetValueForKey(kRadiusUnit, Orv::Value(radiusUnitText()));
    dictionary.SetValueForKey(kAngleOfSecondAxis, Orv::Value(rotation));
    dictionary.SetValueForKey(kReferenceColorPoint, pointValue(m_referenceColorPoint));
}

bool EllipsePointGeometry::setCenter(const QPointF& point)
{
    const bool separate = referenceDiffersFromCenter();
    // Clamped before the comparison, so dragging further outwards from a centre already at the
    // edge reports no change. The question about the reference point comes earlier still, for it
    // needs the old centre.
    const QPointF inside = clampInside(point);
    if (inside == m_center)
        return false;
    m_center = inside;
    if (!separate)
        setReferenceColorPoint(m_center);
    return true;
}

std::pair<bool, bool> EllipsePointGeometry::updateViewGeometry(const image::ZoomUIController& zoom,
                                                               const image::NavigatorUIController& navigator)
{
    const PreviewMapping map(zoom, navigator);
    bool changed = refresh(center_ui, map.point(m_center));
    changed = refresh(referenceColorPoint_ui, map.point(m_referenceColorPoint)) || changed;
    changed = refreshNumber(minorRadius_ui, map.distance(minorRadius)) || changed;
    changed = refreshNumber(majorRadius_ui, map.distance(majorRadius)) || changed;
    // Either handle in sight is enough, since the reference point may lie far from the centre.
    return {changed, !map.navigatorVisible || map.shows(center_ui) || map.shows(referenceColorPoint_ui)};
}

QString EllipsePointGeometry::displayName() const
{
    return translated(QT_TRANSLATE_NOOP("ui::controlPoint::LocalAdjustmentsController", "Control Point"));
}

void EllipsePointGeometry::setReferenceColorPoint(const QPointF& point)
{
    if (!(point == m_referenceColorPoint))
        m_referenceColorPoint = clampInside(point);
}

// ---- PolygonGeometry

PolygonGeometry::PolygonGeometry(QPointF firstPoint)
    : m_center(firstPoint), polygon({firstPoint}), m_referenceColorPoint(firstPoint), m_complete(false)
{
}

// A polygon made from a list of vertices is complete at once, while one made from its first point
// stays open until setComplete.
PolygonGeometry::PolygonGeometry(const QPolygonF& polygon_, std::optional<QPointF> reference)
    : polygon(polygon_), m_complete(true)
{
    // The centre must be known before the next line, which falls back on it when no reference
    // point is given.
    m_center = vertexMean();
    m_referenceColorPoint = reference.value_or(m_center);
}

bool PolygonGeometry::equals(const IControlGeometry& other) const
{
    const auto* p = dynamic_cast<const PolygonGeometry*>(&other);
    return p && m_center == p->m_center && center_ui == p->center_ui &&
           m_referenceColorPoint == p->m_referenceColorPoint && referenceColorPoint_ui == p->referenceColorPoint_ui &&
           pointsEqual(polygon, p->polygon);
}

void PolygonGeometry::writeToDictionary(Orv::IWritableDictionary& dictionary) const
{
    // Vertices are written flat, x before y: (0.1, 0.2) and (0.3, 0.4) become 0.1, 0.2, 0.3, 0.4.
    // The reader takes them back in pairs.
    Orv::ValueArray path;
    for (const QPointF& vertex : polygon) {
        path.Append(Orv::Value(vertex.x()));
        path.Append(Orv::Value(vertex.y()));
    }
    dictionary.SetValueForKey(kPath, Orv::Value(path));
    dictionary.SetValueForKey(kFeatherRadiusUnit, Orv::Value(radiusUnitText()));
    // A point is written in either case, so a reference point that was never set apart is stored
    // at the centre.
    dictionary.SetValueForKey(kReferenceColorPoint,
                              pointValue(referenceDiffersFromCenter() ? m_referenceColorPoint : m_center));
}

std::pair<bool, bool> PolygonGeometry::updateViewGeometry(const image::ZoomUIController& zoom,
                                                          const image::NavigatorUIController& navigator)
{
    const PreviewMapping map(zoom, navigator);
    QPolygonF mapped;
    mapped.reserve(polygon.size());
    for (const QPointF& vertex : polygon)
        mapped.append(map.point(vertex));
    bool changed = false;
    // The mapped outline is replaced as a whole or left alone, so an update with the same zoom and
    // visible part reports no change.
    if (!pointsEqual(polygon_ui, mapped)) {
        polygon_ui = mapped;
        changed = true;
    }
    changed = refresh(center_ui, map.point(m_center)) || changed;
    changed = refresh(referenceColorPoint_ui, map.point(m_referenceColorPoint)) || changed;
    const QRectF area(map.area());
    // A polygon still being drawn counts as visible wherever its points lie, as its centre is not
    // settled yet.
    const bool visible = !map.navigatorVisible || area.contains(center_ui) || area.contains(referenceColorPoint_ui) ||
                         !m_complete;
    return {changed, visible};
}

QString PolygonGeometry::displayName() const
{
    return translated(QT_TRANSLATE_NOOP("ui::controlPoint::LocalAdjustmentsController", "Control Polygon"));
}

void PolygonGeometry::setReferenceColorPoint(const QPointF& point)
{
    if (!(point == m_referenceColorPoint))
        m_referenceColorPoint = clampInside(point);
}

QPointF PolygonGeometry::vertexMean() const
{
    // Without vertices there is no mean and the division below would be by zero, so the present
    // centre is kept.
    if (polygon.isEmpty())
        return m_center;
    QPointF sum;
    for (const QPointF& vertex : polygon)
        sum += vertex;
    // This is the mean of the corners, not the centre of the area: (0, 0), (1, 0), (1, 1), (0, 1)
    // give (0.5, 0.5), but more vertices along one side pull it that way.
    return sum / static_cast<double>(polygon.size());
}

void PolygonGeometry::insertPoint(const QPointF& point, int index)
{
    // An index past the end appends and a negative one inserts in front. The centre is not worked
    // out anew here; setComplete or moveHandles does that.
    polygon.insert(std::clamp<qsizetype>(index, 0, polygon.size()), point);
}

void PolygonGeometry::removeLastPoint()
{
    if (!polygon.isEmpty())
        polygon.removeLast();
}

void PolygonGeometry::moveHandles(const QSet<int>& indexes, const QPointF& offset)
{
    // As many indexes as vertices is taken to mean all of them, so the shape is moved as a whole
    // through its centre. The count alone decides.
    if (indexes.size() == polygon.size()) {
        setCenter(m_center + offset);
        return;
    }
    for (const int index : indexes) {
        // An index that fits no vertex is passed over.
        if (index >= 0 && index < polygon.size())
            polygon[index] += offset;
    }
    // The chosen vertices have already moved, so the centre just follows their new mean;
    // translating here would move the vertices again.
    moveCenter(vertexMean(), false);
}

bool PolygonGeometry::moveCenter(const QPointF& point, bool translateVertices)
{
    // Asked while the centre is still the old one, for the same reason as in a line's setCenter.
    const bool separate = referenceDiffersFromCenter();
    if (m_complete) {
        const QPointF offset = point - m_center;
        if (translateVertices) {
            for (QPointF& vertex : polygon)
                vertex += offset;
        }
        const QPointF moved = m_center + offset;
        if (moved == m_center)
            return false;
        m_center = moved;
    } else {
        // While the polygon is open its vertices stay put whatever translateVertices says, and the
        // centre is simply set.
        if (point == m_center)
            return false;
        m_center = point;
    }
    // As with the other shapes, a reference point that was on the centre follows it.
    if (!separate)
        setReferenceColorPoint(m_center);
    return true;
}

bool PolygonGeometry::setComplete()
{
    // Runs before the flag is raised, so the centre is set straight to the mean of the vertices
    // drawn so far.
    const bool moved = moveCenter(vertexMean(), false);
    const bool wasOpen = !m_complete;
    m_complete = true;
    // Closing an open polygon is a change even if its centre stays; on one already complete, only
    // a moved centre is.
    return moved || wasOpen;
}

// ---- LuminosityMaskGeometry

LuminosityMaskGeometry::LuminosityMaskGeometry(QPointF center, double fadeInEnd_, double fadeInStart_,
                                               double fadeOutEnd_, double fadeOutStart_)
    : m_center(center), fadeInEnd(fadeInEnd_), fadeInStart(fadeInStart_), fadeOutEnd(fadeOutEnd_),
      fadeOutStart(fadeOutStart_)
{
}

bool LuminosityMaskGeometry::equals(const IControlGeometry& other) const
{
    // The fades are compared exactly, without the tolerance used for radii.
    const auto* m = dynamic_cast<const LuminosityMaskGeometry*>(&other);
    return m && m_center == m->m_center && center_ui == m->center_ui && fadeInEnd == m->fadeInEnd &&
           fadeInStart == m->fadeInStart && fadeOutEnd == m->fadeOutEnd && fadeOutStart == m->fadeOutStart;
}

void LuminosityMaskGeometry::writeToDictionary(Orv::IWritableDictionary& dictionary) const
{
    dictionary.SetValueForKey(kFadeInEnd, Orv::Value(fadeInEnd));
    dictionary.SetValueForKey(kFadeInStart, Orv::Value(fadeInStart));
    dictionary.SetValueForKey(kFadeOutEnd, Orv::Value(fadeOutEnd));
    dictionary.SetValueForKey(kFadeOutStart, Orv::Value(fadeOutStart));
    dictionary.SetValueForKey(kCenter, pointValue(m_center));
}

bool LuminosityMaskGeometry::setCenter(const QPointF& point)
{
    return refresh(m_center, point);
}

std::pair<bool, bool> LuminosityMaskGeometry::updateViewGeometry(const image::ZoomUIController& zoom,
                                                                 const image::NavigatorUIController& navigator)
{
    const PreviewMapping map(zoom, navigator);
    const bool changed = refresh(center_ui, map.point(m_center));
    return {changed, !map.navigatorVisible || map.shows(center_ui)};
}

QString LuminosityMaskGeometry::displayName() const
{
    return translated(QT_TRANSLATE_NOOP("ui::controlPoint::LocalAdjustmentsController", "Luminosity Mask"));
}

namespace {

// The mask parameters in the order of `diverges`.
int maskParamIndex(const QString& name)
{
    // The position in this list is the case number in the two switches below and the index into
    // `diverges`, so a change of order has to be made in all of them.
    static const QStringList names{QStringLiteral("FadeInStart"), QStringLiteral("FadeInEnd"),
                                   QStringLiteral("FadeOutStart"), QStringLiteral("FadeOutEnd")};
    // An unknown name gives -1, which the switches send to their default.
    return static_cast<int>(names.indexOf(name));
}

} // namespace

bool LuminosityMaskGeometry::setMaskParam(const QString& name, double value)
{
    // Only the two inner fades, the end of the fade-in and the start of the fade-out, pass on what
    // their setter answers. The outer two are set and answer false, and an unknown name changes
    // nothing.
    switch (maskParamIndex(name)) {
    case 0:
        setFadeInStart(value);
        return false;
    case 1:
        return setFadeInEnd(value);
    case 2:
        return setFadeOutStart(value);
    case 3:
        setFadeOutEnd(value);
        return false;
    default:
        return false;
    }
}

std::optional<double> LuminosityMaskGeometry::maskParam(const QString& name) const
{
    // Until the fades are defined their members hold no usable values, so no parameter has one.
    // Callers can tell this from a fade that is really 0.
    if (!fadesDefined)
        return std::nullopt;
    switch (maskParamIndex(name)) {
    case 0:
        return fadeInStart;
    case 1:
        return fadeInEnd;
    case 2:
        return fadeOutStart;
    case 3:
        return fadeOutEnd;
    default:
        return std::nullopt;
    }
}

bool LuminosityMaskGeometry::setMaskParamDiverges(const QString& name, bool diverging)
{
    const int index = maskParamIndex(name);
    // The sign is tested first, because -1 must not reach the array.
    if (index < 0 || diverges[index] == diverging)
        return false;
    diverges[index] = diverging;
    return true;
}

void LuminosityMaskGeometry::setFadesFromGrayLevel(double grayLevel)
{
    fadesDefined = true;
    // The inner fades lie 11.5 of 255 levels to either side of the gray level, and the outer ones
    // 0.1 further out. A level of 0.5 gives about 0.355, 0.455, 0.545 and 0.645 from fade-in start
    // to fade-out end.
    fadeInEnd = clampUnit(grayLevel - 11.5 / 255);
    fadeOutStart = clampUnit(grayLevel + 11.5 / 255);
    // Worked out from the inner fades after clamping, so these must be set first. At gray level 0
    // both ends of the fade-in are 0. Clamping keeps the four in rising order.
    fadeInStart = clampUnit(fadeInEnd - 0.1);
    fadeOutEnd = clampUnit(fadeOutStart + 0.1);
}

// ---- reader

namespace {

// A value of the kind table counts when it is there: a list or a dictionary
// only when it holds something.
bool present(const Orv::Value& value)
{
    switch (value.GetType()) {
    case Orv::Value::kInvalid:
        return false;
    case Orv::Value::kValueArray:
        return !value.AsValueArray().Empty();
    case Orv::Value::kDictionary:
        return !value.AsDictionary().Empty();
    // A number counts even when it is 0, so a mask whose fade-in starts at 0 is still recognised
    // by that key.
    default:
        return true;
    }
}

Geometry refused(const std::string& what, const Orv::IReadableDictionary& dictionary)
{
    // The whole dictionary goes into the log, since the caller gets nothing but an empty geometry.
    qCritical().noquote() << QString::fromStdString(what + dictionary.StringRepr());
    return {};
}

Geometry readPolygon(const Orv::IReadableDictionary& dictionary, NumberReader& read)
{
    const Orv::ValueArray path = dictionary.GetValueForKey(kPath).AsValueArray();
    // Three numbers or fewer make less than two vertices; that gives an empty geometry without a
    // message.
    if (path.Count() <= 3)
        return {};
    // Tested on the raw list, before any vertex is built from it.
    if (path.Count() / 2 > static_cast<std::size_t>(kMaxPolygonVertices))
        return refused("Too many polygon vertices in ", dictionary);
    QPolygonF polygon;
    // A number left over at the end has no partner and is ignored: five numbers give two vertices.
    for (std::size_t i = 0; i + 1 < path.Count(); i += 2)
        polygon.append(QPointF(read.number(path.GetValueAtIndex(i)), read.number(path.GetValueAtIndex(i + 1))));
    std::optional<QPointF> reference;
    const Orv::ValueArray referencePoint = dictionary.GetValueForKey(kReferenceColorPoint).AsValueArray();
    // Anything but exactly two numbers counts as no reference point, and the polygon then uses its
    // centre.
    if (referencePoint.Count() == 2)
        reference = QPointF(read.number(referencePoint.GetValueAtIndex(0)),
                            read.number(referencePoint.GetValueAtIndex(1)));
    return Geometry(std::make_unique<PolygonGeometry>(polygon, reference));
}

} // namespace

Geometry readGeometryFromDictionary(const Orv::IReadableDictionary& dictionary)
{
    // The order matters when several of these keys are present, because the search stops at the
    // first. Centre and radius would not do as keys here, as more than one kind of shape has them.
    static const std::pair<std::string, Type> kinds[] = {
        {kPositiveControlPoints, PositivePoint}, {kPositiveControlLines, PositiveLine}, {kFadeInStart, LuminosityMask},
        {kRadiusOfSecondAxis, EllipticalPoint},  {kFullCorrectionPoint, AxialLine},    {kPath, PositivePolygon},
    };
    const std::pair<std::string, Type>* found = nullptr;
    for (const auto& kind : kinds) {
        if (present(dictionary.GetValueForKey(kind.first))) {
            found = &kind;
            break;
        }
    }
    if (!found)
        return refused("No geometry in ", dictionary);
    const auto& [key, kind] = *found;
    // For a mask or an ellipse the key holds a plain number rather than a list, which is why the
    // check for an empty list leaves out these two kinds.
    const Orv::ValueArray list = dictionary.GetValueForKey(key).AsValueArray();
    if (kind != LuminosityMask && kind != EllipticalPoint && list.Empty())
        return refused("Empty or wrong type geometry " + key + " in ", dictionary);

    // The one reader goes through every case, including the polygon's helper, so that a bad number
    // found anywhere shows in the check at the end.
    NumberReader read;
    Geometry geometry;
    switch (kind) {
    case PositivePoint: {
        // Only the first entry of the list is used. A stored radius of 0.1 becomes a diameter of
        // 0.2.
        const Orv::Dictionary point = list.GetValueAtIndex(0).AsDictionary();
        geometry = Geometry(std::make_unique<PointGeometry>(read.point(point, kCenter),
                                                            2 * read.number(point, kRadius), 0.2));
        break;
    }
    case PositiveLine:
    case AxialLine: {
        // A line comes in two layouts: flat, with its points in this very dictionary, or nested as
        // the first entry of a list. The type at the top level tells which.
        const bool flat = dictionary.GetValueForKey(kType).AsString() == "AxialGradient";
        const Orv::Dictionary points = flat ? Orv::Dictionary(dictionary, false) : list.GetValueAtIndex(0).AsDictionary();
        // Asked again of the dictionary that was chosen, because a nested line carries its own
        // type.
        const bool axial = points.GetValueForKey(kType).AsString() == "AxialGradient";
        geometry = Geometry(std::make_unique<LineGeometry>(read.point(points, kFullCorrectionPoint),
                                                           read.point(points, kNoCorrectionPoint),
                                                           read.point(points, kReferenceColorPoint), axial));
        break;
    }
    case EllipticalPoint: {
        // Each radius is passed twice, the second time as a first preview value that
        // updateViewGeometry later replaces.
        const double minor = read.number(dictionary, kRadius);
        const double major = read.number(dictionary, kRadiusOfSecondAxis);
        geometry = Geometry(std::make_unique<EllipsePointGeometry>(
            read.point(dictionary, kCenter), read.point(dictionary, kReferenceColorPoint), minor, minor, major, major,
            read.number(dictionary, kAngleOfSecondAxis)));
        break;
    }
    case PositivePolygon:
        geometry = readPolygon(dictionary, read);
        break;
    case LuminosityMask: {
        auto mask = std::make_unique<LuminosityMaskGeometry>(
            read.point(dictionary, kCenter), read.number(dictionary, kFadeInEnd), read.number(dictionary, kFadeInStart),
            read.number(dictionary, kFadeOutEnd), read.number(dictionary, kFadeOutStart));
        // Four zeros are taken as fades that were never set, and maskParam then gives no value for
        // any of them. One fade other than 0 is enough to define all four.
        mask->fadesDefined =
            mask->fadeInEnd != 0 || mask->fadeInStart != 0 || mask->fadeOutEnd != 0 || mask->fadeOutStart != 0;
        geometry = Geometry(std::move(mask));
        break;
    }
    default:
        break;
    }
    // The shape already holds 0 in place of the bad number, and nothing in it would show that, so
    // it is dropped here as a whole.
    if (!read.finite)
        return refused("Not a finite number in geometry ", dictionary);
    return geometry;
}

void keepWithinEditorLimits(const Geometry& geometry, double maxSize)
{
    // A maximum of 0 or less means that there is no upper limit; the lower limit of 0 holds all
    // the same. The geometry is passed as const, yet the shape it holds is changed in place.
    const double largest = maxSize > 0 ? maxSize : std::numeric_limits<double>::max();
    if (auto* point = geometry.as<PointGeometry>())
        point->diameter = storedWithin(point->diameter, 0, largest, QStringLiteral("the control point's diameter"));
    if (auto* ellipse = geometry.as<EllipsePointGeometry>()) {
        ellipse->minorRadius = storedWithin(ellipse->minorRadius, 0, largest, QStringLiteral("the ellipse's radius"));
        ellipse->majorRadius =
            storedWithin(ellipse->majorRadius, 0, largest, QStringLiteral("the ellipse's second radius"));
        // The turn is in degrees; the editors make turns within one revolution either way.
        if (std::abs(ellipse->rotation) > 360) {
            // Takes off whole revolutions, leaving a turn between -180 and 180: 370 becomes 10 and
            // 600 becomes -120. A turn of exactly 360 does not get here and stays.
            const double turned = std::remainder(ellipse->rotation, 360.0);
            qWarning() << "Stored turn" << ellipse->rotation << "of the ellipse is more than a revolution; set to"
                       << turned;
            ellipse->rotation = turned;
        }
    }
    if (auto* mask = geometry.as<LuminosityMaskGeometry>()) {
        // Pairs of pointer and name let one loop change the four members in place, each reported
        // under its stored name.
        for (auto [fade, name] : {std::pair{&mask->fadeInStart, "FadeInStart"}, std::pair{&mask->fadeInEnd, "FadeInEnd"},
                                  std::pair{&mask->fadeOutStart, "FadeOutStart"},
                                  std::pair{&mask->fadeOutEnd, "FadeOutEnd"}})
            *fade = storedWithin(*fade, 0, 1, QString::fromLatin1(name));
    }
}

} // namespace ui::controlPoint
