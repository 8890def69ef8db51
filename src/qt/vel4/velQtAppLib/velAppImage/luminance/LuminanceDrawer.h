#pragma once

#include <QColor>
#include <array>
#include <boost/signals2/signal.hpp>
#include <shared_mutex>

class QImage;

namespace ui::luminance {
class LuminanceModel;
}

namespace ui::image {

// Hatches the pixels of the active luminance zones into preview images, in
// each zone's overlay color: even zones along x + y = 8n, odd ones along
// x - y = 8n. The GUI thread switches zones while the preview's workers draw;
// a draw never sees half a change.
class LuminanceDrawer {
public:
    static constexpr int kZones = 11;

    // After a change that alters what draw does; emitted on the changing
    // thread once the lock is released.
    boost::signals2::signal<void()> overlayChanged;

    // Takes the zones' overlay colors; a model without eleven rows leaves
    // them invalid, so that nothing is ever hatched.
    explicit LuminanceDrawer(const luminance::LuminanceModel& model);

    void activateLuminance(int index, bool active);
    void setEnabled(bool enabled);
    // Every zone off, the overlay on.
    void reset();
    void draw(QImage& image) const;

private:
    struct Zone {
        bool active = false;
        QColor color;
    };

    mutable std::shared_mutex lock;
    bool enabled = true;
    std::array<Zone, kZones> zones;
};

} // namespace ui::image
