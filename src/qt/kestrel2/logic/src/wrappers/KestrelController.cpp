/*
 * Holds the palette's shared state and shows, hides and raises its windows for both QML and the
 * host side. The windows come in through setRootWindows and are tested for null before use. An
 * "opened" property on the palette decides whether Show brings it up, so setWindowOpenFlag has to
 * come before a Show that is meant to display it. Splash and progress calls also switch the focus
 * observer back on, while ignoreParentFocusEvents switches it off.
 */
#include "wrappers/KestrelController.h"

#include "statistics/StatisticsSender.h"
#include "window/WindowFocusObserver.h"
#include "window/X11Connection.h"
#include "wrappers/wxStandardPaths.h"

#include <common/db/Controller.h>
#include <vuz/ProgramLocation.h>
#include <vuz/SystemUtils.h>

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSettings>
#include <QVariant>

#include <stdexcept>
#include <settings/SettingsFiles.h>

namespace wrappers {
namespace {

constexpr const char* kVersion = "7.0.4";
constexpr const char* kBuild = "1";
constexpr const char* kProductGeneration = "Vel7";
constexpr const char* kGuideAddress = "https://www.orv.example/en/redirect/%1/userguide/kestrel-tool";

bool isOpened(const QWindow* window)
{
    // A window that never had the property set reads as not opened, since an invalid variant
    // converts to false.
    return window && window->property("opened").toBool();
}

} // namespace

KestrelController::KestrelController(FilterSections& sections, std::shared_ptr<StatisticsSender> statistics,
                                     QObject* parent)
    : QObject(parent)
    , m_sections(sections)
    , m_statistics(std::move(statistics))
    , m_database(std::make_unique<common::db::Controller>(QString::fromStdWString(vuz::getLocalAppDataFolder()),
                                                          QString::fromStdWString(vuz::getExecutableFolder())))
{
    // Each section's two stored toggles are read and passed through the same call that QML uses to
    // change them.
    for (int section = 0; section < int(m_sections.size()); ++section)
        UpdateFavoritesTab(section, favoriteTabState(section, true), favoriteTabState(section, false));
    // This settings object lasts for the constructor only; later saves receive an open file from
    // their caller.
    QSettings lastEdits(settings::settingsFileOrStandIn(wxStandardPathsBase::GetLastEditConfigPath().toQString()),
                        QSettings::IniFormat);
    loadLastEditSettings(lastEdits);
}

KestrelController::~KestrelController() = default;

void KestrelController::setState(State state)
{
    // The exchange stores and compares in one step, so when two threads set the same new state at
    // once, just one of them emits. The signal is emitted on the calling thread.
    if (m_state.exchange(state) != state)
        Q_EMIT stateChanged();
}

QString KestrelController::getCopyright() const
{
    return tr(kCopyright);
}

QString KestrelController::getVersion() const
{
    // Untranslated, this gives "Version : 7.0.4 x64 (1)".
    return tr("Version : %1 x64 (%2)").arg(QLatin1String(kVersion), QLatin1String(kBuild));
}

QString KestrelController::getGuideUrl() const
{
    // The path segment must be lower case here: Vel7 is inserted as vel7.
    return tr(kGuideAddress).arg(QString::fromLatin1(kProductGeneration).toLower());
}

void KestrelController::setKeepMaximized(bool keep)
{
    if (m_keepMaximized == keep)
        return;
    m_keepMaximized = keep;
    Q_EMIT keepMaximizedChanged(keep);
}

void KestrelController::setRootWindows(QWindow* palette, WId hostWindow, QWindow* splash, QWindow* progress)
{
    // The three Qt windows are not owned; their guarded pointers turn null when a window is
    // destroyed. The host is a bare id, and while it is 0 bringing it to the front does nothing.
    m_paletteWindow = palette;
    m_hostWindow = hostWindow;
    m_splashWindow = splash;
    m_progressWindow = progress;
}

void KestrelController::registerProperties(QQmlApplicationEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}

void KestrelController::simulateCrash()
{
    throw std::runtime_error("Forced crash report generation");
}

void KestrelController::returnFocusToRootWindow()
{
    // A hidden palette stays hidden, so this call does not undo Hide. Unlike Show, it does not
    // request activation.
    if (m_paletteWindow && m_paletteWindow->isVisible()) {
        m_paletteWindow->show();
        m_paletteWindow->raise();
    }
}

void KestrelController::ignoreParentFocusEvents()
{
    WindowFocusObserver::instance().setEnabled(false);
}

void KestrelController::bringHostToFront() const
{
    X11Connection::instance().setForegroundWindow(m_hostWindow);
}

void KestrelController::Show()
{
    if (m_splashWindow) {
        m_splashWindow->setVisible(false);
        m_splashWindow->hide();
    }
    // Until the palette is marked opened, Show leaves it alone and still brings the host forward.
    if (isOpened(m_paletteWindow)) {
        if (m_splashWindow)
            QMetaObject::invokeMethod(m_splashWindow, "hideSplash");
        m_paletteWindow->show();
        m_paletteWindow->requestActivate();
        m_paletteWindow->raise();
    }
    if (isOpened(m_splashWindow))
        m_splashWindow->show();
    // Comes last because the palette has just requested activation; the host's request follows it.
    bringHostToFront();
}

void KestrelController::Hide()
{
    // The opened flag is left as it is, so a later Show can bring the palette back.
    if (m_paletteWindow)
        m_paletteWindow->hide();
    if (isOpened(m_splashWindow))
        m_splashWindow->hide();
}

void KestrelController::setWindowOpenFlag()
{
    // The flag is kept on the window itself and so disappears with it.
    if (m_paletteWindow)
        m_paletteWindow->setProperty("opened", true);
}

bool KestrelController::getWindowOpenFlag() const
{
    return isOpened(m_paletteWindow);
}

void KestrelController::forceShowSplashScreen()
{
    // Done before the null check, so focus tracking resumes even when there is no splash window.
    WindowFocusObserver::instance().setEnabled(true);
    if (!m_splashWindow)
        return;
    QMetaObject::invokeMethod(m_splashWindow, "showInCenter");
    m_splashWindow->show();
}

// The views' functions take their arguments untyped, as variants.
void KestrelController::ShowProgressBar(const QByteArray& title)
{
    WindowFocusObserver::instance().setEnabled(true);
    if (!m_progressWindow)
        return;
    // The title arrives as UTF-8 bytes and is decoded first. The argument must be declared as a
    // variant, since invokeMethod matches parameter types.
    QMetaObject::invokeMethod(m_progressWindow, "showProgressBar", Q_ARG(QVariant, QString::fromUtf8(title)));
    m_progressWindow->show();
}

void KestrelController::UpdateProgressBar(float progress)
{
    WindowFocusObserver::instance().setEnabled(true);
    if (m_progressWindow)
        QMetaObject::invokeMethod(m_progressWindow, "updateProgressBar", Q_ARG(QVariant, qreal(progress)));
}

void KestrelController::HideProgressBar()
{
    if (!m_progressWindow)
        return;
    // The view's own function runs before the window is hidden.
    QMetaObject::invokeMethod(m_progressWindow, "hideProgressBar");
    m_progressWindow->hide();
}

void KestrelController::ApplyFilter(int, int, int, bool)
{
    // The arguments are ignored; the call only enters the state that IsInSelectiveApplyMode tests,
    // then brings the host forward.
    setState(KPStateApplyFilter);
    bringHostToFront();
}

} // namespace wrappers
