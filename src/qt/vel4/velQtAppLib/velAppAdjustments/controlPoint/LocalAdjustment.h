#pragma once

#include "controlPoint/Geometry.h"
#include "filter/VelParameterInfo.h"

#include <orv/Value.h>

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui::controlPoint {

// Identifies a local adjustment within one image.
using LocalAdjustmentID = int;

using ParameterInfos = std::vector<std::shared_ptr<const VelParameterInfo>>;

// Stored lists of adjustments and of their UI info come from files, presets
// and the host: entries past this many are not read.
inline constexpr std::size_t kMaxStoredLocalAdjustments = 4096;

// Shared copies of the descriptions, in their order; the readers take them.
std::shared_ptr<ParameterInfos> makeSharedParameterInfos(const std::vector<VelParameterInfo>& infos);

// One local adjustment: its identity, geometry, flags and one slider per
// local parameter of the application. It owns the stored forms: the entry
// in the corrections (classic or advanced; the colour filters' variant) and
// the user-interface entry kept beside it.
class LocalAdjustment {
    Q_GADGET

public:
    enum Type { REGULAR = 0, GROUP = 1, GROUP_MAIN = 2 };
    Q_ENUM(Type)

    struct Slider {
        std::shared_ptr<const VelParameterInfo> info;
        double value = 0; // in the slider's units
        bool valueDiverges = false;
        bool isEnabled = true;
    };

    // Hands out an unused id; the readers ask for one instead of a stored id
    // that is not a number.
    using IdSource = std::function<LocalAdjustmentID()>;

    LocalAdjustment(LocalAdjustmentID id, const QString& name, bool active, bool inking, bool inverted,
                    const Geometry& geometry, std::vector<Slider> sliders, bool neutral, bool colorPickerSelected,
                    std::uint64_t filterId);
    // A new adjustment: sliders from the values given, else the defaults.
    LocalAdjustment(LocalAdjustmentID id, const QString& name, const Geometry& geometry,
                    const ParameterInfos& parameters, bool neutral, const Orv::Dictionary& initialValues);

    // An entry of the standard applications, either form. An "Id" that is
    // not a number gets an id of the source, or the entry is refused
    // without one.
    static std::optional<LocalAdjustment> fromDictionary(const Orv::Dictionary& entry, const Orv::ValueArray& uiInfo,
                                                         const ParameterInfos& parameters,
                                                         const IdSource& freshId = {});
    // An entry of the colour filters.
    static std::optional<LocalAdjustment> fromGeometry(const Orv::Dictionary& wrapper, const Orv::ValueArray& uiInfo,
                                                       const ParameterInfos& parameters);
    // The same for the colour filters' classic entries.
    static std::optional<LocalAdjustment> fromGeometryQLXCLassic(const Orv::Dictionary& wrapper,
                                                                 const Orv::ValueArray& uiInfo,
                                                                 const ParameterInfos& parameters);
    static std::vector<Slider> makeSliders(const Orv::Dictionary& entry, const ParameterInfos& parameters,
                                           const Geometry& geometry);
    static std::vector<Slider> makeSlidersFromValues(const ParameterInfos& parameters, const Orv::Dictionary& values);
    static Orv::Dictionary toDictionary(const LocalAdjustment& adjustment, bool advanced);
    static Orv::Dictionary toUIInfoDictionary(const LocalAdjustment& adjustment, bool suppressInking);
    // A point offset by offset on each axis, towards the inside of the area.
    static QPointF findPositionWithOffsetInArea(QPointF point, double offset, QRectF area);

    LocalAdjustmentID id = 0;
    QString name;
    Type kind = REGULAR;
    bool active = true;
    bool visible = false;
    Geometry geometry;
    bool inking = false;
    bool selected = true;
    bool hovered = false;
    bool inverted = false;
    bool colorPickerSelected = false;
    QColor color;
    // The unique id of the dynamic filter it belongs to; 0 for none.
    std::uint64_t filterId = 0;
    std::vector<Slider> sliders;
};

} // namespace ui::controlPoint
