#pragma once

// The local-adjustments manager, made through its loader in a window of its
// own beside the preview, over the controller of the classic or advanced
// local adjustments with a generated photograph open.

#include "LocalAdjustmentsFixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <memory>

namespace lapanels_test {

// Waits for the condition, long enough for a machine under load.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000)
{
    return QTest::qWaitFor(condition, milliseconds);
}

class ManagerFixture : public lawidgets_test::LocalAdjustmentsFixture {
protected:
    explicit ManagerFixture(VelCorrectionController::LocalAdjustmentsType laType = VelCorrectionController::New)
        : LocalAdjustmentsFixture(ui::common::ApplicationConfiguration::Tamber, laType)
    {
    }
    void SetUp() override;
    void TearDown() override;

    // The manager's window and an item in it.
    QQuickWindow* panelWindow() const;
    QQuickItem* panelItem(const QString& objectName) const;
    // The row element of that adjustment, once the list shows it.
    QQuickItem* row(int id) const;
    QQuickItem* nameField(int id) const;
    QString name(int id) const { return data(id, "cp_name").toString(); }
    // Waits until the manager's window has shown a new frame.
    bool nextFrame();
    // Whether the item stays put from one frame to the next.
    bool settled(QQuickItem* target);
    // Clicks the centre of the item in the manager's window.
    void click(QQuickItem* target, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void doubleClick(QQuickItem* target);
    // Whether the row's held-back click is still waiting for its interval.
    bool clickPending(int id) const;
    // Adds that many ellipses along a line of the photograph; their ids.
    std::vector<int> addEllipses(int count);

private:
    std::unique_ptr<QObject> panel;
};

} // namespace lapanels_test
