#pragma once

#include <QUrl>
#include <chrono>
#include <memory>

namespace inappview {

// Looks up the name of the online page's host while the window is made, on
// a thread of its own. When the name has no address and no proxy would be
// asked in its place, the web engine could only fail to load the page: the
// window can then go to the offline page at once, as that failed load would
// make it, without the online page ever starting to load. A lookup still
// going on after the wait, a proxy, or a host given as an address tell
// nothing.
class PageHostCheck {
public:
    explicit PageHostCheck(const QUrl& page);
    ~PageHostCheck();
    PageHostCheck(const PageHostCheck&) = delete;
    PageHostCheck& operator=(const PageHostCheck&) = delete;

    // Whether the lookup found no address for the host and no proxy that
    // would stand in for it, waiting for its answer at most as long as
    // given (false when it is still going on then).
    bool unreachable(std::chrono::milliseconds patience) const;

private:
    struct State;
    std::shared_ptr<State> state;
};

} // namespace inappview
