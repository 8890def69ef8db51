/*
 * Stores the display mode, last access time and last version in a QSettings object, and decides
 * from them whether the window opens at start-up. The setters write one key each, and
 * shouldShowOnStartup() reads the mode first and then only the value that this mode depends on.
 * The QSettings object is held by pointer, so it must outlive the ViewSettings.
 */
#include "iav/ViewSettings.h"

namespace iav {

namespace {

const QString kDisplayModeKey = QStringLiteral("inappview/displayMode");
const QString kLastAccessDateKey = QStringLiteral("inappview/lastAccessDate");
const QString kLastVersionKey = QStringLiteral("inappview/lastVelVersion");

// Text that is no number, or a number outside Never to UpdatesOnly, becomes Never. A missing key
// doesn't end up here as Never, since displayMode() supplies EveryDay for it.
DisplayMode::Enum modeOf(const QVariant& value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < DisplayMode::Never || number > DisplayMode::UpdatesOnly)
        return DisplayMode::Never;
    return static_cast<DisplayMode::Enum>(number);
}

} // namespace

ViewSettings::ViewSettings(QSettings& settings) : settings(&settings) {}

DisplayMode::Enum ViewSettings::displayMode() const
{
    return modeOf(settings->value(kDisplayModeKey, static_cast<int>(DisplayMode::EveryDay)));
}

void ViewSettings::setDisplayMode(DisplayMode::Enum mode)
{
    settings->setValue(kDisplayModeKey, static_cast<int>(mode));
}

void ViewSettings::setLastAccessDate()
{
    settings->setValue(kLastAccessDateKey, QDateTime::currentDateTime());
}

void ViewSettings::setLastVersion(const QString& version)
{
    settings->setValue(kLastVersionKey, version);
}

bool ViewSettings::lastAccessAtLeastDaysAgo(QSettings& settings, int days, const QDateTime& now)
{
    if (!settings.contains(kLastAccessDateKey))
        return true;
    const QDateTime stored = settings.value(kLastAccessDateKey, now).toDateTime();
    // A value that is no date would never be replaced, and the window never
    // open by itself again.
    if (!stored.isValid())
        return true;
    // Counts local calendar days, not spans of 24 hours: stored at 23:50 and asked at 00:10 gives
    // 1. A stored date in the future gives a negative count, hence false.
    return stored.toLocalTime().date().daysTo(now.toLocalTime().date()) >= days;
}

bool ViewSettings::shouldShowOnStartup(const QDateTime& now) const
{
    switch (displayMode()) {
    case DisplayMode::EveryDay:
        return lastAccessAtLeastDaysAgo(*settings, 1, now);
    case DisplayMode::EveryWeek:
        return lastAccessAtLeastDaysAgo(*settings, 7, now);
    case DisplayMode::UpdatesOnly:
        // Without a stored version the default equals the running one, so it doesn't count as an
        // update.
        return settings->value(kLastVersionKey, kFullVersion).toString() != kFullVersion;
    default:
        return false;
    }
}

} // namespace iav
