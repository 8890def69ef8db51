#include "hdrMerge/MergeCorrectionController.h"

#include "dynamicFilters/FractionsUtils.h"
#include "hdrMerge/MergeCorrectionKeys.h"

#include "IHdrProcessingEngine.h"
#include "common/DictionaryUtils.h"

#include <QDebug>
#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ui::hdr {

namespace {

using vel::plugin::common::mergeInto;

const QStringList& evSpacingRows()
{
    static const QStringList rows{
        QStringLiteral("EV Spacing"), QStringLiteral("1/3"),   QStringLiteral("1/2"),   QStringLiteral("2/3"),
        QStringLiteral("1"),          QStringLiteral("1 1/3"), QStringLiteral("1 1/2"), QStringLiteral("1 2/3"),
        QStringLiteral("2"),          QStringLiteral("2 1/3"), QStringLiteral("2 1/2"), QStringLiteral("2 2/3"),
        QStringLiteral("3"),          QStringLiteral("3 1/3"), QStringLiteral("3 1/2"), QStringLiteral("3 2/3"),
        QStringLiteral("4"),          QStringLiteral("4 1/3"), QStringLiteral("4 1/2"), QStringLiteral("4 2/3"),
    };
    return rows;
}

const QString kChromaticAberrationActiveKey = QStringLiteral("HDRLumoChromaticAberrationActive");
const std::string kExposureValuesKey = "ExposureValues";

} // namespace

MergeCorrectionController::MergeCorrectionController(
    const QJsonDocument& config, const std::shared_ptr<vel::plugin::logic::IProcessingEngine>& engine,
    const std::shared_ptr<ui::window::ProgressBarPopupController>& progress, ui::settings::Settings& settings)
    : CorrectionController(engine, progress),
      evSpacing(QStringLiteral("HDRLumoEVSpacing"), evSpacingRows(), evSpacingRows().front(), QString()),
      options(settings)
{
    const MergeCorrectionDescription description = MergeCorrectionDescription::read(config.object());
    activateKeys = description.engineOnKeys;
    correctionsLayout = description.correctionsTemplate;
    for (const auto& [name, correction] : description.corrections) {
        models.emplace(name, std::make_unique<VelCorrectionModel>(correction.parameters, correction.enableKey, name,
                                                                  correction.defaultEnabled, false, nullptr,
                                                                  QString(), QString()));
    }
    evSpacingProxy.setSourceModel(&evSpacing);
    connect(&inputImages, &QAbstractItemModel::dataChanged, this, [this] { updateEngineParameters(nullptr); },
            Qt::DirectConnection);
    connect(&evSpacing, &VelCorrectionStringModel::selectedIndexChanged, this,
            &MergeCorrectionController::onEVSpacingChanged);
}

MergeCorrectionController::~MergeCorrectionController() = default;

VelCorrectionModel* MergeCorrectionController::model(const QString& name) const
{
    const auto found = models.find(name);
    return found == models.end() ? nullptr : found->second.get();
}

void MergeCorrectionController::setValue(int idx, double value, const QString& modelName)
{
    VelCorrectionModel* target = model(modelName);
    if (!target) {
        qWarning() << "Wrong modelName provided to setValue:" << modelName;
        return;
    }
    const QModelIndex row = target->index(idx, 0);
    if (!row.isValid()) {
        qWarning() << "Wrong index provided to setValue:" << idx;
        return;
    }
    setCorrectionEnabled(true, modelName);
    if (std::fabs(row.data(VelCorrectionModel::CurrentValue).toDouble() - value) >= 0.001) {
        target->setFloatData(idx, value);
        updateEngineParameters(nullptr);
    }
    options.recordValue(modelName, idx, value);
}

void MergeCorrectionController::setEV(int idx, const QString& value)
{
    const float parsed = ui::common::parseFloatText(value, {float(MergeInputImagesModel::kMinExposureValue),
                                                            float(MergeInputImagesModel::kMaxExposureValue)});
    inputImages.setExposureValue(idx, ui::common::snapToFraction(parsed), true);
}

void MergeCorrectionController::setCorrectionEnabled(bool enabled, const QString& modelName)
{
    VelCorrectionModel* target = model(modelName);
    if (!target) {
        qWarning() << "Wrong modelName provided to setEnableValue:" << modelName;
        return;
    }
    target->setCorrectionEnabled(enabled);
    if (modelName == kChromaticAberrationModel)
        setChromaticPreviewEnabled(enabled);
    updateEngineParameters(nullptr);
    options.recordCorrectionEnabled(modelName, enabled);
}

void MergeCorrectionController::setEVSpacingValue(int index)
{
    if (index >= evSpacing.rowCount() || index == evSpacing.selectedIndex())
        return;
    evSpacing.setCurrentIndex(index);
}

void MergeCorrectionController::setChromaticPreviewEnabled(bool enabled)
{
    if (enabled == chromaticPreview)
        return;
    chromaticPreview = enabled;
    Q_EMIT chromaticPreviewEnabledChanged();
    if (auto hdr = std::dynamic_pointer_cast<vel::plugin::logic::IHdrProcessingEngine>(processingEngine))
        hdr->setUsePreProcessedImage(enabled);
    updateEngineParameters(nullptr);
}

void MergeCorrectionController::onEVSpacingChanged()
{
    const int selected = evSpacing.selectedIndex();
    if (selected == 0) {
        inputImages.resetExposureValues();
        return;
    }
    const QString label = evSpacingProxy.index(selected, 0).data(VelCorrectionStringModel::Label).toString();
    const float unbounded = std::numeric_limits<float>::max();
    inputImages.applyEVSpacing(ui::common::parseFloatText(label, {-unbounded, unbounded}));
}

QStringList MergeCorrectionController::predefinedEvs() const
{
    static const QStringList texts = [] {
        std::vector<float> values;
        for (int i = -15; i <= 15; ++i) {
            values.push_back(float(i));
            if (i == -15 || i == 15)
                continue;
            for (const char* fraction : {".33", ".51", ".66"})
                values.push_back(QString(QString::number(i) + QLatin1String(fraction)).toFloat());
            if (i == 0) {
                for (const float f : {0.33f, 0.51f, 0.66f})
                    values.push_back(-f);
            }
        }
        std::sort(values.begin(), values.end());
        QStringList result;
        for (const float v : values)
            result << ui::common::floatToDisplayString(v, false);
        return result;
    }();
    return texts;
}

void MergeCorrectionController::registerQMLProperties(QQmlEngine& engine, const QString& prefix)
{
    QQmlContext* context = engine.rootContext();
    context->setContextProperty(prefix + QStringLiteral("Control"), this);
    for (const auto& [name, m] : models)
        context->setContextProperty(prefix + QStringLiteral("Model") + name, m.get());
    context->setContextProperty(prefix + QStringLiteral("ProxyModelHDRLumoEVSpacing"), &evSpacingProxy);
    context->setContextProperty(prefix + QStringLiteral("ModelInputImages"), &inputImages);
}

void MergeCorrectionController::resetToLaunchState()
{
    setChromaticPreviewEnabled(false);
    for (const auto& [name, m] : models) {
        m->resetToDefaults();
        if (name == kChromaticAberrationModel) {
            m->setCorrectionEnabled(launchChromaticAberration());
        } else if (name == kAntiGhostingStrengthModel) {
            m->setFloatData(0, launchGhostReductionStrength());
            m->setCorrectionEnabled(launchGhostReduction());
        } else if (name == kAlignmentModel) {
            m->setCorrectionEnabled(launchCorrectionAlignment());
        }
    }
    evSpacing.setCurrentIndex(evSpacing.defaultIndex());
}

void MergeCorrectionController::setInputImages(const QList<QFileInfo>& files,
                                               const vel::plugin::logic::MergeImagesData& data)
{
    inputImages.setInputImages(files, data);
    updateExposureRange();
}

QUrl MergeCorrectionController::lowestExposureImageUrl() const
{
    const auto& images = inputImages.inputImages();
    const auto lowest = std::min_element(images.begin(), images.end(), [](const auto& a, const auto& b) {
        return a.exposureValue < b.exposureValue;
    });
    return lowest == images.end() ? QUrl() : lowest->url;
}

void MergeCorrectionController::updateExposureRange()
{
    std::vector<double> values;
    for (int row = 0; row < inputImages.rowCount(); ++row)
        values.push_back(inputImages.index(row).data(MergeInputImagesModel::ExposureValueNumberRole).toDouble());
    const std::optional<vel::plugin::common::Interval> range = exposureRange(values);
    VelCorrectionModel* exposure = model(kExposureModel);
    if (!range || !exposure)
        return;
    const int last = exposure->rowCount() - 1;
    exposure->setValueRange(last, *range, *range);
    exposure->setLabels(last, ui::common::floatToDisplayString(float(range->min), false),
                        ui::common::floatToDisplayString(float(range->max), false));
    exposure->resetToDefaults();
}

Orv::Dictionary MergeCorrectionController::correctionsOf(const QJsonObject& layout) const
{
    Orv::Dictionary result;
    for (auto member = layout.begin(); member != layout.end(); ++member) {
        const std::string key = member.key().toStdString();
        if (key == kExposureValuesKey)
            result.SetValueForKey(key, Orv::Value(inputImages.exposureValues()));
        else if (member.value().isObject())
            result.SetValueForKey(key, Orv::Value(correctionsOf(member.value().toObject())));
        else if (const VelCorrectionModel* m = model(member.key()))
            mergeInto(result, m->getParameters());
    }
    return result;
}

Orv::Dictionary MergeCorrectionController::getCorrections(CorrectionsRequest&, const QString&, bool)
{
    Orv::Dictionary result = correctionsOf(correctionsLayout);
    for (const std::string& key : activateKeys)
        result.SetValueForKey(key, Orv::Value(true));
    const VelCorrectionModel* chromatic = model(kChromaticAberrationModel);
    result.SetValueForKey(kChromaticAberrationActiveKey.toStdString(),
                          Orv::Value(chromatic != nullptr && chromatic->correctionEnabled()));
    return result;
}

void MergeCorrectionController::applyCorrections(Orv::Dictionary, std::shared_ptr<Orv::Progress>, bool)
{
    // Stored corrections never change the merge options.
}

} // namespace ui::hdr
