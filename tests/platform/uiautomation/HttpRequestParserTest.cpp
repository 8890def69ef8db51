// The automation server's reader of HTTP requests: what it refuses, with
// which status, and how soon; requests split anywhere or sent back to back.
#include <uiautomation/HttpRequestParser.h>

#include <gtest/gtest.h>

namespace {

using spix::http::RequestParser;
using State = RequestParser::State;

// The path carries its leading slash because the parser compares whole targets. request() and
// kHead spell the same path out, so all three must change together.
const QByteArray kTarget = "/s3cret-Token";

// Content-Length is taken from the body, so "first" is sent with 5. Each extra header must bring
// its own CRLF, because the blank line that ends the head follows directly.
QByteArray request(const QByteArray& body, const QByteArray& extraHeaders = {})
{
    return "POST /s3cret-Token HTTP/1.1\r\nHost: 127.0.0.1:55555\r\nContent-Type: text/xml\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

// The bytes usually stop where the refusal is due. A case that ends after its request line
// therefore also proves that the parser did not wait for headers.
struct RefusalCase {
    const char* name;
    QByteArray bytes;
    int status;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of its raw
// bytes.
void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

// Each case goes in with a single feed. The well-formed request fed afterwards must fail too,
// which shows that the failed state is final.
TEST_P(RefusalTest, IsRefusedWithItsStatus)
{
    RequestParser parser(kTarget);
    EXPECT_EQ(parser.feed(GetParam().bytes), State::Failed);
    EXPECT_EQ(parser.errorStatus(), GetParam().status);
    EXPECT_FALSE(parser.errorText().isEmpty());
    // Nothing more is read from a refused connection.
    EXPECT_EQ(parser.feed(request("<x/>")), State::Failed);
}

// A request line the parser accepts, so that cases built on it fail for what comes after it.
const QByteArray kHead = "POST /s3cret-Token HTTP/1.1\r\n";

// Cases about a missing header need the closing blank line, since only then is the absence
// certain. TwoLengths repeats the same value and is still refused. LengthOverTheLimit declares
// 1024 * 1024 + 1 bytes, so the body alone is too large. EndlessRequestLine has no line end and a
// wrong target, yet expects 414, not 403: its length is judged before its path.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    testing::Values(
        // The token is checked as soon as the request line is in, before any header.
        RefusalCase{"OtherPath", "POST /other HTTP/1.1\r\n", 403},
        RefusalCase{"TokenPrefix", "POST /s3cret-Toke HTTP/1.1\r\n", 403},
        RefusalCase{"TokenWithMore", "POST /s3cret-Token2 HTTP/1.1\r\n", 403},
        RefusalCase{"TokenWithQuery", "POST /s3cret-Token?a=1 HTTP/1.1\r\n", 403},
        RefusalCase{"RootOnly", "POST / HTTP/1.1\r\n", 403},
        RefusalCase{"GetWithToken", "GET /s3cret-Token HTTP/1.1\r\n", 405},
        RefusalCase{"OtherVersion", "POST /s3cret-Token HTTP/2.0\r\n", 505},
        RefusalCase{"NotARequestLine", "hello there\r\n", 400},
        RefusalCase{"DoubleSpace", "POST  /s3cret-Token HTTP/1.1\r\n", 400},
        RefusalCase{"BareLineFeed", "POST /s3cret-Token HTTP/1.1\nHost: x\n\n", 400},
        RefusalCase{"BareCarriageReturn", kHead + "Host: a\rb\r\n", 400},
        RefusalCase{"NoHost", kHead + "Content-Type: text/xml\r\nContent-Length: 0\r\n\r\n", 400},
        RefusalCase{"NoLength", kHead + "Host: h\r\nContent-Type: text/xml\r\n\r\n", 411},
        RefusalCase{"Chunked", kHead + "Host: h\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
        RefusalCase{"TwoLengths", kHead + "Host: h\r\nContent-Type: text/xml\r\nContent-Length: 1\r\n"
                                          "Content-Length: 1\r\n\r\nx", 400},
        RefusalCase{"SignedLength", kHead + "Host: h\r\nContent-Type: text/xml\r\nContent-Length: -1\r\n\r\n", 400},
        RefusalCase{"LengthOverTheLimit",
                    kHead + "Host: h\r\nContent-Type: text/xml\r\nContent-Length: 1048577\r\n\r\n", 413},
        RefusalCase{"OtherType", kHead + "Host: h\r\nContent-Type: application/json\r\nContent-Length: 0\r\n\r\n", 415},
        RefusalCase{"FoldedHeader", kHead + "Host: h\r\n continued\r\n", 400},
        RefusalCase{"HeaderWithoutColon", kHead + "Host h\r\n", 400},
        RefusalCase{"SpaceBeforeColon", kHead + "Host : h\r\n", 400},
        RefusalCase{"ControlInValue", kHead + "Host: h\x01\r\n", 400},
        RefusalCase{"OtherExpectation", kHead + "Host: h\r\nContent-Type: text/xml\r\nContent-Length: 1\r\n"
                                                "Expect: magic\r\n\r\n", 417},
        // A line past its limit is refused before it ends.
        RefusalCase{"EndlessRequestLine", "POST /" + QByteArray(9000, 'a'), 414},
        RefusalCase{"EndlessHeader", kHead + "Host: " + QByteArray(9000, 'h'), 431},
        RefusalCase{"TooManyHeaders", kHead + QByteArray("X-A: 1\r\n").repeated(65), 431}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpRequestParser, ReadsARequestThatArrivesOneByteAtATime)
{
    RequestParser parser(kTarget);
    // The padding around "spaced" must be trimmed from the value, and the header must be found by
    // its lower-case name.
    const QByteArray bytes = request("<methodCall/>", "X-Extra:  spaced  \r\n");
    // The last byte is left out of the loop, as it alone may turn Incomplete into Complete.
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i)
        ASSERT_EQ(parser.feed(bytes.mid(i, 1)), State::Incomplete) << "at byte " << i;
    ASSERT_EQ(parser.feed(bytes.right(1)), State::Complete);
    const spix::http::Request read = parser.takeRequest();
    EXPECT_EQ(read.method, "POST");
    EXPECT_EQ(read.target, kTarget);
    EXPECT_EQ(read.body, "<methodCall/>");
    EXPECT_EQ(read.header("x-extra"), "spaced");
    // HTTP/1.1 keeps a connection open unless a header says otherwise.
    EXPECT_TRUE(read.keepAlive);
}

TEST(HttpRequestParser, KeepsWhatFollowsARequestForTheNextOne)
{
    RequestParser parser(kTarget);
    // One feed brings two whole requests and the first four bytes of a third. Complete refers to
    // the first one only; the rest stays buffered.
    ASSERT_EQ(parser.feed(request("first") + request("second", "Connection: close\r\n") + "POST"), State::Complete);
    EXPECT_EQ(parser.takeRequest().body, "first");
    EXPECT_TRUE(parser.started());
    // An empty feed adds no bytes but makes the parser read on in what it already holds.
    ASSERT_EQ(parser.feed({}), State::Complete);
    const auto second = parser.takeRequest();
    EXPECT_EQ(second.body, "second");
    EXPECT_FALSE(second.keepAlive);
    // Only "POST" is left, which is too little for a request but enough to count as started. The
    // second request's close did not discard it: keepAlive is reported to the caller, and the
    // parser itself reads on.
    EXPECT_EQ(parser.feed({}), State::Incomplete);
    EXPECT_TRUE(parser.started());
}

TEST(HttpRequestParser, TheLimitCountsTheWholeRequest)
{
    // This head says "Content-Length: 0", so it already contains one digit of the length.
    const QByteArray head = request({});
    const qsizetype limit = 1024 * 1024;
    // Head and body together exactly at the limit: read; one byte more: refused.
    for (const qsizetype extra : {0, 1}) {
        // With a head of 97 bytes the body starts at 1048479, a number of seven digits. Six bytes
        // are chopped for the six further digits, so head and body come to 103 + 1048473 =
        // 1048576, exactly the limit. With extra the total is one byte more, while the declared
        // length alone stays below the limit.
        QByteArray body(limit - head.size() + extra, 'x');
        // The length's digits grow the head by as many bytes as they have.
        body.chop(QByteArray::number(body.size()).size() - 1);
        RequestParser parser(kTarget);
        const State state = parser.feed(request(body));
        EXPECT_EQ(state, extra == 0 ? State::Complete : State::Failed) << "extra " << extra;
        if (extra) {
            EXPECT_EQ(parser.errorStatus(), 413);
        }
    }
}

TEST(HttpRequestParser, AsksForTheBodyOnceWhenTheClientExpectsToContinue)
{
    RequestParser parser(kTarget);
    const QByteArray bytes = request("body", "Expect: 100-continue\r\n");
    // The head is complete and only the four bytes of "body" are held back, the moment at which a
    // client waits for leave to send.
    ASSERT_EQ(parser.feed(bytes.chopped(4)), State::Incomplete);
    // Taking the request clears it, so a caller that asks after each feed sends the interim answer
    // once.
    EXPECT_TRUE(parser.takeContinueRequest());
    EXPECT_FALSE(parser.takeContinueRequest());
    EXPECT_EQ(parser.feed(bytes.right(4)), State::Complete);
}

TEST(HttpRequestParser, AnHttp10ConnectionClosesUnlessKeptAlive)
{
    for (const auto& [headers, keepAlive] :
         {std::pair{QByteArray(), false}, std::pair{QByteArray("Connection: keep-alive\r\n"), true}}) {
        RequestParser parser(kTarget);
        QByteArray bytes = request("x", headers);
        // Both versions have the same length and the body "x" contains neither, so Content-Length
        // stays right.
        bytes.replace("HTTP/1.1", "HTTP/1.0");
        ASSERT_EQ(parser.feed(bytes), State::Complete);
        EXPECT_EQ(parser.takeRequest().keepAlive, keepAlive);
    }
}

} // namespace
