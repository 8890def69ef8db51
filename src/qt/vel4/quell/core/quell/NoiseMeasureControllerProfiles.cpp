// Noise profile files: applying one, noise data from parameters, the policy
// at image opening, the choice by EXIF data, saving and the last-used file.
#include "quell/NoiseMeasureController.h"

#include "common/ApplicationConfiguration.h"
#include "quell/ProfilesController.h"
#include "settings/PropertyControllers.h"

#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include "IGeneralProcessingEngine.h"
#include "common/DictionaryUtils.h"

#include <orv/Exif.h>
#include <orvengine/QuellProfile.h>
#include <vuz/SystemUtils.h>
#include <vuz/Utf8.h>

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <filesystem>
#include <limits>

namespace ui::quell {

namespace {

// Starting value for the best score; a profile that scores exactly this is treated as no match.
constexpr double kLowest = std::numeric_limits<double>::lowest();
const std::string kMethodKey = "QuellMeasureMethod";
const std::string kBinaryDataKey = "QuellProfileBinaryData";
const std::string kManualRectsKey = "QuellMeasureManualRectangles";

// A profile from outside (an image's stored corrections, a paste, a last
// edit) comes with whole corrections: only the profile's own entries are
// kept, so that nothing else reaches the engine as part of the profile.
Orv::Dictionary profileEntries(const Orv::Dictionary& parameters)
{
    Orv::Dictionary profile;
    QStringList dropped;
    for (const std::string& key : parameters.GetKeys()) {
        if (key == kMethodKey || key == kBinaryDataKey || key == kManualRectsKey)
            profile.SetValueForKey(key, parameters.GetValueForKey(key));
        else
            dropped << QString::fromStdString(key);
    }
    if (!dropped.isEmpty())
        qWarning().noquote() << "Noise profile: entries that are not the profile's own dropped:"
                             << dropped.join(QStringLiteral(", "));
    return profile;
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The ISO speed as a decimal number, or empty when the EXIF data hold no
// usable one. A multi-valued tag gives its first value; 0 is no speed.
std::string isoText(const Orv::Value& iso)
{
    // An array of 400 and 800 ends as "400"; a lone 0, or a value that is no number, ends as an
    // empty string.
    const Orv::Value first = iso.IsTypeEqual(Orv::Value::kValueArray) ? iso.AsValueArray().GetValueAtIndex(0) : iso;
    bool number = false;
    const std::uint32_t speed = first.AsUnsignedInt(&number);
    return number && speed > 0 ? std::to_string(speed) : std::string();
}

// save(), getDefaultProfileName() and applyExifProfile() read the speed through this one function,
// so the text stored in a profile and the text searched for later are formed alike.
std::string isoTextOf(const Orv::Exif& exif)
{
    return isoText(exif.GetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey));
}

// The camera model as profiles keep it: EXIF text without control
// characters or surrounding blanks, at most 255 bytes (cut before a
// character, never inside one). Empty when nothing is left.
std::string cameraText(const Orv::Value& model)
{
    bool text = false;
    const std::string stored = model.AsString(&text);
    if (!text)
        return {};
    std::string kept;
    // The cast matters: where char is signed, the bytes of a multi-byte UTF-8 character are
    // negative and would be dropped as if they were control characters.
    for (const char c : stored)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            kept.push_back(c);
    // Tabs and line breaks went with the control characters, so spaces are the only blanks left to
    // trim.
    const auto first = kept.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    kept = kept.substr(first, kept.find_last_not_of(' ') - first + 1);
    constexpr std::size_t kMaxCameraBytes = 255;
    if (kept.size() > kMaxCameraBytes) {
        // kept[end] is the first byte to be cut off. While it is a UTF-8 continuation byte, the
        // cut moves back to the lead byte: with a three-byte character in bytes 254 to 256, end
        // goes from 255 to 254 and the whole character is dropped.
        std::size_t end = kMaxCameraBytes;
        while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80)
            --end;
        kept.resize(end);
    }
    return kept;
}

std::string cameraTextOf(const Orv::Exif& exif)
{
    return cameraText(exif.GetValue(Orv::Exif::kMetaDataModelKey));
}

// A camera model as part of a file name: no folder separators, no drive or
// stream colons, none of the characters file systems refuse, no controls.
QString safeFileNamePart(const QString& text)
{
    static const QString kReserved = QStringLiteral("/\\:*?\"<>|");
    QString safe;
    for (const QChar c : text)
        if (!kReserved.contains(c) && c.unicode() >= 0x20 && c.unicode() != 0x7f)
            safe.append(c);
    safe = safe.trimmed();
    // Only dots would name the folder itself or its parent.
    if (!safe.isEmpty() && safe.count(QLatin1Char('.')) == safe.size())
        safe.clear();
    // Room for the ISO speed, the date and the extension in a file name of
    // at most 255 bytes.
    constexpr qsizetype kMaxNameBytes = 200;
    // The limit counts UTF-8 bytes while the string is shortened in UTF-16 units, so the size is
    // measured again after each cut. A surrogate pair is one character and goes as a whole; half
    // of it could not be encoded.
    while (safe.toUtf8().size() > kMaxNameBytes)
        safe.chop(safe.size() >= 2 && safe.at(safe.size() - 1).isLowSurrogate() ? 2 : 1);
    return safe;
}

} // namespace

// Null when there is no engine or no open container, so callers test the pointer before reading
// from it.
std::shared_ptr<const Orv::Exif> NoiseMeasureController::exif() const
{
    if (!engine)
        return {};
    const auto container = engine->getImageContainer();
    return container ? container->getExif() : nullptr;
}

// The one fixed file that saveLastUsedProfile() writes and loadLastUsedProfile() reads; both must
// get the path from here.
QString NoiseMeasureController::lastProfilePath() const
{
    const std::filesystem::path folder = vuz::getVelPluginDataLocation(
        utf8(ui::common::ApplicationConfiguration::instance().appFullName()), vuz::PluginVersion::V4);
    return QString::fromStdString(vuz::toUtf8((folder / L"LastProfile.quell").wstring()));
}

// Applies a file the user picked. A readable file is applied at once, or after a question if
// another profile file is in use; for a missing or unreadable one the user is offered its removal
// from the list. Both questions are answered later, through the callbacks, so nothing has changed
// yet when this returns after asking.
void NoiseMeasureController::applyProfile(const QString& profilePath)
{
    const QFileInfo file(profilePath);
    auto& popups = ui::velControls::PopupController::instance();
    // The callbacks hold only a weak pointer: a popup may be answered after the controller is
    // gone, and the answer then does nothing.
    std::weak_ptr<NoiseMeasureController> self = weak_from_this();
    if (file.exists() && file.permissions().testFlag(QFileDevice::ReadUser)) {
        // Measured data and data taken from parameters have an empty profilePath, so they are
        // replaced without a question.
        if (!current || current->profilePath.isEmpty()) {
            applyProfileImpl(profilePath, PromptState::FILE);
            return;
        }
        auto onYes = [self, profilePath](const ui::velControls::PopupContent*) {
            if (const auto controller = self.lock())
                controller->applyProfileImpl(profilePath, PromptState::FILE);
        };
        popups.showPopup(new ui::velControls::PopupContent(
            ui::velControls::PopupContent::DoNotShowAgainPopup, tr("Warning"),
            tr("Applying custom profile will replace currently applied profile to your image. Would you like to "
               "continue?"),
            QStringLiteral("showApplyProfilePopup"), {tr("Yes"), tr("No")}, {onYes}, false));
        return;
    }
    auto onYes = [self, profilePath](const ui::velControls::PopupContent*) {
        if (const auto controller = self.lock(); controller && controller->profiles)
            controller->profiles->removeAbsentProfile(profilePath);
    };
    popups.showPopup(new ui::velControls::PopupContent(
        ui::velControls::PopupContent::DoNotShowAgainPopup, tr("Warning"),
        tr("Cannot load profile because the file cannot be found or there is no permission to profile file. Would "
           "you like to remove it from the profiles list?"),
        QStringLiteral("showRemoveProfilePopup"), {tr("Yes"), tr("No")}, {onYes}, false));
}

// Puts the noise data of a profile file into the current record, without asking. The file is
// loaded before the record is touched, so one that cannot be loaded leaves the earlier measurement
// and rectangles in place; only the active filter has switched by then.
void NoiseMeasureController::applyProfileImpl(const QString& path, PromptState state)
{
    if (!current) {
        qInfo() << "Can't apply profile. Noise data inaccessible";
        return;
    }
    setActiveFilter(QuellActiveFilter::MEASURE);
    const std::optional<Orv::ByteArray> data = Orv::LoadQuellProfile(utf8(path));
    if (!data)
        return;
    clearRects();
    // Makes any estimation still on its way out of date, so that its late answer cannot overwrite
    // this profile.
    ++current->noiseChoice;
    current->profilePath = path;
    current->noiseData = vel::plugin::common::byteArrayToVector(*data);
    current->parameters.SetValueForKey(kBinaryDataKey, Orv::Value(*data));
    // With this method name loadProfile() later takes the stored bytes back through
    // setNoiseProfile() instead of measuring again, provided the parameters were not read with the
    // image.
    current->parameters.SetValueForKey(kMethodKey, Orv::Value(std::string("Bytes")));
    // A path missing from the profiles list, such as that of the last-used file, changes nothing
    // there beyond a logged warning.
    if (profiles)
        profiles->setLastUsedProfile(path);
    // The signals follow the last change to the data, so a slot that reads the record finds bytes,
    // path and parameters that belong together.
    Q_EMIT noiseMeasuredChanged();
    Q_EMIT appliedProfileNameChanged();
    setPromptState(state);
}

// Takes noise data from parameters instead of a file. Every check comes before the first write, so
// a false result means the record is unchanged and loadProfile() can still fall back on the
// policy.
bool NoiseMeasureController::setNoiseProfile(const Orv::Dictionary& parameters)
{
    if (!current)
        return false;
    if (!parameters.GetValueForKey(kMethodKey).IsValid()) {
        qCritical() << "Impossible to set provided noise profile!";
        return false;
    }
    const std::vector<std::uint8_t> bytes =
        vel::plugin::common::valueToByteVector(parameters.GetValueForKey(kBinaryDataKey));
    if (bytes.empty()) {
        qCritical() << "Cannot read noise profile or it is empty!";
        return false;
    }
    // Handed over by a host or stored with a file: bytes the engine did not
    // write would reach the noise reduction as its noise levels.
    if (!Orv::IsQuellNoiseData(Orv::ByteArray(bytes))) {
        qWarning() << "The noise profile given is not used: its" << bytes.size()
                   << "bytes are not noise data that the engine measured";
        return false;
    }
    current->parameters = profileEntries(parameters);
    ++current->noiseChoice;
    clearRects();
    // No file stands behind these bytes; a path left here would name the wrong profile and make
    // applyProfile() ask about replacing it.
    current->profilePath.clear();
    current->noiseData = bytes;
    // Whatever method the parameters named, the data now come from the bytes themselves.
    current->parameters.SetValueForKey(kMethodKey, Orv::Value(std::string("Bytes")));
    Q_EMIT noiseMeasuredChanged();
    Q_EMIT appliedProfileNameChanged();
    setPromptState(PromptState::BYTE);
    return true;
}

// Chooses the source of the noise data when parameters arrive. Empty parameters go to the policy.
// A method stored with the image, other than "Skip", leads to a new measurement or the policy, not
// to the stored bytes. From another source, "Automatic" measures again. What remains is tried as a
// profile, with the policy as the fallback.
void NoiseMeasureController::loadProfile(const Orv::Dictionary& parameters,
                                         vel::plugin::logic::IImageContainer::ParamsSource source)
{
    if (parameters.Empty()) {
        qWarning() << "Input dictionary is empty, autoprofile loaded";
        autoLoadProfile();
        return;
    }
    const Orv::Value method = parameters.GetValueForKey(kMethodKey);
    // Corrections stored with the opened image itself.
    const bool readWithImage = source == vel::plugin::logic::IImageContainer::ParamsSource::FromFile;
    if (readWithImage && method.IsValid() && method.AsString() != "Skip") {
        // Under DoNothing autoLoadProfile() would only reset, so an image that was stored with a
        // noise method is measured here directly.
        if (profileSetting->currentValue().toInt() == DoNothing)
            measureAutoNoiseProfile();
        else
            autoLoadProfile();
    } else if (!readWithImage && method.AsString() == "Automatic") {
        measureAutoNoiseProfile();
    } else if (!setNoiseProfile(parameters)) {
        autoLoadProfile();
    }
}

// Carries out the user's setting for images that bring no usable profile. An unknown value is
// logged and leaves the record as it is.
void NoiseMeasureController::autoLoadProfile()
{
    switch (profileSetting->currentValue().toInt()) {
    case DoNothing:
        qInfo() << "Don`t load any profile automatically";
        reset();
        break;
    case AutoLoadProfile:
        measureAutoNoiseProfile();
        break;
    case LastUsedProfile:
        loadLastUsedProfile();
        break;
    case ExifDataProfile:
        applyExifProfile();
        break;
    default:
        qWarning() << "Wrong default profile setting";
        break;
    }
}

// Without a last-used file nothing is applied and nothing is measured, unlike applyExifProfile(),
// which falls back on a measurement.
void NoiseMeasureController::loadLastUsedProfile()
{
    const QString path = lastProfilePath();
    if (QFileInfo::exists(path)) {
        qInfo() << "Load last used noise profile";
        applyProfileImpl(path, PromptState::LAST_USED);
        return;
    }
    qInfo().noquote() << "Last applied profile not accessable. Do not apply any profile. Profile path: " + path;
}

// Looks for the profile that best fits the camera model and ISO speed, first in the default
// folder, then among the listed profiles. If either value is missing, or no profile matches, the
// image is measured instead.
void NoiseMeasureController::applyExifProfile()
{
    const auto data = exif();
    const std::string iso = data ? isoTextOf(*data) : std::string();
    const std::string model = data ? cameraTextOf(*data) : std::string();
    double best = kLowest;
    QString chosen;
    if (!iso.empty() && !model.empty()) {
        chosen = findBestProfileInFolder(iso, model, best);
        if (profiles) {
            if (const QPointer<ProfilesModel> rows = profiles->profilesModel()) {
                for (int row = rows->rowCount() - 1; row >= 0; --row) {
                    const QString path = rows->data(rows->index(row), ProfilesModel::PathRole).toString();
                    const std::optional<double> score =
                        Orv::EvaluateQuellProfile(utf8(path), model, iso);
                    // The folder's best score is the one to reach, and a tie goes to the listed
                    // profile. Rows run from last to first, so among equal scores the lowest row
                    // wins: if rows 4 and 1 both reach the best score, row 4 is taken and then
                    // replaced by row 1.
                    if (score && *score != kLowest && *score >= best) {
                        chosen = path;
                        best = *score;
                    }
                }
            }
        }
    }
    if (!chosen.isEmpty()) {
        applyProfileImpl(chosen, PromptState::FILE);
        qInfo() << "Load EXIF noise profile";
        return;
    }
    measureAutoNoiseProfile();
}

// Returns the best matching file, or an empty string. On entry best is the score to reach; it is
// raised only when a file is taken, so the caller can go on comparing with it.
QString NoiseMeasureController::findBestProfileInFolder(const std::string& iso, const std::string& model,
                                                        double& best) const
{
    if (!profiles || !profiles->defaultProfileDialogPathHolder())
        return {};
    // The setting holds a URL as text; one that is not a local file gives an empty path and ends
    // the search.
    const QString folder = QUrl(profiles->defaultProfileDialogPathHolder()->currentValue().toString()).toLocalFile();
    if (folder.isEmpty())
        return {};
    QString taken;
    QDateTime takenTime;
    QDirIterator files(folder, {QStringLiteral("*.quell")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const std::optional<double> score = Orv::EvaluateQuellProfile(utf8(path), model, iso);
        if (!score || *score == kLowest || *score < best)
            continue;
        const QDateTime modified = QFileInfo(path).lastModified();
        // A higher score wins, and between equal scores the newer file. With scores 5 (older), 5
        // (newer) and 7 (oldest), the second replaces the first and the third replaces both. The
        // isEmpty() test lets the first file in when it only equals the score passed in.
        if (*score > best || taken.isEmpty() || modified > takenTime) {
            taken = path;
            best = *score;
            takenTime = modified;
        }
    }
    return taken;
}

// Writes the current noise data as a profile file, with camera and ISO speed where the image has
// them, since applyExifProfile() picks profiles by these two. Returns false, writing nothing, when
// there are no data.
bool NoiseMeasureController::save(const QUrl& url)
{
    if (!current || current->noiseData.empty()) {
        qInfo() << "Saving profile not possible because it is empty";
        return false;
    }
    Orv::Dictionary profile;
    profile.SetValueForKey("QuellEstimationProfile", Orv::Value(Orv::ByteArray(current->noiseData)));
    // EXIF data come from outside: only a camera text and an ISO speed the
    // profile file can hold are kept, so that the profile is still written.
    if (const auto data = exif()) {
        if (const std::string camera = cameraTextOf(*data); !camera.empty())
            profile.SetValueForKey("QuellEstimationCamera", Orv::Value(camera));
        if (const std::string iso = isoTextOf(*data); !iso.empty())
            profile.SetValueForKey("QuellEstimationISO", Orv::Value(iso));
    }
    return Orv::SaveQuellProfile(profile, utf8(url.toLocalFile()));
}

void NoiseMeasureController::saveLastUsedProfile()
{
    const QString path = lastProfilePath();
    // Nothing else makes the application's own data folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Without noise data save() writes nothing, and the file of an earlier save stays.
    save(QUrl::fromLocalFile(path));
}

// Suggests a file name without extension: camera "X/100" at ISO 400 gives "X100_ISO400_" and the
// current date. A missing part is left out, and "Profile_" stands in when both are missing.
QString NoiseMeasureController::getDefaultProfileName() const
{
    QString name;
    if (const auto data = exif()) {
        const QString camera = safeFileNamePart(QString::fromStdString(cameraTextOf(*data)));
        if (!camera.isEmpty())
            name += camera + QLatin1Char('_');
        if (const std::string iso = isoTextOf(*data); !iso.empty())
            name += QStringLiteral("ISO") + QString::fromStdString(iso) + QLatin1Char('_');
    }
    if (name.isEmpty())
        name = QStringLiteral("Profile_");
    return name + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace ui::quell
