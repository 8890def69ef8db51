#include "PageHostCheck.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <condition_variable>
#include <mutex>
#include <netdb.h>
#include <string>
#include <sys/socket.h>
#include <thread>

namespace inappview {

namespace {

// Whether a connection to the page would go through a proxy, which looks
// the name up itself.
bool proxied(const QUrl& page)
{
    const auto isProxy = [](const QNetworkProxy& proxy) {
        return proxy.type() != QNetworkProxy::NoProxy && proxy.type() != QNetworkProxy::DefaultProxy;
    };
    if (isProxy(QNetworkProxy::applicationProxy()))
        return true;
    for (const QNetworkProxy& proxy : QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(page)))
        if (isProxy(proxy))
            return true;
    return false;
}

// Whether the system's resolver gives the name no address at all.
bool hasNoAddress(const std::string& name)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (found)
        ::freeaddrinfo(found);
    return result != 0;
}

} // namespace

struct PageHostCheck::State {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool unreachable = false;
};

PageHostCheck::PageHostCheck(const QUrl& page) : state(std::make_shared<State>())
{
    const QString host = page.host();
    const std::string name =
        host.isEmpty() || !QHostAddress(host).isNull() ? std::string() : QUrl::toAce(host).toStdString();
    if (name.empty()) {
        state->done = true;
        return;
    }
    // Detached: a lookup that hangs on the network never holds up the end of
    // the program, and the thread keeps the state it writes alive by itself.
    std::thread([state = state, page, name] {
        const bool unreachable = hasNoAddress(name) && !proxied(page);
        {
            const std::lock_guard lock(state->mutex);
            state->unreachable = unreachable;
            state->done = true;
        }
        state->answered.notify_all();
    }).detach();
}

PageHostCheck::~PageHostCheck() = default;

bool PageHostCheck::unreachable(std::chrono::milliseconds patience) const
{
    std::unique_lock lock(state->mutex);
    state->answered.wait_for(lock, patience, [this] { return state->done; });
    return state->unreachable;
}

} // namespace inappview
