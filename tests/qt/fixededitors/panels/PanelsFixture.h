#pragma once

// The fixed editors of an application's panel in a real scene over its
// real correction controller and history: the black-and-white editors in a
// test panel laid out as that application's right panel orders them, the
// HDR tone compression in a bare section with its reset.

#include "EditorsFixture.h"

#include <history/HistoryCommandController.h>

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

namespace fixededitors_test {

using parameditors_test::EditorsFixture;
using widgets_test::centreOf;

// The colour filter, film types, film grain and finishing sections in the
// panel's scrolling area.
extern const QByteArray kBlackAndWhitePanel;

class PanelsFixture : public EditorsFixture {
protected:
    explicit PanelsFixture(ui::common::ApplicationConfiguration::ApplicationType type =
                               ui::common::ApplicationConfiguration::DuvuroLumo)
        : EditorsFixture(type)
    {
    }

    // No editor of these panels warned.
    void TearDown() override;

    // The black-and-white panel shown and active.
    void showPanel();
    // The first item of that name below the named one.
    QQuickItem* within(const QString& container, const QString& objectName) const;
    // Opens the drop-down and lists its entries, top to bottom, once laid out.
    std::vector<QQuickItem*> openEntries(QQuickItem* box);
    // A click on the entry of that engine key in the open drop-down; waits until it has closed.
    void choose(QQuickItem* box, const QString& key);
    // Scrolls the panel until the item is in view, then clicks its middle.
    void clickOn(QQuickItem* target);
    void reveal(QQuickItem* target);
    // Waits for a frame, by which the layouts have followed the last change.
    void settle();
    // A click on a sub-section's title, away from a drop-down in its header.
    void toggle(const char* subSection);

    // A row's value in a parameter model of the correction controller.
    QVariant valueOf(const char* model, int row, const char* role = "currentValue") const;
    QVariant propertyOf(const char* object, const char* property) const;
    // The kind of the current undo step.
    int currentCommand() const;
    // Waits for that many steps after the photograph's own.
    bool stepsBecome(int count);
};

} // namespace fixededitors_test
