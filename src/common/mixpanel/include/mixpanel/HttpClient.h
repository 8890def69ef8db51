#pragma once

#include "mixpanel/MultipartForm.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The system's one HTTP client, a small synchronous one for the online
// services (usage statistics, update check) and the crash reports. Every
// call opens and closes its own connection and blocks until the exchange has
// ended, failed or been stopped; nothing is thrown.
// The server's certificate and host name are always verified, redirects are
// never followed, and plain HTTP is spoken only to this machine and only when
// the options allow it (a test switch).
namespace vel::http {

// Request header name to value, in ascending byte order of the names.
using Headers = std::map<std::string, std::string>;

// Bounds of one request, so that a slow, silent or endless answer can hold
// neither the calling thread nor its memory for long.
struct RequestLimits {
    // Name resolution, connection and TLS handshake.
    std::chrono::milliseconds connect{5000};
    // Without any byte sent or received.
    std::chrono::milliseconds inactivity{10000};
    // For the whole exchange, however steadily data arrives.
    std::chrono::milliseconds overall{20000};
    // The answer's body.
    std::int64_t maxAnswerBytes = 1024 * 1024;
};

struct Options {
    RequestLimits limits;
    // File of trusted certificate authorities (PEM); empty: the system's.
    // When set, only these authorities are trusted.
    std::string caBundle;
    // Lets http:// reach 127.0.0.0/8, ::1 and localhost.
    bool plainHttpToLoopback = false;
    // Asked while the request runs; true ends it at once as a failure.
    std::function<bool()> shouldStop;

    // From the services' configuration (ServiceConfiguration.h).
    static Options configured();
};

// "host" or "host:port": a DNS name, a dotted IPv4 address or a bracketed
// IPv6 address, and a port of 1 to 65535. Nothing else (no scheme, user,
// path, query or blank).
bool isValidAuthority(const std::string& authority);
// 127.0.0.0/8, [::1] or localhost, with or without a port.
bool isLoopbackAuthority(const std::string& authority);
// "https://" and the authority; "http://" for a loopback authority when the
// options let plain HTTP reach it.
std::string baseUrl(const std::string& authority, const Options& options);

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~")
// as "%XX".
std::string percentEncode(const std::string& text);

// "name: value" lines, each ended by a line feed, in map order; empty for an
// empty map. Nothing when a name is empty or holds a colon, or a name or a
// value holds a line break or a NUL, which would end the header early.
std::optional<std::string> formatHeaders(const Headers& headers);

// GET of the path and query (inserted as given, so already encoded) on the
// host ("host" or "host:port", port 443 unless given). True when a complete
// answer with a status of 200 to 299 arrived. Whenever a complete answer
// arrived, whatever its status, the response receives its body; otherwise it
// is left as it was.
bool get(const std::string& host, const std::string& path, const std::string& query, const Headers& headers,
         std::string& response, const Options& options = Options::configured());
bool get(const std::string& host, const std::string& path, const std::string& query, const Headers& headers,
         const Options& options = Options::configured());
bool get(const std::string& host, const std::string& path, const std::string& query, const Headers& headers,
         std::vector<std::uint8_t>& response, const Options& options = Options::configured());
bool post(const std::string& host, const std::string& path, const std::string& query, const std::string& body,
          const Headers& headers, std::string& response, const Options& options = Options::configured());
// POST to an https URL (or an http one that the options allow), on the
// URL's own port. False without any network activity for a URL that does not
// parse or whose scheme is not allowed.
bool postToUrl(const std::string& url, const std::string& body, const Headers& headers, std::string& response,
               const Options& options = Options::configured());
// A multipart/form-data POST (MultipartForm.h) of the parts, in order, to the
// URL, refused as postToUrl refuses; the form's Content-Type joins the
// headers. True for a 2xx answer. Whenever a complete answer arrived, status
// and response receive its status and body; otherwise both are left as they
// were.
bool postFormToUrl(const std::string& url, const std::vector<FormPart>& parts, Headers headers,
                   std::uint32_t& status, std::string& response, const Options& options = Options::configured());
// Whether postToUrl would send to the URL (an https URL, or an http one that
// the options allow), without any network activity.
bool isAllowedUrl(const std::string& url, const Options& options);

// One exchange with the verb: true when the request was sent and a complete
// answer read; status and body then hold the answer's.
bool sendRequest(const std::string& host, std::uint16_t port, const std::string& path, const std::string& query,
                 const Headers& headers, const std::wstring& verb, const std::string& body, std::uint32_t& status,
                 std::vector<std::uint8_t>& response, const Options& options = Options::configured());

} // namespace vel::http
