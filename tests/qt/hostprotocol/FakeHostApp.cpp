// A tiny application for the host launcher's tests: it speaks the protocol as
// an application does, inverts the host's pixels and reports a result.
//   vzfakehostapp -h <port> --showUI <0|1> [apply|cancel]
#include "host/PhotoshopClient.h"
#include <testsupport/HostReady.h>

#include <chrono>
#include <fstream>
#include <string>

namespace rpc = orv::vel4::rpc;

int main(int argc, char** argv)
{
    if (argc < 5 || std::string(argv[1]) != "-h")
        return 3;
    const std::string mode = argc > 5 ? argv[5] : "apply";
    rpc::PhotoshopClient client("[::1]:" + std::string(argv[2]));

    // Wait for the host as the application does: every 100 ms, at most 5 s without an answer.
    if (!testsupport::waitForHostReady(client, std::chrono::milliseconds(100), std::chrono::milliseconds(5000)))
        return 4;

    const auto info = client.getImageInfo();
    if (mode == "cancel")
        return 1;

    const std::size_t size = static_cast<std::size_t>(info.width()) * info.height() * 3 * (info.depth() / 8);
    std::fstream file(info.input_image_path(), std::ios::in | std::ios::out | std::ios::binary);
    std::string pixels(size, '\0');
    if (!file.read(pixels.data(), std::streamsize(size)))
        return 5;
    for (char& c : pixels)
        c = static_cast<char>(~c);
    file.seekp(0);
    file.write(pixels.data(), std::streamsize(size));
    file.close();

    client.setFilterParameters("inverted:" + info.params().data() + ":" + client.getColorProfileInfo().filepath(),
                               "Inverted");
    client.setLayerOption(1, false, "", 0, 0, "next");
    client.setReturnStatus(false);
    return 0;
}
