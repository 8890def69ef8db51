#pragma once
// The wait of the test applications for the host plug-in's server, as the
// real applications wait: the run options are asked for until they say the
// server is filled; a server silent for longer than `silence` is given up.

#include <chrono>
#include <thread>

namespace testsupport {

template <class Client>
bool waitForHostReady(Client& client, std::chrono::milliseconds poll, std::chrono::milliseconds silence)
{
    auto lastAnswer = std::chrono::steady_clock::now();
    for (;;) {
        const auto options = client.getRunOptions();
        if (options && options->ready())
            return true;
        if (options)
            lastAnswer = std::chrono::steady_clock::now();
        else if (std::chrono::steady_clock::now() - lastAnswer > silence)
            return false;
        std::this_thread::sleep_for(poll);
    }
}

} // namespace testsupport
