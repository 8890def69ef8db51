/*
 * Keeps one document behind a lock and draws it into a window, if a display and window were given,
 * at construction and after each accepted replacement. Readers get whole copies from current(), so
 * a later replacePixels does not affect what they hold.
 */
#include "testhost/HostDocument.h"

#include "testhost/XDisplay.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace testhost {

HostDocument::HostDocument(Document document, XDisplay* display, std::uint32_t window)
    : m_document(std::move(document)), m_display(display), m_window(window)
{
    show();
}

Document HostDocument::current() const
{
    std::lock_guard lock(m_lock);
    return m_document;
}

bool HostDocument::replacePixels(std::vector<std::uint8_t> pixels)
{
    {
        std::lock_guard lock(m_lock);
        // Pixels of another size are refused and the old ones stay, as width and height do not
        // change here.
        if (pixels.size() != m_document.pixels.size())
            return false;
        m_document.pixels = std::move(pixels);
    }
    // Called after the block has released the lock, because show() takes it again through
    // current().
    show();
    return true;
}

void HostDocument::show() const
{
    if (!m_display || !m_window)
        return;
    const Document document = current();
    m_display->showPicture(m_window, document.width, document.height, picture(document));
}

std::vector<std::uint32_t> HostDocument::picture(const Document& document)
{
    std::vector<std::uint32_t> pixels(std::size_t(document.width) * std::size_t(document.height));
    for (int y = 0; y < document.height; ++y) {
        for (int x = 0; x < document.width; ++x) {
            std::uint32_t value = 0;
            // Packs planes 0, 1 and 2 from the high byte down: samples 1.0, 0.5 and 0.0 become
            // 0xFF8000. Without the clamp, a sample above 1.0 would spill into the neighbouring
            // plane's bits.
            for (int plane = 0; plane < 3; ++plane) {
                const double sample = std::clamp(document.sample(x, y, plane), 0.0, 1.0);
                value = (value << 8) | std::uint32_t(std::lround(sample * 255.0));
            }
            pixels[std::size_t(y) * std::size_t(document.width) + std::size_t(x)] = value;
        }
    }
    return pixels;
}

} // namespace testhost
