#include "PageHostCheck.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <atomic>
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
    std::atomic<bool> unreachable{false};
};

PageHostCheck::PageHostCheck(const QUrl& page) : state(std::make_shared<State>())
{
    const QString host = page.host();
    if (host.isEmpty() || !QHostAddress(host).isNull())
        return;
    const std::string name = QUrl::toAce(host).toStdString();
    if (name.empty())
        return;
    // Detached: a lookup that hangs on the network never holds up the end of
    // the program, and the thread keeps the state it writes alive by itself.
    std::thread([state = state, page, name] {
        if (hasNoAddress(name) && !proxied(page))
            state->unreachable = true;
    }).detach();
}

PageHostCheck::~PageHostCheck() = default;

bool PageHostCheck::unreachable() const
{
    return state->unreachable;
}

} // namespace inappview
