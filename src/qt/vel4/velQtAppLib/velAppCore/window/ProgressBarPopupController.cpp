/*
 * Queues requests from other threads onto the thread of this object, where the popup's state is
 * changed and announced to QML. A modal display may run a timer for its minimum time; a hide
 * requested meanwhile is remembered in hidePending and carried out when the timer expires. Each
 * display resets text and progress, and hiding clears the timer and the pending request.
 */
#include "window/ProgressBarPopupController.h"

#include <QDebug>
#include <QMetaObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <cmath>

namespace ui::window {

namespace {

// Wide enough for rounding in summed steps: 0.9999999 differs from 1 by about 1e-7 and so counts
// as complete.
constexpr float kEpsilon = 1e-6f;

bool equal(float a, float b)
{
    return std::fabs(a - b) < kEpsilon;
}

} // namespace

ProgressBarPopupController::ProgressBarPopupController(QObject* parent) : QObject(parent)
{
    minimumDisplayTimer.setSingleShot(true);
    connect(&minimumDisplayTimer, &QTimer::timeout, this, &ProgressBarPopupController::onMinimumDisplayTimeout,
            Qt::DirectConnection);
}

void ProgressBarPopupController::post(std::function<void()> function)
{
    // On the object's own thread the function runs before this returns; from another thread it
    // waits in the event loop.
    QMetaObject::invokeMethod(this, std::move(function), Qt::AutoConnection);
}

void ProgressBarPopupController::showModal(const QString& label, bool hideWhenComplete_, int minimumDisplayTimeMs,
                                           bool indeterminate_)
{
    post([this, label, hideWhenComplete_, minimumDisplayTimeMs, indeterminate_] {
        // The expiry of an earlier display must not cut this one short.
        minimumDisplayTimer.stop();
        displayProgressBar(label, hideWhenComplete_, true, indeterminate_);
        if (minimumDisplayTimeMs != 0) {
            hidePending = false;
            minimumDisplayTimer.setInterval(minimumDisplayTimeMs);
            minimumDisplayTimer.start();
        }
    });
}

void ProgressBarPopupController::showNonModal(bool hideWhenComplete_)
{
    post([this, hideWhenComplete_] {
        // A busy indicator must not replace a modal popup that is still up.
        if (visible && modal)
            return;
        displayProgressBar(QString(), hideWhenComplete_, false, false);
    });
}

void ProgressBarPopupController::setProgress(float value)
{
    post([this, value] { applyProgress(value); });
}

void ProgressBarPopupController::setText(const QString& label)
{
    post([this, label] { applyText(label); });
}

void ProgressBarPopupController::requestHide()
{
    post([this] {
        if (!minimumDisplayTimer.isActive())
            hideProgressBarWindow();
        else
            hidePending = true;
    });
}

void ProgressBarPopupController::hideUnlessModal()
{
    if (modal)
        return;
    post([this] { hideProgressBarWindow(); });
}

void ProgressBarPopupController::setVisible(bool visible_)
{
    // The exchange compares and writes in one step, so of two threads setting the same value only
    // one emits.
    if (visible.exchange(visible_) != visible_)
        Q_EMIT visibleChanged(visible_);
}

void ProgressBarPopupController::setModal(bool modal_)
{
    if (modal.exchange(modal_) != modal_)
        Q_EMIT modalChanged(modal_);
}

void ProgressBarPopupController::setIndeterminate(bool indeterminate_)
{
    if (indeterminate == indeterminate_)
        return;
    indeterminate = indeterminate_;
    Q_EMIT indeterminateChanged();
}

void ProgressBarPopupController::exposeToQml(QQmlEngine& engine, const QString& name)
{
    engine.rootContext()->setContextProperty(name, this);
}

void ProgressBarPopupController::displayProgressBar(const QString& label, bool hideWhenComplete_, bool modal_,
                                                    bool indeterminate_)
{
    qDebug() << "displayProgressBar modal:" << modal_ << "label:" << label;
    setModal(modal_);
    hideWhenComplete = hideWhenComplete_;
    applyText(label);
    // The last display may have ended at 1. Without this reset, the next 1 would equal the stored
    // value and neither be signalled nor hide the popup.
    applyProgress(0.0f);
    setIndeterminate(indeterminate_);
    setVisible(true);
}

void ProgressBarPopupController::hideProgressBarWindow()
{
    qDebug() << "hideProgressBarWindow";
    // A finished display leaves no expiry behind that would hide a later one.
    minimumDisplayTimer.stop();
    hidePending = false;
    setVisible(false);
    // Back to the initial value, with which hideUnlessModal returns early while nothing is shown.
    setModal(true);
}

void ProgressBarPopupController::applyText(const QString& label)
{
    if (label == m_text)
        return;
    m_text = label;
    Q_EMIT textChanged(m_text);
}

void ProgressBarPopupController::applyProgress(float value)
{
    if (equal(value, m_progress))
        return;
    m_progress = value;
    Q_EMIT progressChanged(m_progress);
    // Completion hides at once, even while the minimum time runs.
    if (hideWhenComplete && equal(m_progress, 1.0f))
        hideProgressBarWindow();
}

void ProgressBarPopupController::onMinimumDisplayTimeout()
{
    if (visible && hidePending) {
        post([this] { hideProgressBarWindow(); });
        hidePending = false;
    }
}

} // namespace ui::window
