/*
 * Supplies the title and explanation for the element under the pointer. QML sets the current id,
 * the change signal triggers a TimedAction, and that emits iHTextChanged, upon which bindings read
 * header and message again. Both go through getText(), which finds the id's row in a static table,
 * translates it and fills in what two of the entries need. A second table maps engine filter keys
 * to help ids. The show flag is read from the settings at construction and written back at
 * destruction.
 */
#include "instantHelp/InstantHelpController.h"

#include "common/ApplicationConfiguration.h"
#include "common/UrlGenerator.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlContext>
#include <QQmlEngine>

namespace ui::instantHelp {

// A namespace-scope const is local to its source file by default; the extern declaration in the
// included header is what makes this one visible elsewhere.
const QString kUserGuideLinkFormat = QStringLiteral("<br><br><a href=\"%1\"><font color=\"#E0A11A\">%2</font></a>");

namespace {

// The shipped translations use this context, one letter off the class name.
constexpr const char* kTextContext = "ui::instanteHelp::InstantHelpController";
// Serves the two inserted words, "Ctrl" and "User Guide", while the rows of the table use the
// context above. Merging the two would make lookups miss, because Qt matches the context exactly.
constexpr const char* kClassContext = "ui::instantHelp::InstantHelpController";
// Constructor and destructor must use the same key, or the stored choice is not found at the next
// start.
const QString kShowKey = QStringLiteral("showInstantHelp");

// This text and the five below are each shared by two rows. They are also translation keys, so a
// change of wording needs the same change in the translation files.
const char* const kPresetsText =
    "Browse the camera presets by group and click one to apply its look to the image.";
const char* const kCustomPresetsText = "Browse, apply and manage the presets you have saved yourself.";
const char* const kImportedPresetsText = "Browse, apply and manage the presets you have imported.";
const char* const kManageText = "Step back and forth through the corrections you have made to the image.";
const char* const kSaveAsText = "Save the image under a new name or in another format.";
const char* const kSaveText = "Save the image with the corrections applied.";

using H = InstantHelpController;
// One row per help id: title, then explanation, both in English and translated only in getText().
// An id added to the enum needs a row here, or its header and message stay empty. Invalid has a
// row too, so the general hint shows before anything is hovered. The %1 in the VaryButton row is
// filled by getText(); a marker in another row would be shown as it stands.
const std::pair<int, std::pair<const char*, const char*>> kRows[] = {
    {H::Invalid, {"Instant Help", "Hover the element and we will explain how to use it."}},
    {H::InstantHelp,
     {"Instant Help",
      "Use the cursor to explore the functionality of Zozura Lumo Pro by hovering over selected features."}},
    {H::FilterHeader, {"The Camera Selector", "Choose the camera whose look the filters recreate."}},
    {H::BasicAdjustment, {"Basic Adjustments", "Adjust brightness, contrast, saturation and the other basics of the image."}},
    {H::Bokeh, {"Bokeh", "Blur the background with the soft, round highlights of a wide-open lens."}},
    {H::DirtAndScratches, {"Dirt & Scratches", "Add the dust and scratches of an old print or negative."}},
    {H::DoubleExposure, {"Double Exposure", "Blend a second image into the photograph as a double exposure."}},
    {H::FilmType, {"Film Type", "Give the image the colors and grain of a film stock."}},
    {H::Frames, {"Frames", "Put a frame of an old print around the image."}},
    {H::LensDistortion, {"Lens Distortion", "Bend the image as a simple lens would."}},
    {H::LensVignette, {"Lens Vignette", "Darken or lighten the corners of the image."}},
    {H::LevelsAndCurves, {"Levels & Curves", "Shape the tones of the image with levels and a curve."}},
    {H::LightLeaks, {"Light Leaks", "Add the glow of light leaking into the camera."}},
    {H::MotionBlur, {"Motion Blur", "Blur the image in one or more directions as if the camera moved."}},
    {H::Multilens, {"Multilens", "Repeat the image as a multi-lens camera would."}},
    {H::PhotoPlate, {"Photo Plate", "Give the image the look of an old photographic plate."}},
    {H::ZoomAndRotateBlur, {"Zoom & Rotate Blur", "Blur the image around a point as if zooming or turning."}},
    {H::PresetHeader, {"Camera Presets", kPresetsText}},
    {H::PresetGroup, {"Cameras", "Show the presets of one camera group."}},
    {H::PresetFavorite, {"Favorite preset", "Mark the preset as a favorite to find it quickly."}},
    {H::DefaultPreset, {"Camera Presets", kPresetsText}},
    {H::CustomPreset, {"Custom Preset Browser", kCustomPresetsText}},
    {H::ImportPreset, {"Imported Preset Browser", kImportedPresetsText}},
    {H::CustomPresetHeader, {"Custom Preset Browser", kCustomPresetsText}},
    {H::CustomPresetMenu, {"Custom Presets Menu", "Add, export or remove your custom presets."}},
    {H::CustomPresetMenuAdd, {"Add Preset", "Save the current settings as a new custom preset."}},
    {H::CustomPresetMenuExport, {"Export Custom Presets", "Export your custom presets to a file."}},
    {H::ImportPresetHeader, {"Imported Preset Browser", kImportedPresetsText}},
    {H::ImportPresetMenu, {"Imported Presets Menu", "Import, export or remove imported presets."}},
    {H::ImportPresetMenuImport, {"Import Preset", "Import presets from a file."}},
    {H::ImportPresetMenuExport, {"Export Imported Presets", "Export the imported presets to a file."}},
    {H::FavoritesFilter, {"Favorites Filter", "Show only your favorite presets."}},
    {H::RecentlyFilter,
     {"Recently Used Filter", "The Presets section allows to filter and display 10 Recently Used presets. Click on "
                              "the Recently Used button to filter them."}},
    {H::History, {"History Browser", "See every correction made to the image and go back to any of them."}},
    {H::ExpandCollapse, {"Panel Display", "Expand or collapse all panels at once."}},
    {H::SingleImageView, {"Single Image View", "Show the corrected image alone."}},
    {H::SplitView, {"Split Preview", "Show the original and the corrected image divided by a movable line."}},
    {H::SideBySideView, {"Side-by-Side View", "Show the original and the corrected image next to each other."}},
    {H::ZoomFit, {"Zoom Fit", "Fit the whole image into the preview."}},
    {H::ZoomFill, {"Zoom Fill", "Fill the preview with the image."}},
    {H::ZoomRation, {"Zoom 1:1", "Show the image at its actual pixels."}},
    {H::ZoomBox, {"Zoom View", "Choose the zoom level of the preview."}},
    {H::NonDestructiveCheck,
     {"Resume Editing",
      "Get an advantage to resume editing later with the active Non-destructive edits check-box."}},
    {H::ConvertToSmartObjectCheck,
     {"Resume Editing", "Get an advantage to resume editing later with the Adobe Photoshop smart-objects."}},
    {H::AboutButton, {"About Zozura Lumo", "Show the version and the legal notes of the application."}},
    {H::LoupeDisplay, {"Loupe Display", "Show a magnified part of the image under the pointer."}},
    {H::HistogramDisplay, {"Histogram display", "Show the distribution of the tones of the image."}},
    {H::HistogramShadow, {"Show Clipped Shadows", "Mark the areas that are pure black."}},
    {H::HistogramHighlight, {"Show Clipped Highlights", "Mark the areas that are pure white."}},
    {H::EnableDisableFilter, {"Filter On/Off Box", "Switch the filter on or off."}},
    {H::ResetFilter, {"Filter Reset Button", "Set the filter back to its starting values."}},
    {H::SavePreset, {"Save Presets Button", "Save the current settings as a preset."}},
    {H::VaryButton,
     {"Vary Button",
      "Subtly randomizes the effect of the combined filter.<ul style=\"margin: -22\"><li>Hold the Alt key while "
      "clicking this button for a dramatic change</li><li>Hold the Shift key while clicking this button for a more "
      "dramatic change (change of the decorations and textures)</li><li>Hold Shift+%1+Alt while clicking this "
      "button for a random selection of filters.</li></ul>"}},
    {H::ControlPoint, {"Add Control Point", "Place a control point to correct one area of the image."}},
    {H::MenuOpen, {"Open New Image", "Open another image."}},
    {H::MenuQuit, {"Close Plugin", "Close the application."}},
    {H::MenuSave, {"Save", kSaveText}},
    {H::MenuSaveAs, {"Save As", kSaveAsText}},
    {H::MenuSaveAll, {"Save All", kSaveAsText}},
    {H::MenuPreferences, {"Preferences", "Change the settings of the application."}},
    {H::MenuExportAs, {"Export As", kSaveText}},
    {H::MenuUndo, {"Manage corrections", kManageText}},
    {H::MenuRedo, {"Manage corrections", kManageText}},
    {H::MenuApplyLast, {"Apply Last Edit", "Apply the corrections of the last edited image."}},
    {H::MenuHelp, {"Help Menu", "Open the user guide, the support pages and the update check."}},
};

} // namespace

// Built on the first call and kept until the program ends, so references to its entries stay
// valid. C++ runs the initialization of a local static once, even if several threads arrive
// together.
const HelpTexts& helpTexts()
{
    static const HelpTexts table = [] {
        HelpTexts built;
        // insert() replaces an existing entry, so if an id had two rows the later one would win.
        for (const auto& [id, texts] : kRows)
            built.insert(id, texts);
        return built;
    }();
    return table;
}

// The engine's names do not always resemble the help ids: "MultiDirectionalBlur" leads to
// MotionBlur. Keys are compared byte by byte, so case matters.
const QHash<QByteArray, InstantHelpController::InstantHelpID>& filterKeyToHelpId()
{
    static const QHash<QByteArray, InstantHelpController::InstantHelpID> table = {
        {"FerrikGlobalAdjustments", H::BasicAdjustment},
        {"FerrikBokehEllipse", H::Bokeh},
        {"FerrikTextureDirt", H::DirtAndScratches},
        {"DoubleExposure", H::DoubleExposure},
        {"NewFilmType", H::FilmType},
        {"FerrikTextureFrame", H::Frames},
        {"FerrikLensDistortion", H::LensDistortion},
        {"FerrikLensVignette", H::LensVignette},
        {"LevelsAndCurvesFilter", H::LevelsAndCurves},
        {"FerrikTextureLightLeak", H::LightLeaks},
        {"MultiDirectionalBlur", H::MotionBlur},
        {"Multilens", H::Multilens},
        {"FerrikTexturePhotoPlate", H::PhotoPlate},
        {"FerrikMotionBlurZoomRotate", H::ZoomAndRotateBlur},
    };
    return table;
}

// Members are initialized in the order the header declares them, so the settings reference is
// bound before shown reads through it. Without a stored value help starts switched on.
// Availability is decided once from the application type, which fits the CONSTANT property.
InstantHelpController::InstantHelpController(ui::settings::Settings& settings_, QObject* parent)
    : QObject(parent), settings(settings_), refresh(250, false, [this] { Q_EMIT iHTextChanged(); }),
      shown(settings.value(kShowKey, true).toBool()),
      isAvailable(ui::common::ApplicationConfiguration::instance().type() ==
                  ui::common::ApplicationConfiguration::ZozuraLumo)
{
    // The direct connection runs the trigger inside the emit, before setCurrentID() returns. The
    // texts are announced separately from the id, by the TimedAction's callback.
    connect(this, &InstantHelpController::currentIDChanged, this, [this] { refresh.trigger(); },
            Qt::DirectConnection);
}

InstantHelpController::~InstantHelpController()
{
    // setShow() changes only the member, so this is where the choice reaches the settings. The
    // settings object is held by reference and must therefore outlive this controller.
    settings.setValue(kShowKey, shown);
}

void InstantHelpController::setCurrentID(InstantHelpID id)
{
    // Setting the same id again neither emits a signal nor triggers another text refresh.
    if (id == current)
        return;
    // Assigned before the signal, so a slot that reads currentID() or header() gets the new
    // element.
    current = id;
    Q_EMIT currentIDChanged();
}

void InstantHelpController::setShow(bool value)
{
    // Stopping on an equal value also keeps a two-way QML binding from echoing the change back and
    // forth.
    if (value == shown)
        return;
    shown = value;
    Q_EMIT showChanged();
}

// Lets QML find the help entry for a filter it knows only by its engine key.
InstantHelpController::InstantHelpID InstantHelpController::getFiltersID(const QString& engineKey) const
{
    const auto& table = filterKeyToHelpId();
    const auto found = table.constFind(engineKey.toUtf8());
    if (found != table.constEnd())
        return found.value();
    // An unknown or empty key is not an error for the caller: it gets Invalid, whose row holds the
    // general hint.
    qDebug() << "Unknown engine key: " << engineKey;
    return Invalid;
}

// Looks up the current id on each call, so header and message follow it even before iHTextChanged
// is emitted.
QString InstantHelpController::getText(bool header) const
{
    const auto& table = helpTexts();
    const auto found = table.constFind(current);
    // QML can write a number outside the enum, such as 500. Title and explanation are then both
    // empty and the warning is logged for each read.
    if (found == table.constEnd()) {
        qWarning() << "Unknown instant help ID. Reason: not implemented yet or \"hoverId\" initialized incorrectly";
        return {};
    }
    const auto& [title, explanation] = found.value();
    // Titles need no insertions, so they leave before the special cases below.
    if (header)
        return QCoreApplication::translate(kTextContext, title);
    const QString text = QCoreApplication::translate(kTextContext, explanation);
    // The key name is inserted after translation, so a translated sentence can place %1 where its
    // grammar needs it. In English "Shift+%1+Alt" becomes "Shift+Ctrl+Alt".
    if (current == VaryButton)
        return text.arg(QCoreApplication::translate(kClassContext, "Ctrl"));
    // Only the general entry ends with the link to the user guide.
    if (current == InstantHelp) {
        // The address still contains %1 and is itself a translation key, so a language can supply
        // its own. The product code goes in afterwards, which means a translated address must keep
        // the %1. The named byte array keeps the characters alive for the lookup.
        const QByteArray guide = ui::redirectUrl("/en/redirect/%1/userguide").toUtf8();
        const QString address = QCoreApplication::translate("ui::UrlGenerator", guide.constData())
                                    .arg(ui::UrlGenerator::kProductCode);
        // Both arguments go into one arg() call, so a percent escape such as %1F in the address is
        // not mistaken for a marker, as it could be with two chained calls.
        return text + kUserGuideLinkFormat.arg(address, QCoreApplication::translate(kClassContext, "User Guide"));
    }
    return text;
}

void InstantHelpController::registerContextProperty(QQmlEngine& engine, const QString& name)
{
    // The engine does not become the owner, so the controller has to stay alive as long as QML
    // uses the name.
    engine.rootContext()->setContextProperty(name, this);
}

void InstantHelpController::registerQmlType()
{
    // Registration makes the enum values available to QML by name, while the object itself comes
    // from the context property. It has to happen before QML that imports the module is loaded.
    // The last argument is the error reported when QML tries to create the type.
    qmlRegisterUncreatableType<InstantHelpController>("InstantHelpID", 1, 0, "InstantHelpID",
                                                      QStringLiteral("Can not create InstantHelpID enum in QML"));
}

} // namespace ui::instantHelp
