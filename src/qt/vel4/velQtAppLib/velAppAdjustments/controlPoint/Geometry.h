#pragma once

#include "interfaces/LocalAdjustmentType.h"

#include <orv/Value.h>

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace ui::image {
class ZoomUIController;
class NavigatorUIController;
} // namespace ui::image

namespace ui::controlPoint {

// Stored polygons and lists come from files, presets and the host: longer
// ones are refused rather than read.
inline constexpr int kMaxPolygonVertices = 4096;

// Where a local adjustment applies. Positions are normalized image
// coordinates, lengths fractions of the image diagonal; members ending in
// "_ui" hold the same in preview pixels and are never stored.
class IControlGeometry {
    Q_GADGET

public:
    virtual ~IControlGeometry() = default;
    // False for another class; otherwise the class's members compare.
    virtual bool equals(const IControlGeometry& other) const = 0;
    // The class's own keys; "Type" is added by the adjustment's writer.
    virtual void writeToDictionary(Orv::IWritableDictionary& dictionary) const = 0;
    Q_INVOKABLE virtual ui::controlPoint::Type type() const = 0;
    // The kind the lists show.
    virtual Type displayType() const { return type(); }
    // Stored under "Type".
    virtual std::string dictionaryTypeName() const = 0;
    // The classic list that holds the geometry; none for a luminosity mask.
    virtual std::optional<std::string> listKey() const = 0;
    virtual std::unique_ptr<IControlGeometry> clone() const = 0;
    // Where the colour the adjustment selects is taken.
    virtual QPointF referenceColorPoint() const = 0;
    virtual bool intersects(const QRectF& normalized) const = 0;
    virtual QPointF center() const = 0;
    virtual bool setCenter(const QPointF& point) = 0;
    // Recomputes the "_ui" members: {changed, visible}.
    virtual std::pair<bool, bool> updateViewGeometry(const image::ZoomUIController& zoom,
                                                     const image::NavigatorUIController& navigator) = 0;
    // Translated; the start of default names.
    virtual QString displayName() const = 0;
    virtual void setReferenceColorPoint(const QPointF&) {}
    virtual bool referenceDiffersFromCenter() const { return !(referenceColorPoint() == center()); }
    virtual bool setMaskParam(const QString&, double) { return false; }
    virtual std::optional<double> maskParam(const QString&) const { return std::nullopt; }
    virtual bool setMaskParamDiverges(const QString&, bool) { return false; }

protected:
    IControlGeometry() = default;
    IControlGeometry(const IControlGeometry&) = default;
    IControlGeometry& operator=(const IControlGeometry&) = default;
};

// The one geometry a local adjustment owns, or none; copies clone it.
class Geometry {
public:
    Geometry() = default;
    explicit Geometry(std::unique_ptr<IControlGeometry> geometry) : held(std::move(geometry)) {}
    Geometry(const Geometry& other) : held(other.held ? other.held->clone() : nullptr) {}
    Geometry(Geometry&&) noexcept = default;
    Geometry& operator=(const Geometry& other)
    {
        if (this != &other)
            held = other.held ? other.held->clone() : nullptr;
        return *this;
    }
    Geometry& operator=(Geometry&&) noexcept = default;

    bool operator==(const Geometry& other) const
    {
        if (!held || !other.held)
            return !held && !other.held;
        return held->equals(*other.held);
    }

    explicit operator bool() const { return held != nullptr; }
    IControlGeometry* get() const { return held.get(); }
    IControlGeometry* operator->() const { return held.get(); }
    IControlGeometry& operator*() const { return *held; }
    // The geometry as that class, or null.
    template <typename T>
    T* as() const
    {
        return dynamic_cast<T*>(held.get());
    }

private:
    std::unique_ptr<IControlGeometry> held;
};

// A classic control point: a circle.
class PointGeometry : public IControlGeometry {
    Q_GADGET
    Q_PROPERTY(QPointF center MEMBER m_center)
    Q_PROPERTY(QPointF center_ui MEMBER center_ui)
    Q_PROPERTY(double diameter MEMBER diameter)
    Q_PROPERTY(double diameter_ui MEMBER diameter_ui)

public:
    PointGeometry(QPointF center, double diameter, double diameterUi);

    bool equals(const IControlGeometry& other) const override;
    void writeToDictionary(Orv::IWritableDictionary& dictionary) const override;
    Type type() const override { return PositivePoint; }
    std::string dictionaryTypeName() const override { return "ControlPoint"; }
    std::optional<std::string> listKey() const override { return "PositiveControlPoints"; }
    std::unique_ptr<IControlGeometry> clone() const override { return std::make_unique<PointGeometry>(*this); }
    QPointF referenceColorPoint() const override { return m_center; }
    bool intersects(const QRectF& normalized) const override { return normalized.contains(m_center); }
    QPointF center() const override { return m_center; }
    bool setCenter(const QPointF& point) override;
    std::pair<bool, bool> updateViewGeometry(const image::ZoomUIController& zoom,
                                             const image::NavigatorUIController& navigator) override;
    QString displayName() const override;

    QPointF m_center;
    QPointF center_ui;
    double diameter = 0;
    double diameter_ui = 0;
};

// A control line; axial, it is the new tools' linear gradient.
class LineGeometry : public IControlGeometry {
    Q_GADGET
    Q_PROPERTY(QPointF center READ center WRITE setCenter)
    Q_PROPERTY(QPointF fullCorrectionPoint MEMBER fullCorrectionPoint)
    Q_PROPERTY(QPointF fullCorrectionPoint_ui MEMBER fullCorrectionPoint_ui)
    Q_PROPERTY(QPointF noCorrectionPoint MEMBER noCorrectionPoint)
    Q_PROPERTY(QPointF noCorrectionPoint_ui MEMBER noCorrectionPoint_ui)
    Q_PROPERTY(QPointF referenceColorPoint MEMBER m_referenceColorPoint)
    Q_PROPERTY(QPointF referenceColorPoint_ui MEMBER referenceColorPoint_ui)
    Q_PROPERTY(bool axial MEMBER axial)

public:
    // The outer point 0.2 below the point.
    LineGeometry(QPointF point, bool axial);
    LineGeometry(QPointF full, QPointF no, QPointF reference, bool axial);

    bool equals(const IControlGeometry& other) const override;
    void writeToDictionary(Orv::IWritableDictionary& dictionary) const override;
    Type type() const override { return axial ? AxialLine : PositiveLine; }
    Type displayType() const override { return PositiveLine; }
    std::string dictionaryTypeName() const override { return axial ? "AxialGradient" : "ControlPoint"; }
    std::optional<std::string> listKey() const override { return "PositiveControlLines"; }
    std::unique_ptr<IControlGeometry> clone() const override { return std::make_unique<LineGeometry>(*this); }
    QPointF referenceColorPoint() const override { return m_referenceColorPoint; }
    bool intersects(const QRectF& normalized) const override;
    QPointF center() const override { return fullCorrectionPoint; }
    // Moves the whole line; the centre stays inside the image.
    bool setCenter(const QPointF& point) override;
    std::pair<bool, bool> updateViewGeometry(const image::ZoomUIController& zoom,
                                             const image::NavigatorUIController& navigator) override;
    QString displayName() const override;
    void setReferenceColorPoint(const QPointF& point) override;

    QPointF fullCorrectionPoint;
    QPointF fullCorrectionPoint_ui;
    QPointF noCorrectionPoint;
    QPointF noCorrectionPoint_ui;
    QPointF m_referenceColorPoint;
    QPointF referenceColorPoint_ui;
    bool axial = false;
};

// The new tools' control point: an ellipse that may be turned.
class EllipsePointGeometry : public IControlGeometry {
    Q_GADGET
    Q_PROPERTY(QPointF center MEMBER m_center)
    Q_PROPERTY(QPointF center_ui MEMBER center_ui)
    Q_PROPERTY(QPointF referenceColorPoint MEMBER m_referenceColorPoint)
    Q_PROPERTY(QPointF referenceColorPoint_ui MEMBER referenceColorPoint_ui)
    Q_PROPERTY(double minorRadius MEMBER minorRadius)
    Q_PROPERTY(double minorRadius_ui MEMBER minorRadius_ui)
    Q_PROPERTY(double majorRadius MEMBER majorRadius)
    Q_PROPERTY(double majorRadius_ui MEMBER majorRadius_ui)
    Q_PROPERTY(double rotation MEMBER rotation)

public:
    // Radii of 0.1.
    explicit EllipsePointGeometry(QPointF center);
    EllipsePointGeometry(QPointF center, double radius);
    EllipsePointGeometry(QPointF center, QPointF reference, double minorRadius, double minorRadiusUi,
                         double majorRadius, double majorRadiusUi, double rotation);

    bool equals(const IControlGeometry& other) const override;
    void writeToDictionary(Orv::IWritableDictionary& dictionary) const override;
    Type type() const override { return EllipticalPoint; }
    std::string dictionaryTypeName() const override { return "RadialGradient"; }
    std::optional<std::string> listKey() const override { return "PositiveControlPoints"; }
    std::unique_ptr<IControlGeometry> clone() const override { return std::make_unique<EllipsePointGeometry>(*this); }
    QPointF referenceColorPoint() const override { return m_referenceColorPoint; }
    bool intersects(const QRectF& normalized) const override { return normalized.contains(m_center); }
    QPointF center() const override { return m_center; }
    bool setCenter(const QPointF& point) override;
    std::pair<bool, bool> updateViewGeometry(const image::ZoomUIController& zoom,
                                             const image::NavigatorUIController& navigator) override;
    QString displayName() const override;
    void setReferenceColorPoint(const QPointF& point) override;

    QPointF m_center;
    QPointF center_ui;
    QPointF m_referenceColorPoint;
    QPointF referenceColorPoint_ui;
    double minorRadius = 0.1;
    double minorRadius_ui = 0.1;
    double majorRadius = 0.1;
    double majorRadius_ui = 0.1;
    double rotation = 0;
};

// A polygon drawn dot by dot; open until its first dot is clicked again.
class PolygonGeometry : public IControlGeometry {
    Q_GADGET
    Q_PROPERTY(QPointF center MEMBER m_center)
    Q_PROPERTY(QPointF center_ui MEMBER center_ui)
    Q_PROPERTY(QPolygonF polygon MEMBER polygon)
    Q_PROPERTY(QPolygonF polygon_ui MEMBER polygon_ui)
    Q_PROPERTY(QPointF referenceColorPoint MEMBER m_referenceColorPoint)
    Q_PROPERTY(QPointF referenceColorPoint_ui MEMBER referenceColorPoint_ui)
    Q_PROPERTY(bool complete MEMBER m_complete)

public:
    // Open, with that one dot.
    explicit PolygonGeometry(QPointF firstPoint);
    // Closed; the reference point is the dots' mean unless given.
    explicit PolygonGeometry(const QPolygonF& polygon, std::optional<QPointF> reference = std::nullopt);

    bool equals(const IControlGeometry& other) const override;
    void writeToDictionary(Orv::IWritableDictionary& dictionary) const override;
    Type type() const override { return PositivePolygon; }
    std::string dictionaryTypeName() const override { return "Polygon"; }
    std::optional<std::string> listKey() const override { return "PositiveControlPoints"; }
    std::unique_ptr<IControlGeometry> clone() const override { return std::make_unique<PolygonGeometry>(*this); }
    QPointF referenceColorPoint() const override { return m_referenceColorPoint; }
    bool intersects(const QRectF& normalized) const override { return normalized.contains(m_center); }
    QPointF center() const override { return m_center; }
    bool setCenter(const QPointF& point) override { return moveCenter(point, true); }
    std::pair<bool, bool> updateViewGeometry(const image::ZoomUIController& zoom,
                                             const image::NavigatorUIController& navigator) override;
    QString displayName() const override;
    void setReferenceColorPoint(const QPointF& point) override;

    QPointF vertexMean() const;
    void appendPoint(const QPointF& point) { polygon.append(point); }
    // Before the dot at index.
    void insertPoint(const QPointF& point, int index);
    void removeLastPoint();
    bool complete() const { return m_complete; }
    // Every dot at once moves the whole polygon; otherwise the dots move
    // and the centre follows their mean.
    void moveHandles(const QSet<int>& indexes, const QPointF& offset);
    bool moveCenter(const QPointF& point, bool translateVertices);
    bool setComplete();

    QPointF m_center;
    QPointF center_ui;
    QPolygonF polygon;
    QPolygonF polygon_ui;
    QPointF m_referenceColorPoint;
    QPointF referenceColorPoint_ui;
    bool m_complete = false;
};

// Selects the image by grey level: 0 below fadeInStart, full from fadeInEnd
// to fadeOutStart, 0 above fadeOutEnd. The centre is its handle.
class LuminosityMaskGeometry : public IControlGeometry {
    Q_GADGET
    Q_PROPERTY(QPointF center MEMBER m_center)
    Q_PROPERTY(QPointF center_ui MEMBER center_ui)
    Q_PROPERTY(double fadeInEnd MEMBER fadeInEnd)
    Q_PROPERTY(double fadeInStart MEMBER fadeInStart)
    Q_PROPERTY(double fadeOutEnd MEMBER fadeOutEnd)
    Q_PROPERTY(double fadeOutStart MEMBER fadeOutStart)
    Q_PROPERTY(bool fadesDefined MEMBER fadesDefined)
    Q_PROPERTY(QList<bool> diverges MEMBER diverges)

public:
    LuminosityMaskGeometry(QPointF center, double fadeInEnd, double fadeInStart, double fadeOutEnd,
                           double fadeOutStart);

    bool equals(const IControlGeometry& other) const override;
    void writeToDictionary(Orv::IWritableDictionary& dictionary) const override;
    Type type() const override { return LuminosityMask; }
    std::string dictionaryTypeName() const override { return "LuminosityMask"; }
    std::optional<std::string> listKey() const override { return std::nullopt; }
    std::unique_ptr<IControlGeometry> clone() const override
    {
        return std::make_unique<LuminosityMaskGeometry>(*this);
    }
    QPointF referenceColorPoint() const override { return m_center; }
    bool intersects(const QRectF& normalized) const override { return normalized.contains(m_center); }
    QPointF center() const override { return m_center; }
    bool setCenter(const QPointF& point) override;
    std::pair<bool, bool> updateViewGeometry(const image::ZoomUIController& zoom,
                                             const image::NavigatorUIController& navigator) override;
    QString displayName() const override;
    // True only when a bound of the full plateau changed.
    bool setMaskParam(const QString& name, double value) override;
    std::optional<double> maskParam(const QString& name) const override;
    bool setMaskParamDiverges(const QString& name, bool diverging) override;

    bool setFadeInEnd(double value) { return store(fadeInEnd, value); }
    bool setFadeInStart(double value) { return store(fadeInStart, value); }
    bool setFadeOutEnd(double value) { return store(fadeOutEnd, value); }
    bool setFadeOutStart(double value) { return store(fadeOutStart, value); }
    // The plateau 11.5/255 either side of the level, fades of 0.1 beyond.
    void setFadesFromGrayLevel(double grayLevel);

    QPointF m_center;
    QPointF center_ui;
    double fadeInEnd = 0;
    double fadeInStart = 0;
    double fadeOutEnd = 0;
    double fadeOutStart = 0;
    bool fadesDefined = false;
    QList<bool> diverges{false, false, false, false};

private:
    static bool store(double& field, double value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }
};

// The geometry a stored dictionary describes; empty when none can be read.
Geometry readGeometryFromDictionary(const Orv::IReadableDictionary& dictionary);
// Brings a geometry read from outside within what the editors make: sizes
// from 0 up to maxSize (a point's diameter, an ellipse's radii; no upper
// bound while maxSize is 0), an ellipse's turn within one revolution and a
// luminosity mask's fades within 0..1. Each change is logged.
void keepWithinEditorLimits(const Geometry& geometry, double maxSize);

} // namespace ui::controlPoint
