#pragma once

// An application's main window with its left panel, as the executable
// configures it: the preview fixture with the panel named by the
// configuration, the renders of thumbnails counted as the engine delivers
// them, and the steps a user takes in the panel.

#include "PreviewFixture.h"

#include <QPointF>
#include <QString>
#include <boost/signals2/connection.hpp>
#include <map>
#include <string>

namespace leftpanel_test {

using Type = ui::common::ApplicationConfiguration::ApplicationType;

class LeftPanelFixture : public previewarea_test::PreviewFixture {
protected:
    explicit LeftPanelFixture(Type type);
    ~LeftPanelFixture() override;

    // Shows the main window and waits for the panel and its sections.
    QQuickItem* showPanel(int width = 1200, int height = 900);
    QQuickItem* panel() const;
    // The item below the panel (the panel itself included).
    QQuickItem* inPanel(const QString& objectName) const;
    // The open presets section's cell of its first preset, once it is made;
    // null when it never is.
    QQuickItem* firstPresetCell() const;
    // Makes the panel anew from the stored settings, as the next start does.
    QQuickItem* reloadPanel();

    // Waits until the loader holds the finished panel.
    bool loaded();
    bool sectionOpen(const QString& switchName) const;
    void click(QQuickItem* item, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A click on a section's header as a person makes it: once the sections
    // rest. An open section grows or shrinks as the room above it changes
    // (a search hides the categories) and slides the headers below it, which
    // may leave the press and the release on different items.
    void clickHeader(const QString& switchName);
    void type(const QString& text);
    // Waits until the sections have stopped moving.
    bool settled();

    // The thumbnail renders the engine delivered, by preset name (the id's tail).
    std::map<QString, int> renders;

private:
    boost::signals2::scoped_connection results;
};

} // namespace leftpanel_test
