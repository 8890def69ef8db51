#pragma once

#include "testhost/Documents.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace testhost {

class XDisplay;

// The document open in the test host while the palette runs: what the
// palette's launches run on, shown in the host's main window when there is
// one. Launches change it on the palette server's thread, the command and
// the tests read it on theirs.
class HostDocument {
public:
    // Without a window the document is only kept.
    explicit HostDocument(Document document, XDisplay* display = nullptr, std::uint32_t window = 0);

    Document current() const;
    // The application's result in place of the pixels (same size and depth),
    // shown in the window; false when the result does not fit the document.
    bool replacePixels(std::vector<std::uint8_t> pixels);
    // Shows the document in the window again.
    void show() const;

    // The document as 0xRRGGBB pixels.
    static std::vector<std::uint32_t> picture(const Document& document);

private:
    mutable std::mutex m_lock;
    Document m_document;
    XDisplay* m_display = nullptr;
    std::uint32_t m_window = 0;
};

} // namespace testhost
