#include "mixpanel/HttpClient.h"

#include <vuz/Log.h>

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace vel::http {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUserAgent = "Vel Zuradezudi 7";
constexpr long kPollMs = 50;

struct Authority {
    std::string host; // without brackets
    std::optional<std::uint16_t> port;
    bool ipv6 = false;
};

bool isDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::optional<std::uint16_t> parsePort(const std::string& text)
{
    if (!isDigits(text) || text.size() > 5)
        return std::nullopt;
    const unsigned long value = std::stoul(text);
    if (value == 0 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool isDnsName(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return false;
    std::size_t start = 0;
    std::string lastLabel;
    while (true) {
        const std::size_t dot = host.find('.', start);
        const std::string label = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        if (!std::all_of(label.begin(), label.end(),
                         [](unsigned char c) { return std::isalnum(c) || c == '-'; }))
            return false;
        lastLabel = label;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    // A name ending in digits would be read as a (short) IPv4 address.
    return !isDigits(lastLabel);
}

bool isIpv4(const std::string& host)
{
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

bool isIpv6(const std::string& host)
{
    in6_addr address{};
    return inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

// A host as a URL carries it, without brackets around an IPv6 address.
bool isHost(const std::string& host)
{
    return isIpv4(host) || isIpv6(host) || isDnsName(host);
}

std::optional<Authority> parseAuthority(const std::string& text)
{
    Authority authority;
    std::string portText;
    bool hasPort = false;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos)
            return std::nullopt;
        authority.host = text.substr(1, close - 1);
        authority.ipv6 = true;
        if (!isIpv6(authority.host))
            return std::nullopt;
        const std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return std::nullopt;
            portText = rest.substr(1);
            hasPort = true;
        }
    } else {
        const std::size_t colon = text.find(':');
        authority.host = text.substr(0, colon);
        if (colon != std::string::npos) {
            portText = text.substr(colon + 1);
            hasPort = true;
        }
        if (!isIpv4(authority.host) && !isDnsName(authority.host))
            return std::nullopt;
    }
    if (hasPort) {
        authority.port = parsePort(portText);
        if (!authority.port)
            return std::nullopt;
    }
    return authority;
}

bool isLoopbackHost(const std::string& host)
{
    std::string lower = host;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "localhost")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

void initializeCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where one request goes; path and query are sent as given.
struct Target {
    bool tls = true;
    std::string host;
    std::uint16_t port = 443;
    std::string path;
    std::string query;

    std::string origin() const
    {
        const bool bracket = host.find(':') != std::string::npos;
        return std::string(tls ? "https://" : "http://") + (bracket ? "[" + host + "]" : host) + ":" +
               std::to_string(port);
    }
    std::string url() const
    {
        return origin() + (path.empty() ? "/" : path) + (query.empty() ? "" : "?" + query);
    }
};

// What the transfer callbacks share with the loop that drives the request.
struct Exchange {
    std::vector<std::uint8_t> body;
    std::int64_t maxBodyBytes = 0;
    bool tooLong = false;
    Clock::time_point lastActivity = Clock::now();
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    const size_t bytes = size * count;
    exchange->lastActivity = Clock::now();
    if (static_cast<std::int64_t>(exchange->body.size() + bytes) > exchange->maxBodyBytes) {
        exchange->tooLong = true;
        return 0; // ends the transfer as a write error
    }
    exchange->body.insert(exchange->body.end(), data, data + bytes);
    return bytes;
}

size_t onHeader(char*, size_t size, size_t count, void* user)
{
    static_cast<Exchange*>(user)->lastActivity = Clock::now();
    return size * count;
}

int onProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up)
{
    auto* exchange = static_cast<Exchange*>(user);
    if (down != exchange->lastDown || up != exchange->lastUp) {
        exchange->lastDown = down;
        exchange->lastUp = up;
        exchange->lastActivity = Clock::now();
    }
    return 0;
}

// CURL and CURLM are the same type to the compiler.
struct EasyCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The header lines for curl; the default "Accept" and "Expect" lines are
// left out unless the caller gives them.
std::unique_ptr<curl_slist, ListCleanup> headerList(const std::string& text, const Headers& headers)
{
    curl_slist* list = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        list = curl_slist_append(list, text.substr(start, end - start).c_str());
        start = end + 1;
    }
    for (const char* suppressed : {"Accept", "Expect"}) {
        if (!headers.contains(suppressed))
            list = curl_slist_append(list, (std::string(suppressed) + ":").c_str());
    }
    return std::unique_ptr<curl_slist, ListCleanup>(list);
}

// Sets up the request on the handle; false when an option is refused.
bool openRequest(CURL* curl, const Target& target, const std::string& verb, const std::string& body,
                 curl_slist* headers, Exchange& exchange, const Options& options)
{
    const auto& limits = options.limits;
    bool ok = curl_easy_setopt(curl, CURLOPT_URL, target.url().c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, target.tls ? "https" : "http") == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    if (!options.caBundle.empty()) {
        ok = ok && curl_easy_setopt(curl, CURLOPT_CAINFO, options.caBundle.c_str()) == CURLE_OK;
        ok = ok && curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr) == CURLE_OK;
    }
    // This machine is never reached through a proxy.
    if (isLoopbackHost(target.host))
        ok = ok && curl_easy_setopt(curl, CURLOPT_NOPROXY, "*") == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count())) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange) == CURLE_OK;
    if (verb == "GET") {
        ok = ok && curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    } else {
        if (verb == "POST")
            ok = ok && curl_easy_setopt(curl, CURLOPT_POST, 1L) == CURLE_OK;
        else
            ok = ok && curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verb.c_str()) == CURLE_OK;
        ok = ok && curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) == CURLE_OK;
        ok = ok && curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data()) == CURLE_OK;
    }
    return ok;
}

// Drives the transfer until it ends, the caller stops it or a limit is
// passed; the reason is empty when curl ended it by itself.
std::string receiveResponse(CURLM* multi, Exchange& exchange, const Options& options, CURLcode& result)
{
    const auto start = Clock::now();
    result = CURLE_OK;
    int running = 1;
    std::string reason;
    while (reason.empty()) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            reason = "the transfer could not go on";
            break;
        }
        if (running == 0)
            break;
        const auto now = Clock::now();
        if (options.shouldStop && options.shouldStop())
            reason = "stopped";
        else if (now - exchange.lastActivity > options.limits.inactivity)
            reason = "no data for " + std::to_string(options.limits.inactivity.count()) + " ms";
        else if (now - start > options.limits.overall)
            reason = "no complete answer within " + std::to_string(options.limits.overall.count()) + " ms";
        else
            curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;
    }
    if (reason.empty() && exchange.tooLong)
        reason = "answer longer than " + std::to_string(exchange.maxBodyBytes) + " bytes";
    if (reason.empty() && result != CURLE_OK)
        reason = curl_easy_strerror(result);
    return reason;
}

bool perform(const Target& target, const std::string& verb, const Headers& headers, const std::string& body,
             std::uint32_t& status, std::vector<std::uint8_t>& response, const Options& options)
{
    const std::string where = verb + " " + target.origin() + target.path;
    const auto headerText = formatHeaders(headers);
    if (!headerText) {
        VUZ_ERROR("HTTP {} refused: a header name or value would end the header early", where);
        return false;
    }
    initializeCurl();
    std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
    std::unique_ptr<CURLM, MultiCleanup> multi(curl_multi_init());
    const auto list = headerList(*headerText, headers);
    Exchange exchange;
    exchange.maxBodyBytes = options.limits.maxAnswerBytes;
    if (!curl || !multi || !openRequest(curl.get(), target, verb, body, list.get(), exchange, options) ||
        curl_multi_add_handle(multi.get(), curl.get()) != CURLM_OK) {
        VUZ_ERROR("HTTP {}: the request could not be set up", where);
        return false;
    }
    CURLcode result = CURLE_OK;
    const std::string failure = receiveResponse(multi.get(), exchange, options, result);
    curl_multi_remove_handle(multi.get(), curl.get());
    if (!failure.empty()) {
        VUZ_WARN("HTTP {} failed: {}", where, failure);
        return false;
    }
    long code = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &code);
    status = static_cast<std::uint32_t>(code);
    response = std::move(exchange.body);
    return true;
}

std::optional<Target> targetOf(const std::string& host, const std::string& path, const std::string& query,
                               const Options& options)
{
    const auto authority = parseAuthority(host);
    if (!authority) {
        VUZ_ERROR("HTTP request refused: '{}' is not a host with an optional port", host);
        return std::nullopt;
    }
    Target target;
    target.tls = !(options.plainHttpToLoopback && isLoopbackHost(authority->host));
    target.host = authority->host;
    target.port = authority->port.value_or(target.tls ? 443 : 80);
    target.path = path;
    target.query = query;
    return target;
}

// A complete answer: whatever its status, its body is the caller's.
struct Answer {
    std::uint32_t status = 0;
    std::vector<std::uint8_t> body;

    bool succeeded() const { return status >= 200 && status <= 299; }
};

std::optional<Answer> exchange(const std::optional<Target>& target, const std::string& verb, const std::string& body,
                               const Headers& headers, const Options& options)
{
    Answer answer;
    if (!target || !perform(*target, verb, headers, body, answer.status, answer.body, options))
        return std::nullopt;
    return answer;
}

bool exchangeText(const std::optional<Target>& target, const std::string& verb, const std::string& body,
                  const Headers& headers, std::string* response, const Options& options)
{
    const auto answer = exchange(target, verb, body, headers, options);
    if (!answer)
        return false;
    if (response)
        response->assign(answer->body.begin(), answer->body.end());
    return answer->succeeded();
}

// Where a request to the URL goes, or why it may not go there.
std::optional<Target> targetOfUrl(const std::string& url, const Options& options, std::string& refusal)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    const auto part = [&](CURLUPart which) -> std::optional<std::string> {
        char* text = nullptr;
        if (curl_url_get(parsed.get(), which, &text, 0) != CURLUE_OK)
            return std::nullopt;
        std::string value = text;
        curl_free(text);
        return value;
    };
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        refusal = "'" + url + "' is not a URL";
        return std::nullopt;
    }
    const auto scheme = part(CURLUPART_SCHEME);
    const auto host = part(CURLUPART_HOST);
    if (!scheme || !host || part(CURLUPART_USER)) {
        refusal = "'" + url + "' names no host, or a user";
        return std::nullopt;
    }
    Target target;
    target.host = host->size() > 1 && host->front() == '[' ? host->substr(1, host->size() - 2) : *host;
    if (!isHost(target.host)) {
        refusal = "'" + *host + "' is not a host name";
        return std::nullopt;
    }
    if (*scheme == "https") {
        target.tls = true;
    } else if (*scheme == "http" && options.plainHttpToLoopback && isLoopbackHost(target.host)) {
        target.tls = false;
    } else {
        refusal = "'" + url + "' is neither https nor allowed plain http";
        return std::nullopt;
    }
    if (const auto port = part(CURLUPART_PORT)) {
        const auto number = parsePort(*port);
        if (!number) {
            refusal = "bad port in '" + url + "'";
            return std::nullopt;
        }
        target.port = *number;
    } else {
        target.port = target.tls ? 443 : 80;
    }
    target.path = part(CURLUPART_PATH).value_or("/");
    target.query = part(CURLUPART_QUERY).value_or("");
    return target;
}

std::optional<Target> checkedTargetOfUrl(const std::string& url, const Options& options)
{
    std::string refusal;
    auto target = targetOfUrl(url, options, refusal);
    if (!target)
        VUZ_ERROR("HTTP request refused: {}", refusal);
    return target;
}

std::string narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
        out.push_back(c >= 0 && c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

} // namespace

bool isValidAuthority(const std::string& authority)
{
    return parseAuthority(authority).has_value();
}

bool isLoopbackAuthority(const std::string& authority)
{
    const auto parsed = parseAuthority(authority);
    return parsed && isLoopbackHost(parsed->host);
}

std::string baseUrl(const std::string& authority, const Options& options)
{
    const bool plain = options.plainHttpToLoopback && isLoopbackAuthority(authority);
    return (plain ? "http://" : "https://") + authority;
}

bool isAllowedUrl(const std::string& url, const Options& options)
{
    std::string refusal;
    return targetOfUrl(url, options, refusal).has_value();
}

std::string percentEncode(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::optional<std::string> formatHeaders(const Headers& headers)
{
    const auto breaksLine = [](const std::string& text) {
        return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
    };
    std::string text;
    for (const auto& [name, value] : headers) {
        if (name.empty() || name.find(':') != std::string::npos || breaksLine(name) || breaksLine(value))
            return std::nullopt;
        text += name + ": " + value + "\n";
    }
    return text;
}

bool get(const std::string& host, const std::string& path, const std::string& query, const Headers& headers,
         std::string& response, const Options& options)
{
    return exchangeText(targetOf(host, path, query, options), "GET", {}, headers, &response, options);
}

bool get(const std::string& host, const std::string& path, const std::string& query, const Headers& headers,
         const Options& options)
{
    return exchangeText(targetOf(host, path, query, options), "GET", {}, headers, nullptr, options);
}

bool get(const std::string& host, const std::string& path, const std::string& query, const Headers& headers,
         std::vector<std::uint8_t>& response, const Options& options)
{
    auto answer = exchange(targetOf(host, path, query, options), "GET", {}, headers, options);
    if (!answer)
        return false;
    response = std::move(answer->body);
    return answer->succeeded();
}

bool post(const std::string& host, const std::string& path, const std::string& query, const std::string& body,
          const Headers& headers, std::string& response, const Options& options)
{
    return exchangeText(targetOf(host, path, query, options), "POST", body, headers, &response, options);
}

bool postToUrl(const std::string& url, const std::string& body, const Headers& headers, std::string& response,
               const Options& options)
{
    return exchangeText(checkedTargetOfUrl(url, options), "POST", body, headers, &response, options);
}

bool postFormToUrl(const std::string& url, const std::vector<FormPart>& parts, Headers headers,
                   std::uint32_t& status, std::string& response, const Options& options)
{
    const auto target = checkedTargetOfUrl(url, options);
    if (!target)
        return false;
    EncodedForm form = encodeForm(parts);
    headers["Content-Type"] = std::move(form.contentType);
    const auto answer = exchange(target, "POST", form.body, headers, options);
    if (!answer)
        return false;
    status = answer->status;
    response.assign(answer->body.begin(), answer->body.end());
    return answer->succeeded();
}

bool sendRequest(const std::string& host, std::uint16_t port, const std::string& path, const std::string& query,
                 const Headers& headers, const std::wstring& verb, const std::string& body, std::uint32_t& status,
                 std::vector<std::uint8_t>& response, const Options& options)
{
    if (!isHost(host)) {
        VUZ_ERROR("HTTP request refused: '{}' is not a host name", host);
        return false;
    }
    Target target;
    target.tls = !(options.plainHttpToLoopback && isLoopbackHost(host));
    target.host = host;
    target.port = port;
    target.path = path;
    target.query = query;
    return perform(target, narrow(verb), headers, body, status, response, options);
}

} // namespace vel::http
