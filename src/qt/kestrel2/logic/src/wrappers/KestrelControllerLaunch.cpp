/*
 * Carries palette clicks to the host: launches of filters, last edits and presets, and the mask,
 * apply and discard buttons. onFilterButton claims m_filterCallInProgress and goes to callFilter,
 * directly or after a smart-layer popup. callFilter hides the palette, runs runLaunch on a worker
 * thread and keeps events flowing in a local loop until the worker is done, then restores the
 * palette and sets the next state. The claim must be released on each way out: by the worker, by
 * the popup's closing action or by an early return.
 */
#include "rpc/Kestrel2PhotoshopClient.h"
#include "statistics/StatisticsSender.h"
#include "window/WindowFocusObserver.h"
#include "wrappers/KestrelController.h"
#include "wrappers/wxConfig.h"

#include <velControls/PopupController.h>

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>

#include <thread>

namespace wrappers {
namespace {

// Two descriptors with a meaning of their own here; other descriptors only pass through to the
// host.
constexpr const char* kLastEdit = "LastEdit";
constexpr const char* kMetaPreset = "MetaPreset";

// A plain popup with one identity in the queue at a time and an action for
// its end, whichever way it ends.
class NamedPopup : public ui::velControls::PopupContent {
public:
    NamedPopup(QString id, QString title, QString text, std::vector<Callback> actions, Callback closed = {})
        : PopupContent(SimplePopup, std::move(title), QString(), std::move(text), QString(),
                       {KestrelController::tr("OK")}, std::move(actions), QString(), false, std::move(closed))
        , m_id(std::move(id))
    {
    }

    QString popupId() const override { return m_id; }

private:
    QString m_id;
};

} // namespace

QObject* KestrelController::popupQueue()
{
    return &ui::velControls::PopupController::instance();
}

void KestrelController::onFilterButton(int section, int index, const QString& descriptor)
{
    // The exchange tests and claims in one step. Clicks can still arrive during a launch, because
    // callFilter's local loop delivers events.
    if (m_filterCallInProgress.exchange(true)) {
        qDebug() << "Ignoring filter button click as one call filter request is already in progress";
        return;
    }
    if (section < 0 || section >= int(m_sections.size()) || !m_host) {
        m_filterCallInProgress = false;
        return;
    }
    // For index 0, or a section that is not brush capable, there is no brush to warn about. While
    // the popup is open the claim stays taken, so further filter clicks are ignored.
    if (m_sections[section]->isBrushCapable() && index != 0 && m_host->IsSmartLayer()) {
        showSmartLayerPopup(section, index, descriptor);
        return;
    }
    callFilter(section, index, descriptor);
}

void KestrelController::showSmartLayerPopup(int section, int index, const QString& descriptor)
{
    // The launch runs from the event loop, after the popup has ended; it is
    // a launch like any other, so clicks during it are turned away.
    auto launch = [this, section, index, descriptor](const ui::velControls::PopupContent*) {
        QMetaObject::invokeMethod(
            this,
            [this, section, index, descriptor] {
                // Claimed anew, because the popup's closing action gives up the claim made by the
                // click. If another launch has taken it in between, this one is dropped.
                if (m_filterCallInProgress.exchange(true)) {
                    qDebug() << "Ignoring filter button click as one call filter request is already in progress";
                    return;
                }
                callFilter(section, index, descriptor);
            },
            Qt::QueuedConnection);
    };
    // Without this release, dismissing the popup without launching would leave later filter clicks
    // refused.
    auto closed = [this](const ui::velControls::PopupContent*) { m_filterCallInProgress = false; };
    ui::velControls::PopupController::instance().showPopup(
        new NamedPopup(QStringLiteral("showSmartLayerPopup"), tr("Warning"),
                       tr("Plugin has identified that the active layer is a Smart Object and will now operate as a "
                          "Smart Filter. The Brush will be deactivated, and the effect will be applied to the "
                          "current layer."),
                       {launch}, closed));
}

void KestrelController::showNoNewLayerPopup()
{
    // Looked up in the named translation context, not in this class's own. "%1" occurs twice and
    // both places get the first argument.
    const QString text =
        QCoreApplication::translate(
            "ui::common::HostApplicationControl",
            "%1 was not able to apply the filter's effect to a separate layer. The effect will be applied to the "
            "active layer. If you would like to apply %1 to a separate layer or selectively, please check to make "
            "sure your application supports the %2 and that you are not working in a limited functionality mode, "
            "such as the Quick Fix mode of Adobe Photoshop Elements, or that you are not working with a 16-bit "
            "image.")
            .arg(QStringLiteral("quellapp"), QStringLiteral("Vel Zuradezudi 7 Palette"));
    ui::velControls::PopupController::instance().showPopup(
        new NamedPopup(QStringLiteral("showNoNewLayerPopup"), tr("Warning"), text, {}));
}

// The caller must have claimed m_filterCallInProgress. The call returns only when the launch has
// ended, though events are handled meanwhile.
void KestrelController::callFilter(int section, int index, const QString& descriptor)
{
    if (m_keepMaximized)
        setKeepMaximized(false);
    const bool isLastEdit = descriptor == QLatin1String(kLastEdit);
    setState(KPStateFilterSelected);

    QEventLoop loop;
    if (m_paletteWindow)
        m_paletteWindow->setVisible(false);
    WindowFocusObserver::instance().setEnabled(false);
    // Both are set before the worker starts, since runLaunch reads the index and replaces it for a
    // last edit.
    m_lastLaunchedFilterIndex = index;
    m_lastLaunchedSection = section;

    bool brushMode = false;
    // The worker uses this function's locals by reference, which holds because the function joins
    // it before returning. The join also makes brushMode readable here.
    std::thread worker([&] {
        brushMode = runLaunch(section, index, descriptor, isLastEdit);
        m_filterCallInProgress = false;
        // Queued because the worker may finish before loop.exec() starts; a direct quit would then
        // have no effect and the loop would not end, while the posted one waits for it.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (descriptor == QLatin1String(kMetaPreset) && m_statistics && section >= 0 &&
        section < int(m_sections.size())) {
        const FilterDescriptionList& list = *m_sections[section];
        if (index >= 0 && index < int(list.filters.size()) && list.filters[index])
            m_statistics->sendMetaPresetsEvent(list.filters[index]->actionKey.toStdString(),
                                                m_host && m_host->IsSmartLayer());
    }
    loop.exec();
    worker.join();

    WindowFocusObserver::instance().setEnabled(true);
    if (m_paletteWindow)
        m_paletteWindow->setVisible(true);
    UpdateFavoritesTab(section);
    // In brush mode the effect still awaits onApplyBtn or onDiscardBtn, which both lead back to
    // KPStateSelectFilter.
    setState(brushMode ? KPStateApplyFilter : KPStateSelectFilter);
    bringHostToFront();
}

// Runs on the worker thread and tells whether the launch ended in brush mode. Anything for the
// user interface has to be posted to this object, as the popup below is.
bool KestrelController::runLaunch(int section, int index, const QString& descriptor, bool isLastEdit)
{
    if (!m_host || section < 0 || section >= int(m_sections.size()))
        return false;
    const FilterDescriptionList& list = *m_sections[section];
    // An index out of range gives null just like an empty slot, and the host then gets event id 0.
    auto entry = [&list](int at) -> const FilterDescription* {
        return at >= 0 && at < int(list.filters.size()) ? list.filters[at] : nullptr;
    };

    if (descriptor == QLatin1String(kMetaPreset)) {
        if (const FilterDescription* preset = entry(index))
            m_host->CallMetaPreset(list.sysIDString.toStdString(), preset->actionKey.toStdString());
        return false;
    }

    // Such a section has one launch target: index 0 and the first entry's event id go to the host
    // whatever was clicked, and the reply alone decides on brush mode.
    if (!list.isBrushCapable()) {
        // The descriptor tells the host which filter of the application to run.
        const FilterDescription* first = entry(0);
        return m_host->CallFilter(section, 0, first ? first->filterEventID : 0, isLastEdit, descriptor).is_brush();
    }

    // A last edit counts as the filter it was made with. With a clicked index 0 and a stored 3,
    // effective is 3 for the statistics and the brush decision, while the host still gets index 0
    // with isLastEdit set. saveLastEditSettings later stores the 3 again.
    if (isLastEdit)
        m_lastLaunchedFilterIndex = int(list.lastEditFilterIndex);
    const int effective = m_lastLaunchedFilterIndex;
    if (effective != 0 && m_statistics) {
        // Named after the filter that runs: for a last edit the stored one.
        if (const FilterDescription* filter = entry(effective))
            m_statistics->sendSessionStartedQuellPredefFilter(filter->name);
    }
    const FilterDescription* chosen = entry(index);
    const orv::vel3::rpc::CallFilterReply reply =
        m_host->CallFilter(section, index, chosen ? chosen->filterEventID : 0, isLastEdit, descriptor);
    // For a filter other than index 0 the layer decides: brush mode unless it is a smart layer.
    // For index 0 the host's reply decides.
    const bool brushMode = effective != 0 ? !m_host->IsSmartLayer() : reply.is_brush();
    if (m_host->IsHostElements() && reply.no_new_layer() && effective != 0)
        QMetaObject::invokeMethod(this, [this] { showNoNewLayerPopup(); }, Qt::QueuedConnection);
    return brushMode;
}

void KestrelController::onPaintBtn()
{
    // Drops a click that arrives while SelectMaskTool is still running for an earlier one.
    if (m_brushClickGuard)
        return;
    m_brushClickGuard = true;
    if (m_host)
        m_host->SelectMaskTool(true, false);
    m_brushClickGuard = false;
    bringHostToFront();
}

// The mask buttons differ only in the two flags: paint is true and false, erase false and false,
// fill false and true, clear true and true.
void KestrelController::onEraseBtn()
{
    if (m_host)
        m_host->SelectMaskTool(false, false);
    bringHostToFront();
}

void KestrelController::onFillBtn()
{
    if (m_host)
        m_host->SelectMaskTool(false, true);
    bringHostToFront();
}

void KestrelController::onClearBtn()
{
    if (m_host)
        m_host->SelectMaskTool(true, true);
    bringHostToFront();
}

void KestrelController::onApplyBtn()
{
    // 0 merges the brush effect into the current layer, 1 keeps it on a layer of its own.
    int apply = 0;
    // Read leaves the variable alone while no settings are registered, so its initial 0 is what
    // then applies.
    wxConfigBase::Get()->Read(QStringLiteral("Apply"), &apply, 0);
    if (m_host)
        m_host->ApplyFilter(true, apply != 0);
    setState(KPStateSelectFilter);
    // Favourites are read again for the section launched last, which may not be the one on show.
    UpdateFavoritesTab(m_lastLaunchedSection);
    bringHostToFront();
}

void KestrelController::onDiscardBtn()
{
    if (m_host)
        m_host->DiscardFilter(true);
    setState(KPStateSelectFilter);
    bringHostToFront();
}

} // namespace wrappers
