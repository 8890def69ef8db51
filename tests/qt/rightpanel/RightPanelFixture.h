#pragma once

// The right panel of a filter-stack application as the main window makes it,
// with a generated photograph open and filters put on the image through the
// real stack controller. The sliders editor is a test editor of this folder,
// and the colour-picker editor a file that does not exist, whatever editors
// the module holds.

#include "PreviewFixture.h"

#include "corrections/VelCorrectionController.h"
#include "dynamicFilters/DynamicFilterListController.h"

#include <QQmlAbstractUrlInterceptor>
#include <QStringList>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <functional>

namespace rightpanel_test {

using testsupport::findItem;

// Waits for the condition, long enough for a machine under load.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 90000)
{
    return QTest::qWaitFor(condition, milliseconds);
}

// The engine's loader thread asks it about every URL for as long as the
// engine lives, and an engine's list of interceptors cannot be changed
// safely while that thread may read it: one instance, never taken out of an
// engine, outlives them all.
class EditorRedirect final : public QQmlAbstractUrlInterceptor {
public:
    static EditorRedirect& instance();
    QUrl intercept(const QUrl& url, DataType type) override;
    // Off, the engines load the shipped editors, as a person's path through
    // the application needs them; set before the fixture makes its engine.
    void standIns(bool used) { redirecting = used; }

private:
    EditorRedirect() = default;
    std::atomic<bool> redirecting{true};
};

class RightPanelFixture : public previewarea_test::PreviewFixture {
protected:
    explicit RightPanelFixture(ui::common::ApplicationConfiguration::ApplicationType type =
                                   ui::common::ApplicationConfiguration::ColorLumo,
                               std::shared_ptr<ui::UiController::UiControllerFactory> factory = nullptr);
    RightPanelFixture(ui::common::ApplicationConfiguration::ApplicationType type, ControllerMaker make);
    ~RightPanelFixture() override;

    // The next run of the application over the same home; openPanel() shows it.
    void restart();
    // The main window with the panel made and a photograph open.
    void openPanel(int width = 1000, int height = 700);
    QQuickItem* panel() const { return item(QStringLiteral("VelPanelRight")); }
    QQuickItem* scrollView() const { return item(QStringLiteral("contentScrollView")); }
    // Puts the shipped filters of these engine keys on the image, in order,
    // and waits for their sections.
    void addFilters(const QStringList& engineKeys);
    // The engine keys of the stack, top to bottom.
    QStringList stackOrder() const;
    QQuickItem* section(int row) const;
    // The pin of the loupe-and-histogram group.
    QQuickItem* pinBox() const;
    // Clicks the item's centre once it stays put from one frame to the next.
    void click(QQuickItem* target, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Scrolls the panel as little as shows the item, when it lies in the
    // panel's scrolled content.
    void bringIntoView(QQuickItem* target);
    // Whether every open section under the item has finished its opening:
    // a section just made slides open and then brings itself into view.
    bool sectionsOpened(QQuickItem* under) const;
    // Whether the topmost item drawn at the target's centre is the target or
    // one of its parts: no other item (a neighbour sliding over it) takes a
    // click there.
    bool onTop(QQuickItem* target) const;
    // The topmost visible item drawn at the scene point, as onTop() sees it.
    QQuickItem* topmostAt(QPointF scene) const;
    // Waits until the item's place in the window is the same in two frames
    // after each other and the panel is not sliding to a place of its own.
    bool settled(QQuickItem* target);
    // Waits until the panel's content keeps its height and place over three
    // frames with no section growing and no slide: a section made active
    // starts to grow only at the next layout, so that "not growing" alone
    // can be read before the growth has begun.
    bool resting();
    // Whether the panel slides its content by itself (a section bringing
    // itself into view). The slide eases in: over its first frames the
    // content moves by less than a pixel and seems to rest.
    bool scrolling() const;
    // Whether the open section's content is still sliding to a new height.
    bool growing(QQuickItem* section) const;
    void clickAt(QPointF scene, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Scrolls the panel's content so that its top is at contentY, settled.
    void scrollTo(qreal contentY);
    // Saves the open photograph as a non-destructive TIFF and waits until the
    // file is there and the save is over.
    bool saveNonDestructive(const std::filesystem::path& file);

    VelCorrectionController* corrections = nullptr;
    ui::filter::DynamicFilterListController* stack = nullptr;

private:
    void takeControllers();
};

} // namespace rightpanel_test
