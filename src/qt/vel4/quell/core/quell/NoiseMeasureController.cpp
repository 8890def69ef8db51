/*
 * Measures the noise of the active image, by itself or from rectangles the user draws, and hands
 * the result out as a parameters dictionary. Its state hangs on current, the shared record of the
 * active image: method parameters, measured bytes, profile path, rectangle model and prompt state;
 * without a record the measuring and rectangle methods do nothing. A measurement stores its
 * parameters, asks the engine and goes on in a callback, which drops answers that a later choice
 * or another image has overtaken. Rectangles are kept in normalized image coordinates, with a
 * preview copy derived from them. Editing them after a measurement marks it as modified.
 */
#include "quell/NoiseMeasureController.h"

#include "common/Utils.h"
#include "history/QuellHistoryCommandController.h"
#include "quell/DefaultProfileLoad.h"
#include "image/NavigatorUIController.h"
#include "settings/PropertyControllers.h"
#include "settings/Settings.h"
#include "settings/SettingsPropertyModel.h"

#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include "IGeneralProcessingEngine.h"
#include "common/DictionaryUtils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace ui::quell {

namespace {

// Sides are counted in pixels of the original image; minimumSide and maximumSide turn them into
// fractions of it. The minimum has to stay at or below the maximum, since constrainRect passes
// both to std::clamp, which is undefined otherwise.
constexpr double kMinimumSidePixels = 25.0;
constexpr double kMaximumSidePixels = 255.0;

const std::string kMethodKey = "QuellMeasureMethod";
const std::string kManualRectsKey = "QuellMeasureManualRectangles";
const std::string kBinaryDataKey = "QuellProfileBinaryData";

// Builds a fresh dictionary, so assigning it to the image's parameters also drops entries of the
// former method, such as the manual rectangles.
Orv::Dictionary methodOnly(const char* method)
{
    Orv::Dictionary parameters;
    parameters.SetValueForKey(kMethodKey, Orv::Value(std::string(method)));
    return parameters;
}

// Runs its call when the last copy of the callback that holds it is gone:
// the engine calls an estimation back only when it succeeds, and drops the
// callback with the task in every other case.
class CallbackGone {
public:
    explicit CallbackGone(std::function<void()> call) : call(std::move(call)) {}
    // A copy would run the call a second time from its own destructor, so sharing goes through a
    // shared_ptr.
    CallbackGone(const CallbackGone&) = delete;
    CallbackGone& operator=(const CallbackGone&) = delete;
    ~CallbackGone() { call(); }

private:
    std::function<void()> call;
};

// True for the states that stand for a finished measurement or a loaded profile. The empty and the
// modified states are not among them, which makes markMeasurementModified a no-op once the state
// is already modified.
bool isMeasured(NoiseMeasureController::PromptState state)
{
    using S = NoiseMeasureController::PromptState;
    return state == S::AUTOMATIC || state == S::MANUAL || state == S::FILE || state == S::LAST_USED ||
           state == S::BYTE;
}

} // namespace

// The model is created with the record, so the methods below test current alone before they use
// current->model.
NoiseMeasureController::ImageNoiseInfo::ImageNoiseInfo() : model(std::make_unique<NoiseMeasureModel>()) {}

NoiseMeasureController::NoiseMeasureController(std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine_,
                                               std::shared_ptr<ui::history::HistoryCommandController> history_,
                                               ui::image::NavigatorUIController* navigator_,
                                               ui::settings::Settings& settings_,
                                               std::shared_ptr<ProfilesController> profiles_, QObject* parent)
    : AreaAddingTool(parent), engine(std::move(engine_)), navigator(navigator_), settings(settings_),
      profiles(std::move(profiles_)),
      methodModel(QStringLiteral("NotImportant"), {tr("Automatically"), tr("Manually")})
{
    auto options = std::make_unique<ui::settings::SettingsPropertyModel>(QList<ui::settings::SettingsPropertyModel::Row>{
        {tr("Do Nothing"), QVariant::fromValue(DoNothing)},
        {tr("Auto Profile Image"), QVariant::fromValue(AutoLoadProfile)},
        {tr("Use Last Profile"), QVariant::fromValue(LastUsedProfile)},
        {tr("Load based on EXIF Data"), QVariant::fromValue(ExifDataProfile)},
    });
    // Held by a raw pointer: the settings and the QML context refer to it, while the destructor
    // here deletes it.
    profileSetting = new ui::settings::SettingsPropertyController(settings, std::move(options), 1,
                                                                 kDefaultProfileLoadKey, true);
    if (navigator)
        connect(navigator, &ui::image::NavigatorUIController::imageUpdateRequested, this,
                &NoiseMeasureController::updateRectsUIInfo);
    settings.addPropertyController(profileSetting, ui::settings::Settings::QuellProfile);
    // Gives null for a history of another type; attachToHistory then logs a warning and does
    // nothing.
    history = std::dynamic_pointer_cast<ui::history::QuellHistoryCommandController>(history_);
    // The chosen method is remembered per image: a change of the index goes straight into the
    // record that is current at that moment. setImageNoiseInfo depends on this when it switches
    // records.
    connect(
        &methodModel, &VelCorrectionStringModel::selectedIndexChanged, this,
        [this] {
            if (current)
                current->measureMode = methodModel.selectedIndex();
        },
        Qt::DirectConnection);
    // The engine and its image container are both optional. With them, saving the image also
    // stores its profile as the last used one, and the connection is tied to this object's
    // lifetime.
    if (engine) {
        if (const auto container = engine->getImageContainer())
            ui::common::disconnectOnDestroyed(this, container->imageSaved.connect([this] { saveLastUsedProfile(); }));
    }
}

NoiseMeasureController::~NoiseMeasureController()
{
    current.reset();
    profiles.reset();
    // The settings outlive this controller: they must not reach the setting later.
    settings.removePropertyController(profileSetting);
    delete profileSetting;
    history.reset();
    engine.reset();
}

// ---- State ------------------------------------------------------------------

NoiseMeasureController::PromptState NoiseMeasureController::promptState() const
{
    return current ? current->promptState : PromptState::EMPTY;
}

// Returns the filter to show, which can differ from the stored one. With REDUCE stored and the
// state EMPTY it answers MEASURE; once a measurement moves the state to AUTOMATIC it answers
// REDUCE again, with no call of setActiveFilter. Without a current image the stored value is
// returned as it is.
NoiseMeasureController::QuellActiveFilter NoiseMeasureController::activeFilter() const
{
    // Noise cannot be reduced before something was measured.
    if (current && storedActiveFilter == QuellActiveFilter::REDUCE &&
        (current->promptState == PromptState::EMPTY || current->promptState == PromptState::EMPTY_MODIFIED))
        return QuellActiveFilter::MEASURE;
    return storedActiveFilter;
}

void NoiseMeasureController::setActiveFilter(QuellActiveFilter filter)
{
    if (filter == storedActiveFilter)
        return;
    storedActiveFilter = filter;
    Q_EMIT activeFilterChanged();
}

QAbstractListModel* NoiseMeasureController::noiseRectanglesModel() const
{
    return current ? current->model.get() : nullptr;
}

QString NoiseMeasureController::appliedProfileName() const
{
    if (!current || current->profilePath.isEmpty())
        return {};
    // baseName ends at the first dot, so a file "night.iso800.bin" is shown as "night".
    return QFileInfo(current->profilePath).baseName();
}

// Changes of the prompt state go through here because activeFilter is computed from it. Writing
// the field directly would leave the views without either signal.
void NoiseMeasureController::setPromptState(PromptState state)
{
    if (!current || current->promptState == state)
        return;
    // Taken before the state changes, to be compared with the value after it. With REDUCE stored,
    // going from EMPTY to MANUAL turns the shown filter from MEASURE to REDUCE although
    // storedActiveFilter stays the same.
    const QuellActiveFilter shownBefore = activeFilter();
    current->promptState = state;
    Q_EMIT promptStateChanged();
    // The views bind the highlighted filter and the rectangles' visibility to it.
    if (activeFilter() != shownBefore)
        Q_EMIT activeFilterChanged();
}

// Called by the edits of existing rectangles. A finished measurement no longer matches the
// rectangles after an edit, so the state becomes MEASURED_MODIFIED and the method switches to
// index 1, manual, which makes the next measureNoise use the edited rectangles.
void NoiseMeasureController::markMeasurementModified()
{
    if (!current || !isMeasured(current->promptState))
        return;
    setPromptState(PromptState::MEASURED_MODIFIED);
    methodModel.setCurrentIndex(1);
}

// Needs a shared_ptr that already owns this object: weak_from_this gives an empty pointer inside
// the constructor, which is why this is a separate step after construction.
void NoiseMeasureController::attachToHistory()
{
    if (!history) {
        qWarning() << "Noise measurement without the noise-reduction history";
        return;
    }
    history->setNoiseMeasureController(weak_from_this());
}

// Switches to the record of another image, or to none when info is null. The signals are sent
// without comparing old and new, as the profile, the state and the model all come from the record.
void NoiseMeasureController::setImageNoiseInfo(const std::shared_ptr<ImageNoiseInfo>& info)
{
    const QuellActiveFilter shownBefore = activeFilter();
    // Must come before the method index is set. A change of the index is written into current, so
    // in the other order the new image's method would overwrite the one remembered for the
    // previous image.
    current = info;
    if (current)
        methodModel.setCurrentIndex(current->measureMode);
    Q_EMIT noiseMeasuredChanged();
    Q_EMIT promptStateChanged();
    Q_EMIT modelChanged();
    if (activeFilter() != shownBefore)
        Q_EMIT activeFilterChanged();
}

void NoiseMeasureController::registerQmlProperties(QQmlEngine& qmlEngine, const QString& name)
{
    // The same class is registered under two names, neither of which QML can create; the working
    // instance is the context property set below.
    qmlRegisterUncreatableType<NoiseMeasureController>("PromptState", 1, 0, "PromptState",
                                                       QStringLiteral("Can not create %1 in QML").arg("PromptState"));
    qmlRegisterUncreatableType<NoiseMeasureController>(
        "QuellActiveFilter", 1, 0, "QuellActiveFilter",
        QStringLiteral("Can not create %1 in QML").arg("QuellActiveFilter"));
    QQmlContext* context = qmlEngine.rootContext();
    context->setContextProperty(name, this);
    // The context keeps plain pointers to this object's member and to its setting, so QML must not
    // use them after this controller is destroyed.
    context->setContextProperty(QStringLiteral("NoiseMeasureMethodModel"), &methodModel);
    context->setContextProperty(QStringLiteral("AutoProfileLoadController"), profileSetting);
}

// ---- Measuring --------------------------------------------------------------

void NoiseMeasureController::setAutoMeasureMode(int measureMode)
{
    methodModel.setCurrentIndex(measureMode);
}

void NoiseMeasureController::measureNoise()
{
    if (!current) {
        qInfo() << "Current measurements inaccessible";
        return;
    }
    // Index 0 is the automatic method, in the order of the names given to methodModel in the
    // constructor; any other index measures from the rectangles.
    if (methodModel.selectedIndex() != 0)
        measureManualNoiseProfile();
    else
        measureAutoNoiseProfile();
}

// Sends the image's current parameters to the engine and calls the handler with the answer,
// provided that the image and the choice are still the same. Callers set current->parameters
// first. Without an image or an engine nothing is sent or counted, so no estimationsEnded follows
// from the call.
void NoiseMeasureController::requestEstimation(EstimationResult handler)
{
    if (!current || !engine)
        return;
    std::weak_ptr<NoiseMeasureController> self = weak_from_this();
    // Weak, so a pending estimation does not keep alive the record of an image that was closed
    // meanwhile.
    std::weak_ptr<ImageNoiseInfo> requester = current;
    // A ticket for this request. If it gets 5 and reset then raises noiseChoice to 6, the answer
    // carrying 5 is dropped when it arrives. The counter belongs to the image, so choices made for
    // another image do not disturb it.
    const std::uint64_t choice = ++current->noiseChoice;
    // Counted for each request sent, also for those whose answer will be dropped; endEstimation
    // takes it back when the callback is gone.
    ++estimationsOnTheirWay;
    // The task, and the callback with it, may go on the engine's thread.
    auto gone = std::make_shared<CallbackGone>([self] {
        // The queued call brings endEstimation to the application's thread, whichever thread
        // released the callback. The application is the context object because this controller may
        // be gone by then; the weak pointer is locked only when the queued call runs.
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application,
                [self] {
                    if (const auto controller = self.lock())
                        controller->endEstimation();
                },
                Qt::QueuedConnection);
    });
    // The callback captures gone without using it: the capture alone ties the end of the
    // estimation to the life of the callback, whether it is called or just destroyed.
    engine->requestQuellEstimation(
        [self, requester, choice, handler, gone](const Orv::Dictionary& result) {
            const auto controller = self.lock();
            if (!controller) {
                qInfo() << "Noise estimation dropped: its controller is gone";
                return;
            }
            // The answer belongs to the record that asked for it. Writing it after a switch would
            // give one image the noise of another, so the record must still exist and still be the
            // current one.
            const auto info = requester.lock();
            if (!info || info != controller->current) {
                qInfo() << "Noise estimation dropped: another image is active";
                return;
            }
            if (info->noiseChoice != choice) {
                qInfo() << "Noise estimation dropped: a later profile or measurement replaced it";
                return;
            }
            (controller.get()->*handler)(*info, result);
        },
        Orv::Dictionary(current->parameters, true));
}

// Signals once for a whole group of overlapping requests: with two on their way the first end
// lowers the count to 1 silently, and the second lowers it to 0 and emits estimationsEnded.
void NoiseMeasureController::endEstimation()
{
    if (estimationsOnTheirWay == 0)
        return;
    if (--estimationsOnTheirWay == 0)
        Q_EMIT estimationsEnded();
}

void NoiseMeasureController::measureAutoNoiseProfile()
{
    if (!current)
        return;
    current->parameters = methodOnly("Automatic");
    requestEstimation(&NoiseMeasureController::onAutoEstimation);
    // A measurement replaces a profile loaded from a file, so appliedProfileName becomes empty and
    // restoreNoiseProfile does not go back to that file.
    current->profilePath.clear();
}

// The automatic method chooses its own rectangles, so they come with the answer and replace those
// in the model. The data are stored before the signals, so that listeners asking for
// getNoiseParameters get the new profile.
void NoiseMeasureController::onAutoEstimation(ImageNoiseInfo& info, const Orv::Dictionary& result)
{
    info.noiseData = vel::plugin::common::valueToByteVector(result.GetValueForKey("QuellEstimationProfile"));
    setRectsFromValueArray(result.GetValueForKey("QuellMeasureRectangles").AsValueArray());
    setPromptState(PromptState::AUTOMATIC);
    Q_EMIT noiseMeasuredChanged();
    qInfo() << "Measure auto noise profile";
}

void NoiseMeasureController::measureManualNoiseProfile()
{
    if (!current)
        return;
    Orv::Dictionary parameters = methodOnly("Manual");
    // The rectangles are written into the parameters as they are now, clipped to the image. This
    // is also the set that restoreNoiseProfile puts back later.
    parameters.SetValueForKey(kManualRectsKey, Orv::Value(rectsToValueArray()));
    current->parameters = parameters;
    requestEstimation(&NoiseMeasureController::onManualEstimation);
    current->profilePath.clear();
}

// Unlike the automatic answer this one leaves the model alone, since the rectangles are the user's
// own.
void NoiseMeasureController::onManualEstimation(ImageNoiseInfo& info, const Orv::Dictionary& result)
{
    info.noiseData = vel::plugin::common::valueToByteVector(result.GetValueForKey("QuellEstimationProfile"));
    setPromptState(PromptState::MANUAL);
    Q_EMIT noiseMeasuredChanged();
    qInfo() << "Measure manual noise profile";
}

// Gives the engine the measured bytes along with the method that produced them. With no image or
// no bytes the method is "Skip", so the result always names a method. For "Manual" the rectangles
// are read from the model at the time of the call, not from the stored parameters.
Orv::Dictionary NoiseMeasureController::getNoiseParameters() const
{
    if (!current || current->noiseData.empty())
        return methodOnly("Skip");
    const std::string method = current->parameters.GetValueForKey(kMethodKey).AsString();
    Orv::Dictionary parameters;
    parameters.SetValueForKey(kMethodKey, Orv::Value(method));
    parameters.SetValueForKey(kBinaryDataKey, Orv::Value(Orv::ByteArray(current->noiseData)));
    if (method == "Manual")
        parameters.SetValueForKey(kManualRectsKey, Orv::Value(rectsToValueArray()));
    return parameters;
}

// Tells that a method was chosen, not that noise data exist: after reset the parameters hold
// "Skip" and this is still true.
bool NoiseMeasureController::hasNoiseParameters() const
{
    return current && !current->parameters.Empty();
}

void NoiseMeasureController::reset()
{
    if (!current)
        return;
    // Invalidates an estimation still on its way; otherwise its answer would bring a profile back
    // after the reset.
    ++current->noiseChoice;
    current->profilePath.clear();
    current->parameters = methodOnly("Skip");
    clearRects();
    Q_EMIT noiseMeasuredChanged();
    setPromptState(PromptState::EMPTY);
}

// Rebuilds the state from what the image's record keeps. An automatic profile is measured again;
// for a manual one the rectangles, the state and the method index are put back without a new
// estimation. Otherwise a known profile path is applied again, and with no path the rectangles are
// cleared and the state becomes BYTE.
void NoiseMeasureController::restoreNoiseProfile()
{
    if (!current) {
        qInfo() << "Previous corrections get lost. Nothing to restore";
        return;
    }
    // Read from a copy, because measureAutoNoiseProfile assigns new parameters to the record.
    const Orv::Dictionary parameters(current->parameters, true);
    const std::string method = parameters.GetValueForKey(kMethodKey).AsString();
    if (method == "Automatic") {
        methodModel.setCurrentIndex(0);
        measureAutoNoiseProfile();
    } else if (method == "Manual") {
        setRectsFromValueArray(parameters.GetValueForKey(kManualRectsKey).AsValueArray());
        setPromptState(PromptState::MANUAL);
        methodModel.setCurrentIndex(1);
    } else if (!current->profilePath.isEmpty()) {
        // A copy of the path, so that a change of current->profilePath during the call cannot
        // alter the argument.
        const QString path = current->profilePath;
        applyProfileImpl(path, path == lastProfilePath() ? PromptState::LAST_USED : PromptState::FILE);
    } else {
        clearRects();
        Q_EMIT noiseMeasuredChanged();
        setPromptState(PromptState::BYTE);
    }
}

// ---- Rectangles -------------------------------------------------------------

QSizeF NoiseMeasureController::minimumSide() const
{
    const QSize size = navigator ? navigator->originalImageSize() : QSize();
    // Without a navigator the default QSize has sides of -1; the lower bound of 1 keeps the
    // divisor positive.
    return {kMinimumSidePixels / std::max(1, size.width()), kMinimumSidePixels / std::max(1, size.height())};
}

QSizeF NoiseMeasureController::maximumSide() const
{
    const QSize size = navigator ? navigator->originalImageSize() : QSize();
    return {kMaximumSidePixels / std::max(1, size.width()), kMaximumSidePixels / std::max(1, size.height())};
}

// Maps two opposite corners to the preview. Without a navigator the two coordinate systems are
// treated as the same.
QRectF NoiseMeasureController::toPreview(const QRectF& rect) const
{
    if (!navigator)
        return rect;
    return QRectF(navigator->mapNormalizedToPreview(rect.topLeft()),
                  navigator->mapNormalizedToPreview(rect.bottomRight()));
}

QRectF NoiseMeasureController::toNormalized(const QRectF& rect) const
{
    if (!navigator)
        return rect;
    return QRectF(navigator->mapPreviewToNormalized(rect.topLeft(), false),
                  navigator->mapPreviewToNormalized(rect.bottomRight(), false));
}

// The shared check of the methods that get a row index from outside: logs under the operation's
// name and returns null when there is no image or no such row. The pointer belongs to the current
// record and should not be kept.
NoiseMeasureModel* NoiseMeasureController::modelWithRow(std::size_t index, const char* operation) const
{
    if (!current) {
        qInfo().noquote() << QStringLiteral("%1: no measurement is current").arg(QString::fromLatin1(operation));
        return nullptr;
    }
    if (!current->model->hasRow(index)) {
        qWarning().noquote() << QStringLiteral("%1: no measurement rectangle %2 of %3")
                                    .arg(QString::fromLatin1(operation))
                                    .arg(index)
                                    .arg(current->model->rowCount());
        return nullptr;
    }
    return current->model.get();
}

// Writes the normalized rectangle and its preview copy together, so they cannot drift apart.
// Callers must have checked current and the index.
void NoiseMeasureController::updateRow(std::size_t index, const QRectF& rect)
{
    current->model->setRect(index, {rect, toPreview(rect), true});
}

void NoiseMeasureController::clearRects()
{
    if (current)
        current->model->assign({});
}

void NoiseMeasureController::enableAddingAreaMode()
{
    if (addingAreaEnabled)
        return;
    addingAreaEnabled = true;
    Q_EMIT isAddingAreaEnabledChanged();
}

void NoiseMeasureController::disableAddingAreaMode()
{
    if (!addingAreaEnabled)
        return;
    addingAreaEnabled = false;
    Q_EMIT isAddingAreaEnabledChanged();
}

// First step of drawing a rectangle; dragNewNoiseRect and finishNewNoiseRect go on with the row
// appended here.
void NoiseMeasureController::addNoiseRectAt(QPointF normalizedPoint)
{
    if (!current)
        return;
    // Tried with the smallest size first to find a start that fits. In an image 1000 pixels wide a
    // click at x = 0.99 would end at 1.015, so dx is -0.015 and the start moves to 0.975.
    QRectF rect(normalizedPoint, minimumSide());
    const double dx = rect.right() > 1.0 ? 1.0 - rect.right() : 0.0;
    const double dy = rect.bottom() > 1.0 ? 1.0 - rect.bottom() : 0.0;
    // A new rectangle starts where its smallest size still fits in the image.
    if (dx < 0.0 || dy < 0.0)
        rect.translate(dx, dy);
    // Only the shifted corner is kept. The size stays zero until the drag or finishNewNoiseRect
    // sets it.
    rect.setSize({0.0, 0.0});
    current->model->appendRect({rect, toPreview(rect), false});
    // The first rectangle in an unmeasured image must not look like a changed measurement, so the
    // empty states lead to EMPTY_MODIFIED and the others to MEASURED_MODIFIED.
    const PromptState state = current->promptState;
    setPromptState(state == PromptState::EMPTY || state == PromptState::EMPTY_MODIFIED ? PromptState::EMPTY_MODIFIED
                                                                                       : PromptState::MEASURED_MODIFIED);
}

void NoiseMeasureController::dragNewNoiseRect(QPointF previewPosition)
{
    if (!current || current->model->rowCount() == 0)
        return;
    // The rectangle being drawn is the last row, as addNoiseRectAt appends it.
    const std::size_t last = static_cast<std::size_t>(current->model->rowCount() - 1);
    current->model->deselectAll();
    current->model->selectRect(last, true);
    markMeasurementModified();
    const QPointF point = navigator ? navigator->mapPreviewToNormalized(previewPosition, true) : previewPosition;
    QRectF rect = current->model->at(last).rect;
    // Dragging up or left of the start gives a negative width or height. That is allowed while
    // drawing; finishNewNoiseRect normalizes it.
    rect.setBottomRight(point);
    updateRow(last, constrainRect(ui::DecorationHandlerTypeClass::BOTTOMRIGHT, rect));
}

void NoiseMeasureController::finishNewNoiseRect()
{
    if (!current || current->model->rowCount() == 0)
        return;
    const std::size_t last = static_cast<std::size_t>(current->model->rowCount() - 1);
    QRectF rect = current->model->at(last).rect.normalized();
    updateRow(last, rect);
    const QSizeF minimum = minimumSide();
    // Matters for a click without a drag, where the size is still zero: the rectangle then gets
    // the smallest size, growing right and down from its corner.
    rect.setWidth(std::max(rect.width(), minimum.width()));
    rect.setHeight(std::max(rect.height(), minimum.height()));
    updateRow(last, rect);
}

// Moves one edge, one corner or, for CENTER, the whole rectangle, then limits the result with
// constrainRect. The touched rectangle becomes the only selected one.
void NoiseMeasureController::moveHandler(std::size_t index, ui::DecorationHandlerType handlerType, QPointF point)
{
    NoiseMeasureModel* model = modelWithRow(index, "moveHandler");
    if (!model)
        return;
    model->deselectAll();
    model->selectRect(index, true);
    markMeasurementModified();
    // The pointer position in normalized coordinates, for the edge and corner handles. CENTER uses
    // the raw point instead.
    const QPointF p = navigator ? navigator->mapPreviewToNormalized(point, true) : point;
    QRectF rect = model->at(index).rect;
    using H = ui::DecorationHandlerTypeClass;
    switch (handlerType) {
    case H::TOPLEFT:
        rect.setTopLeft(p);
        break;
    case H::TOPRIGHT:
        rect.setTopRight(p);
        break;
    case H::BOTTOMRIGHT:
        rect.setBottomRight(p);
        break;
    case H::BOTTOMLEFT:
        rect.setBottomLeft(p);
        break;
    case H::LEFT:
        rect.setLeft(p.x());
        break;
    case H::TOP:
        rect.setTop(p.y());
        break;
    case H::RIGHT:
        rect.setRight(p.x());
        break;
    case H::BOTTOM:
        rect.setBottom(p.y());
        break;
    case H::CENTER:
        // The point is a displacement of the frame on the preview.
        rect = toNormalized(model->at(index).uiRect.translated(point));
        break;
    }
    updateRow(index, constrainRect(handlerType, rect));
}

// Limits the size by moving back just the edges that the handler drags, so the opposite ones stay
// put. CENTER keeps the size and shifts the rectangle into the image.
QRectF NoiseMeasureController::constrainRect(ui::DecorationHandlerType handler, QRectF rect) const
{
    const QSizeF minimum = minimumSide();
    const QSizeF maximum = maximumSide();
    // The magnitude is clamped and the sign put back, because a side dragged past its opposite is
    // negative. With limits 0.025 and 0.255 a width of -0.01 becomes -0.025.
    const double cw = std::copysign(std::clamp(std::abs(rect.width()), minimum.width(), maximum.width()), rect.width());
    const double ch =
        std::copysign(std::clamp(std::abs(rect.height()), minimum.height(), maximum.height()), rect.height());
    // The signed excess to take away. A width of 0.4 limited to 0.255 gives 0.145: a right handle
    // moves its edge left by that much, a left handle moves its edge right.
    const double ex = rect.width() - cw;
    const double ey = rect.height() - ch;
    using H = ui::DecorationHandlerTypeClass;
    switch (handler) {
    case H::TOPLEFT:
        return rect.adjusted(ex, ey, 0, 0);
    case H::TOPRIGHT:
        return rect.adjusted(0, ey, -ex, 0);
    case H::BOTTOMRIGHT:
        return rect.adjusted(0, 0, -ex, -ey);
    case H::BOTTOMLEFT:
        return rect.adjusted(ex, 0, 0, -ey);
    case H::LEFT:
        return rect.adjusted(ex, 0, 0, 0);
    case H::TOP:
        return rect.adjusted(0, ey, 0, 0);
    case H::RIGHT:
        return rect.adjusted(0, 0, -ex, 0);
    case H::BOTTOM:
        return rect.adjusted(0, 0, 0, -ey);
    case H::CENTER: {
        // The shift that brings the rectangle back inside: a left edge at -0.1 gives 0.1, a right
        // edge at 1.2 gives -0.2, and 0 means it already fits. Adding it to both edges leaves the
        // size unchanged.
        const double dx = rect.left() < 0.0 ? -rect.left() : (rect.right() > 1.0 ? 1.0 - rect.right() : 0.0);
        const double dy = rect.top() < 0.0 ? -rect.top() : (rect.bottom() > 1.0 ? 1.0 - rect.bottom() : 0.0);
        return rect.adjusted(dx, dy, dx, dy);
    }
    }
    return rect;
}

// Turns negative sides, left by a handle dragged past the opposite edge, into positive ones
// covering the same area.
void NoiseMeasureController::normalizeRect(std::size_t index)
{
    NoiseMeasureModel* model = modelWithRow(index, "normalizeRect");
    if (!model)
        return;
    updateRow(index, model->at(index).rect.normalized());
}

void NoiseMeasureController::selectRect(std::size_t index, bool select,
                                        ui::controlPoint::LocalAdjustmentSelectTypeClass::Value selectType)
{
    NoiseMeasureModel* model = modelWithRow(index, "selectRect");
    if (!model)
        return;
    // A simple selection replaces the former one; the other types change this row and leave the
    // rest as they are.
    if (selectType == ui::controlPoint::LocalAdjustmentSelectTypeClass::SimpleSelect)
        model->deselectAll();
    model->selectRect(index, select);
}

void NoiseMeasureController::selectElementsByRect(QRect rect, bool appendToOthers)
{
    if (!current)
        return;
    // Converted first because the corners differ: QRect(0, 0, 10, 10) has its bottom right at (9,
    // 9), the QRectF at (10, 10).
    const QRectF band(rect);
    QPointF topLeft = band.topLeft();
    QPointF bottomRight = band.bottomRight();
    if (navigator) {
        topLeft = navigator->clampToVisibleImage(topLeft);
        bottomRight = navigator->clampToVisibleImage(bottomRight);
    }
    current->model->selectElementsByRect(QRectF(topLeft, bottomRight), !appendToOthers);
}

void NoiseMeasureController::removeSelectedNoiseRects()
{
    if (!current || !current->model->hasSelectedRects())
        return;
    // The popup answers later, perhaps after this controller is gone, so the callback holds it
    // weakly and checks for a current image again.
    std::weak_ptr<NoiseMeasureController> self = weak_from_this();
    auto onDelete = [self](const ui::velControls::PopupContent*) {
        const auto controller = self.lock();
        if (!controller || !controller->current)
            return;
        controller->markMeasurementModified();
        controller->current->model->removeSelectedRects();
    };
    ui::velControls::PopupController::instance().showPopup(new ui::velControls::PopupContent(
        ui::velControls::PopupContent::DoNotShowAgainPopup, tr("Warning"),
        tr("Do you really want to delete selected Measurement Rectangle(s)?"), QStringLiteral("showDeleteRectPopup"),
        {tr("Delete now"), tr("Cancel")}, {onDelete}, false));
}

// Recomputes the preview copies when the navigator asks for an update. The normalized rectangles
// are the source and do not change, so repeated updates add no rounding error.
void NoiseMeasureController::updateRectsUIInfo()
{
    if (!current) {
        qInfo() << "Nothing to update!";
        return;
    }
    std::vector<NoiseRectInfo> rects = current->model->elems();
    for (NoiseRectInfo& info : rects)
        info.uiRect = toPreview(info.rect);
    current->model->assign(rects);
}

NoiseRectInfo NoiseMeasureController::rectFromValue(const Orv::Value& value) const
{
    const Orv::Dictionary entry = value.AsDictionary();
    const QRectF rect(entry.GetValueForKey("x").AsDouble(), entry.GetValueForKey("y").AsDouble(),
                      entry.GetValueForKey("width").AsDouble(), entry.GetValueForKey("height").AsDouble());
    return {rect, toPreview(rect), false};
}

// Replaces the whole list, unlike addNoiseRectAt; an empty array clears it.
void NoiseMeasureController::setRectsFromValueArray(const Orv::ValueArray& rects)
{
    if (!current)
        return;
    std::vector<NoiseRectInfo> infos;
    for (const Orv::Value& value : rects)
        infos.push_back(rectFromValue(value));
    current->model->assign(infos);
}

// The counterpart of setRectsFromValueArray, with the same four keys in normalized coordinates.
// Without an image the array is empty.
Orv::ValueArray NoiseMeasureController::rectsToValueArray() const
{
    Orv::ValueArray array;
    if (!current)
        return array;
    for (const NoiseRectInfo& info : current->model->elems()) {
        // A rectangle may reach past the image, so the part outside is cut off: x = 0.99 with
        // width 0.025 is written with width 0.01. One wholly outside becomes an entry of zeros,
        // which keeps the number of entries equal to the rows.
        const QRectF clipped = info.rect.intersected(QRectF(0.0, 0.0, 1.0, 1.0));
        Orv::Dictionary entry;
        entry.SetValueForKey("x", Orv::Value(clipped.x()));
        entry.SetValueForKey("y", Orv::Value(clipped.y()));
        entry.SetValueForKey("width", Orv::Value(clipped.width()));
        entry.SetValueForKey("height", Orv::Value(clipped.height()));
        array.Append(Orv::Value(entry));
    }
    return array;
}

} // namespace ui::quell
