/*
 * Converts local adjustments between their in-memory form and Orv dictionaries, and builds their
 * sliders. A reader takes the geometry first, then the id, then uses the id to find the UI info
 * holding the name and display flags, and last fills the sliders from the places their parameter
 * infos name. The writer uses the same placement rules, but the shape of its result depends on the
 * application type and on the advanced flag. Sliders hold UI values while dictionaries hold engine
 * values, so both directions convert. Reader and writer must change together, or stored
 * adjustments no longer load as they were saved.
 */
#include "controlPoint/LocalAdjustment.h"

#include "common/ApplicationConfiguration.h"

#include <QDebug>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace ui::controlPoint {

namespace {

// These spellings are part of the stored format: changing one makes existing entries unreadable.
const std::string kId = "Id";
const std::string kCorrections = "Corrections";
const std::string kGeometry = "Geometry";
const std::string kOptions = "Options";
const std::string kDisabled = "Disabled";
const std::string kComplement = "Complement";
const std::string kType = "Type";
const std::string kMaskValue = "MaskValue";
const std::string kUIParams = "UIParams";
const std::string kName = "Name";
const std::string kInking = "Inking";
const std::string kColorPickerSelected = "ColorPickerSelected";

bool isColorLumo()
{
    return common::ApplicationConfiguration::instance().type() == common::ApplicationConfiguration::ColorLumo;
}

// The application's nested section of local parameters; empty for none.
std::string localParamsSection()
{
    const QJsonValue section =
        common::ApplicationConfiguration::instance().correctionConfig().object().value(QStringLiteral("localParamsSection"));
    return section.isString() ? section.toString().toStdString() : std::string();
}

void merge(Orv::Dictionary& into, const Orv::Dictionary& from)
{
    // A key present in both takes the value of the second dictionary, so the order of merges
    // decides which value wins.
    for (const std::string& key : from.GetKeys())
        into.SetValueForKey(key, from.GetValueForKey(key));
}

// The leading decimal number of the text; throws as std::stoi does.
LocalAdjustmentID parseId(const std::string& text)
{
    // "12abc" gives 12; text without a leading number and numbers too large for an int throw, and
    // both exceptions derive from std::exception, which the callers catch.
    return std::stoi(text);
}

// The UI-info entries that are read.
std::size_t readableCount(const Orv::ValueArray& uiInfo)
{
    // Entries past the limit are ignored, so an id found only there counts as having no UI info.
    return std::min(uiInfo.Count(), kMaxStoredLocalAdjustments);
}

// The first UI-info entry of the id.
std::optional<Orv::Dictionary> uiInfoOf(const Orv::ValueArray& uiInfo, LocalAdjustmentID id)
{
    for (std::size_t i = 0; i < readableCount(uiInfo); ++i) {
        const Orv::Dictionary info = uiInfo.GetValueAtIndex(i).AsDictionary();
        bool isInt = false;
        const int infoId = info.GetValueForKey(kId).AsInt(&isInt);
        // Without the isInt test, an entry lacking a usable integer id could match through
        // whatever the failed conversion returned.
        if (isInt && infoId == id)
            return info;
    }
    return std::nullopt;
}

QString nameOf(const std::optional<Orv::Dictionary>& info)
{
    // An empty name is only warned about, because the constructor then makes one from the geometry
    // and the id.
    const QString name = info ? QString::fromStdString(info->GetValueForKey(kName).AsString()) : QString();
    if (name.isEmpty())
        qWarning() << "can not read name from Dictionary";
    return name;
}

bool appliesTo(const VelParameterInfo& info, const Geometry& geometry)
{
    // The geometry's type is the bit number in the parameter's set of kinds. A null geometry
    // matches no parameter, so reading keeps the defaults and writing skips the sliders.
    return geometry && info.geometries.test(static_cast<std::size_t>(geometry->type()));
}

enum class Place { Geometry, Corrections, Root, Nowhere, LocalSection };

Place placeOf(const VelParameterInfo& info)
{
    // A missing location and an empty one differ: the first means the local section, the second
    // that the parameter is not stored at all. Unknown location names also end up in the local
    // section.
    if (!info.locationInDic)
        return Place::LocalSection;
    const QString& location = *info.locationInDic;
    if (location == QLatin1String("Geometry"))
        return Place::Geometry;
    if (location == QLatin1String("Corrections"))
        return Place::Corrections;
    if (location == QLatin1String("Root"))
        return Place::Root;
    if (location.isEmpty())
        return Place::Nowhere;
    return Place::LocalSection;
}

// Reads the flat form, where one wrapper holds the geometry, the flags and, under UIParams, the
// id. An unreadable id rejects the entry, as there is no source of fresh ids here.
std::optional<LocalAdjustment> readColorFilterEntry(const Orv::Dictionary& wrapper, const Orv::ValueArray& uiInfo,
                                                    const ParameterInfos& parameters, const char* idWarning)
{
    const Geometry geometry = readGeometryFromDictionary(wrapper);
    if (!geometry) {
        qCritical() << "Failed to convert Dictionary to Control Point! Not all reqired keys present";
        return std::nullopt;
    }
    LocalAdjustmentID id = 0;
    try {
        id = parseId(wrapper.GetValueForKey(kUIParams).AsDictionary().GetValueForKey(kId).AsString());
    } catch (const std::exception& error) {
        qWarning().noquote() << idWarning << error.what();
        return std::nullopt;
    }
    const std::optional<Orv::Dictionary> info = uiInfoOf(uiInfo, id);
    const QString name = nameOf(info);
    const bool inking = info && info->GetValueForKey(kInking).AsBool();
    const bool inverted = wrapper.GetValueForKey(kComplement).AsBool();

    // makeSliders expects an entry with corrections and a geometry, so the wrapper is dressed up
    // as one. The corrections are empty, which leaves parameters placed there at their defaults.
    Orv::Dictionary entry;
    entry.SetValueForKey(kCorrections, Orv::Value(Orv::Dictionary()));
    entry.SetValueForKey(kGeometry, Orv::Value(wrapper));
    std::vector<LocalAdjustment::Slider> sliders = LocalAdjustment::makeSliders(entry, parameters, geometry);

    // While another adjustment is inked, the stored flag is the inked
    // display's: the adjustment's own lies in its UI info.
    bool anyInked = false;
    for (std::size_t i = 0; i < readableCount(uiInfo) && !anyInked; ++i)
        anyInked = uiInfo.GetValueAtIndex(i).AsDictionary().GetValueForKey(kInking).AsBool();
    // With A inked and B not, B's wrapper may say disabled while its UI info says enabled; B is
    // then read as active. A itself, being inked, still uses its wrapper. Without UI info B counts
    // as enabled.
    const bool disabled = (!anyInked || inking) ? wrapper.GetValueForKey(kDisabled).AsBool()
                                                : info && info->GetValueForKey(kDisabled).AsBool();
    return LocalAdjustment(id, name, !disabled, inking, inverted, geometry, std::move(sliders), false, false, 0);
}

} // namespace

// Copies each info once into shared read-only storage, so the result does not depend on the vector
// passed in.
std::shared_ptr<ParameterInfos> makeSharedParameterInfos(const std::vector<VelParameterInfo>& infos)
{
    auto shared = std::make_shared<ParameterInfos>();
    shared->reserve(infos.size());
    for (const VelParameterInfo& info : infos)
        shared->push_back(std::make_shared<const VelParameterInfo>(info));
    return shared;
}

LocalAdjustment::LocalAdjustment(LocalAdjustmentID id_, const QString& name_, bool active_, bool inking_,
                                 bool inverted_, const Geometry& geometry_, std::vector<Slider> sliders_, bool neutral,
                                 bool colorPickerSelected_, std::uint64_t filterId_)
    : id(id_), name(name_), active(active_), geometry(geometry_), inking(inking_), inverted(inverted_),
      filterId(filterId_), sliders(std::move(sliders_))
{
    // An adjustment with id 7 and no name gets the geometry's display name followed by " 7".
    if (name.isEmpty() && geometry)
        name = geometry->displayName() + QLatin1Char(' ') + QString::number(id);
    // A geometry whose reference lies away from its centre turns the flag on even when the caller
    // passes false.
    colorPickerSelected = colorPickerSelected_ || (geometry && geometry->referenceDiffersFromCenter());
    // Runs after the sliders are filled, so a neutral default replaces any value given for that
    // parameter; parameters without one keep theirs.
    if (neutral) {
        for (Slider& slider : sliders) {
            if (slider.info && slider.info->neutralLocalAdjDefaultValue)
                slider.value = *slider.info->neutralLocalAdjDefaultValue;
        }
    }
}

LocalAdjustment::LocalAdjustment(LocalAdjustmentID id_, const QString& name_, const Geometry& geometry_,
                                 const ParameterInfos& parameters, bool neutral, const Orv::Dictionary& initialValues)
    : LocalAdjustment(id_, name_, true, false, false, geometry_, makeSlidersFromValues(parameters, initialValues),
                      neutral, false, 0)
{
}

std::vector<LocalAdjustment::Slider> LocalAdjustment::makeSlidersFromValues(const ParameterInfos& parameters,
                                                                            const Orv::Dictionary& values)
{
    std::vector<Slider> sliders;
    sliders.reserve(parameters.size());
    for (const auto& info : parameters) {
        // Initial values are taken as UI values, with no conversion or clamping, unlike the engine
        // values makeSliders reads. A missing key gives the parameter's default.
        const Orv::Value value = values.GetValueForKey(info->name.toStdString());
        sliders.push_back({info, value.IsValid() ? value.AsDouble() : info->defaultValue, false, true});
    }
    return sliders;
}

std::optional<LocalAdjustment> LocalAdjustment::fromDictionary(const Orv::Dictionary& entry,
                                                               const Orv::ValueArray& uiInfo,
                                                               const ParameterInfos& parameters,
                                                               const IdSource& freshId)
{
    static const char* const kMissing = "Failed to convert Dictionary to Control Point! Not all reqired keys present";
    // The keys only have to be present: an empty corrections dictionary is accepted and leaves the
    // sliders read from it at their defaults.
    if (!entry.GetValueForKey(kCorrections).IsValid() || !entry.GetValueForKey(kGeometry).IsValid() ||
        !entry.GetValueForKey(kId).IsValid()) {
        qCritical() << kMissing;
        return std::nullopt;
    }
    const Orv::Value storedGeometry = entry.GetValueForKey(kGeometry);
    // A classic entry stores its geometry as a dictionary, an advanced one as an array in which
    // toDictionary puts the background at index 0 and the adjustment's own mask at index 1.
    const bool classic = storedGeometry.IsTypeEqual(Orv::Value::kDictionary);
    const Orv::Dictionary geometryDictionary =
        classic ? storedGeometry.AsDictionary() : storedGeometry.AsValueArray().GetValueAtIndex(1).AsDictionary();
    const Geometry geometry = readGeometryFromDictionary(geometryDictionary);
    if (!geometry) {
        qCritical() << kMissing;
        return std::nullopt;
    }

    LocalAdjustmentID id = 0;
    try {
        id = parseId(entry.GetValueForKey(kId).AsString());
    } catch (const std::exception& error) {
        qWarning().noquote() << "ID_KEY is not a number. Exception handled:" << error.what();
        // Two such entries would share one id, and every lookup by id would
        // reach the first.
        if (!freshId)
            return std::nullopt;
        // The UI info below is searched with this fresh id, since the stored one could not be
        // read.
        id = freshId();
    }

    const std::optional<Orv::Dictionary> info = uiInfoOf(uiInfo, id);
    const QString name = nameOf(info);
    const bool inking = info && info->GetValueForKey(kInking).AsBool();
    const bool colorPicker = info && info->GetValueForKey(kColorPickerSelected).AsBool();
    // The disabled and complement flags sit in a separate options dictionary in classic entries,
    // but inside the mask element in advanced ones.
    const Orv::Dictionary options = classic ? entry.GetValueForKey(kOptions).AsDictionary() : geometryDictionary;
    const bool disabled = options.GetValueForKey(kDisabled).AsBool();
    const bool inverted = options.GetValueForKey(kComplement).AsBool();
    return LocalAdjustment(id, name, !disabled, inking, inverted, geometry, makeSliders(entry, parameters, geometry),
                           false, colorPicker, 0);
}

std::optional<LocalAdjustment> LocalAdjustment::fromGeometry(const Orv::Dictionary& wrapper,
                                                             const Orv::ValueArray& uiInfo,
                                                             const ParameterInfos& parameters)
{
    return readColorFilterEntry(wrapper, uiInfo, parameters, "ElementId is not a number. Exception handled: ");
}

// Differs from fromGeometry only in the warning logged for an unreadable id.
std::optional<LocalAdjustment> LocalAdjustment::fromGeometryQLXCLassic(const Orv::Dictionary& wrapper,
                                                                       const Orv::ValueArray& uiInfo,
                                                                       const ParameterInfos& parameters)
{
    return readColorFilterEntry(wrapper, uiInfo, parameters,
                                "ElementId is not a number - LA skipped. Exception handled: ");
}

// Gives every parameter a slider, in parameter order. One that does not apply to this geometry, or
// has no usable stored number, gets its default, so callers can count on the full set.
std::vector<LocalAdjustment::Slider> LocalAdjustment::makeSliders(const Orv::Dictionary& entry,
                                                                  const ParameterInfos& parameters,
                                                                  const Geometry& geometry)
{
    std::vector<Slider> sliders;
    if (parameters.empty())
        return sliders;
    const Orv::Value stored = entry.GetValueForKey(kGeometry);
    const Orv::Dictionary wrapper = stored.AsDictionary();
    Orv::Dictionary geometryDictionary;
    bool legacy = false;
    for (const char* listKey : {"PositiveControlPoints", "PositiveControlLines"}) {
        const Orv::Value list = wrapper.GetValueForKey(listKey);
        if (list.IsValid()) {
            // Only the first list element is read; toDictionary writes exactly one.
            geometryDictionary = list.AsValueArray().GetValueAtIndex(0).AsDictionary();
            legacy = true;
            break;
        }
    }
    if (!legacy) {
        qDebug() << "No legacy LA found";
        // Without a legacy list, ColorLumo keeps the geometry values directly in the wrapper,
        // while the other applications keep them in the mask element at index 1.
        geometryDictionary = isColorLumo() ? wrapper : stored.AsValueArray().GetValueAtIndex(1).AsDictionary();
    }
    const Orv::Dictionary corrections = entry.GetValueForKey(kCorrections).AsDictionary();
    const std::string sectionName = localParamsSection();
    // With no section configured, local parameters lie directly among the corrections, just as
    // toDictionary merges them.
    const Orv::Dictionary section =
        sectionName.empty() ? corrections : corrections.GetValueForKey(sectionName).AsDictionary();

    sliders.reserve(parameters.size());
    for (const auto& info : parameters) {
        double value = info->defaultValue;
        if (appliesTo(*info, geometry)) {
            const Orv::Dictionary* source = nullptr;
            switch (placeOf(*info)) {
            case Place::Geometry:
                source = &geometryDictionary;
                break;
            case Place::Corrections:
                source = &corrections;
                break;
            case Place::Root:
                source = &wrapper;
                break;
            // The source stays null, so the slider keeps its default.
            case Place::Nowhere:
                break;
            case Place::LocalSection:
                source = &section;
                break;
            }
            bool isNumber = false;
            // isNumber stays false when there is no source or no number, and the test below also
            // drops NaN and infinity; the default then remains. Otherwise storedEngineValue has
            // the first say, and the plain number read here serves when it gives none.
            const double read = source ? source->GetValueForKey(info->name.toStdString()).AsDouble(&isNumber) : 0;
            // Clamped to the slider's range, as the slider would keep it.
            if (isNumber && std::isfinite(read))
                value = info->uiValue(info->storedEngineValue(*source).value_or(read));
        }
        sliders.push_back({info, value, false, true});
    }
    return sliders;
}

// Produces one of three shapes: a flat wrapper for ColorLumo, a classic entry with separate
// options, or an advanced entry whose geometry is an array of background and mask.
Orv::Dictionary LocalAdjustment::toDictionary(const LocalAdjustment& adjustment, bool advanced)
{
    const bool colorLumo = isColorLumo();
    Orv::Dictionary geometryDictionary;
    if (adjustment.geometry)
        adjustment.geometry->writeToDictionary(geometryDictionary);
    Orv::Dictionary corrections;
    Orv::Dictionary root;
    Orv::Dictionary local;
    for (const Slider& slider : adjustment.sliders) {
        // Sliders exist for parameters of other kinds too; they are left out here so that they
        // don't reach the stored entry.
        if (!slider.info || !appliesTo(*slider.info, adjustment.geometry))
            continue;
        const Orv::Value value(slider.info->uiValueRange.mapTo(slider.info->engineValueRange, slider.value));
        const std::string key = slider.info->name.toStdString();
        switch (placeOf(*slider.info)) {
        case Place::Geometry:
            geometryDictionary.SetValueForKey(key, value);
            break;
        case Place::Corrections:
            corrections.SetValueForKey(key, value);
            break;
        case Place::Root:
            // Root values are kept only for the classic ColorLumo form; in the other forms such a
            // parameter is not written.
            if (colorLumo && !advanced)
                root.SetValueForKey(key, value);
            break;
        case Place::Nowhere:
            break;
        case Place::LocalSection:
            local.SetValueForKey(key, value);
            break;
        }
    }
    const std::string sectionName = localParamsSection();
    // Without a section the local values go straight into the corrections and win over equal keys;
    // with one they are nested under its name, even when there are none.
    if (sectionName.empty())
        merge(corrections, local);
    else
        corrections.SetValueForKey(sectionName, Orv::Value(local));

    Orv::Dictionary wrapper;
    if (adjustment.geometry)
        wrapper.SetValueForKey(kType, Orv::Value(adjustment.geometry->dictionaryTypeName()));
    const std::optional<std::string> listKey = adjustment.geometry ? adjustment.geometry->listKey() : std::nullopt;
    // A geometry without a list key is written flat even in classic form. Otherwise its values go
    // into a one-element list, the layout makeSliders looks for first.
    if (advanced || !listKey) {
        merge(wrapper, geometryDictionary);
    } else {
        Orv::ValueArray list;
        list.Append(Orv::Value(geometryDictionary));
        wrapper.SetValueForKey(*listKey, Orv::Value(list));
        // Root values belong beside the list, not inside its element, because makeSliders reads
        // them from the wrapper.
        if (colorLumo)
            merge(wrapper, root);
    }
    Orv::Dictionary options;
    options.SetValueForKey(kDisabled, Orv::Value(!adjustment.active));
    options.SetValueForKey(kComplement, Orv::Value(adjustment.inverted));
    const std::string idText = std::to_string(adjustment.id);

    if (colorLumo) {
        // Starts from any UIParams already in the wrapper, so that its other entries survive when
        // the id is added.
        Orv::Dictionary uiParams = wrapper.GetValueForKey(kUIParams).AsDictionary();
        uiParams.SetValueForKey(kId, Orv::Value(idText));
        wrapper.SetValueForKey(kUIParams, Orv::Value(uiParams));
        merge(wrapper, options);
        // The flat form ends here: the corrections gathered above are not part of it, and the id
        // under UIParams is where readColorFilterEntry looks.
        return wrapper;
    }
    Orv::Dictionary entry;
    entry.SetValueForKey(kId, Orv::Value(idText));
    entry.SetValueForKey(kCorrections, Orv::Value(corrections));
    if (!advanced) {
        entry.SetValueForKey(kOptions, Orv::Value(options));
        entry.SetValueForKey(kGeometry, Orv::Value(wrapper));
        return entry;
    }
    // The flags go into the mask element, since fromDictionary takes them from there for an
    // advanced entry.
    merge(wrapper, options);
    wrapper.SetValueForKey(kMaskValue, Orv::Value(wrapper.GetValueForKey(kType).AsString() == "RadialGradient" ? 1.0 : 0.975));
    Orv::Dictionary background;
    background.SetValueForKey(kType, Orv::Value("Background"));
    background.SetValueForKey(kMaskValue, Orv::Value(0.0));
    Orv::ValueArray elements;
    // The background has to come first, because the readers take the mask from index 1.
    elements.Append(Orv::Value(background));
    elements.Append(Orv::Value(wrapper));
    entry.SetValueForKey(kGeometry, Orv::Value(elements));
    return entry;
}

Orv::Dictionary LocalAdjustment::toUIInfoDictionary(const LocalAdjustment& adjustment, bool suppressInking)
{
    Orv::Dictionary info;
    // Stored as an integer, unlike the text id in the entry itself: uiInfoOf skips an id that is
    // not an integer.
    info.SetValueForKey(kId, Orv::Value(static_cast<std::int32_t>(adjustment.id)));
    info.SetValueForKey(kName, Orv::Value(adjustment.name.toStdString()));
    // Suppressing affects only the written flag; the adjustment stays inked.
    info.SetValueForKey(kInking, Orv::Value(adjustment.inking && !suppressInking));
    info.SetValueForKey(kColorPickerSelected, Orv::Value(adjustment.colorPickerSelected));
    // Repeats the flag of the entry, so that readColorFilterEntry can recover the adjustment's own
    // state while another one is inked.
    info.SetValueForKey(kDisabled, Orv::Value(!adjustment.active));
    return info;
}

QPointF LocalAdjustment::findPositionWithOffsetInArea(QPointF point, double offset, QRectF area)
{
    if (!area.contains(point)) {
        qCritical() << "Given point not in target area, cannot calculate offset for new point";
        return {0, 0};
    }
    // Each axis decides for itself: the offset is added if the point stays in the area, otherwise
    // subtracted. In a unit square with offset 0.1, (0.95, 0.5) becomes (0.85, 0.6).
    const double x = area.contains(QPointF(point.x() + offset, point.y())) ? point.x() + offset : point.x() - offset;
    const double y = area.contains(QPointF(point.x(), point.y() + offset)) ? point.y() + offset : point.y() - offset;
    return {x, y};
}

} // namespace ui::controlPoint
