#pragma once

#include <QUrl>
#include <memory>

namespace inappview {

// Looks up the name of the online page's host while the window is made, on
// a thread of its own. When the name has no address and no proxy would be
// asked in its place, the web engine could only fail to load the page: the
// window can then go to the offline page at once, as that failed load would
// make it, without waiting for the web engine's own lookup. A lookup still
// going on when asked, a proxy, or a host given as an address tell nothing.
class PageHostCheck {
public:
    explicit PageHostCheck(const QUrl& page);
    ~PageHostCheck();
    PageHostCheck(const PageHostCheck&) = delete;
    PageHostCheck& operator=(const PageHostCheck&) = delete;

    // Whether the lookup has already found no address for the host and no
    // proxy that would stand in for it (false while it is still going on).
    bool unreachable() const;

private:
    struct State;
    std::shared_ptr<State> state;
};

} // namespace inappview
