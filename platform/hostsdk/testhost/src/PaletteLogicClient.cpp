/*
 * Turns a method name and a text argument into a blocking gRPC call and flattens the answer into
 * an Outcome of success flag, printed reply and error text. call() looks the name up in a table of
 * lambdas; the chosen one parses the argument into its request type, takes a fresh context() with
 * deadline and secret, and hands status and reply to outcomeOf(). Malformed arguments do not fail
 * here: numbers fall back to 0 and flags to false, and the request still goes out. saveLastEdit()
 * can also be called directly with a request built elsewhere.
 */
#include "testhost/PaletteLogicClient.h"

#include "rpc/PalettePeerSecret.h"

#include <grpcpp/grpcpp.h>

#include <functional>
#include <map>

namespace testhost {

using namespace orv::vel3::rpc;

namespace {

// Matches exactly, so "TRUE", "yes" and an empty text all give false without an error.
bool flagOf(const std::string& text)
{
    return text == "true" || text == "1";
}

// Reads leading digits only: "12abc" gives 12. Text without a number, empty text and values too
// large for 64 bits give 0, so a caller cannot tell these from a real zero.
std::uint64_t numberOf(const std::string& text)
{
    try {
        return std::stoull(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// "FILTER_ID[:FIELD=VALUE,...]": the filter's settings as the host hands them
// over after a run. Without fields, one stands for the run's settings: a
// host always has some after a run, and empty ones mean no last edit.
StoreLastEditRequest lastEditOf(const std::string& text)
{
    StoreLastEditRequest request;
    const auto colon = text.find(':');
    // Without a colon the length is npos and substr() yields the whole text, so this line reads
    // the ID in both forms.
    request.set_filter_id(numberOf(text.substr(0, colon)));
    if (colon == std::string::npos) {
        auto* field = request.mutable_last_edit_value()->add_data();
        field->set_id(1);
        field->set_value("run settings");
        return request;
    }
    std::string rest = text.substr(colon + 1);
    // "7:1=abc,2" gives filter 7 with field 1 set to "abc" and field 2 without a value. "7:" skips
    // the loop and leaves last_edit_value untouched. A value cannot contain a comma, but only the
    // first equals sign splits, so "1=a=b" keeps "a=b".
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string pair = rest.substr(0, comma);
        const auto equals = pair.find('=');
        auto* field = request.mutable_last_edit_value()->add_data();
        field->set_id(numberOf(pair.substr(0, equals)));
        if (equals != std::string::npos)
            field->set_value(pair.substr(equals + 1));
        // The npos check ends the loop: npos + 1 wraps to 0, and substr(0) would return the same
        // last pair forever.
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    return request;
}

// Callers write the RPC as the first argument and the reply it fills as the second. That works
// because reply is a reference, read only in here after the call has finished; taken by value, it
// could be copied before it was filled. The reply of a failed call is dropped.
template <class Reply> PaletteLogicClient::Outcome outcomeOf(const grpc::Status& status, const Reply& reply)
{
    return {status.ok(), status.ok() ? reply.ShortDebugString() : std::string(), status.error_message()};
}

} // namespace

// Creating the channel does not connect yet, so an address where nothing listens shows up as a
// failed Outcome of a later call, not as an error here.
PaletteLogicClient::PaletteLogicClient(const std::string& address, std::string secret,
                                       std::chrono::milliseconds deadline)
    : m_stub(Kestrel2LogicServer::NewStub(grpc::CreateChannel(address, grpc::InsecureChannelCredentials())))
    , m_secret(std::move(secret))
    , m_deadline(deadline)
{
}

// A ClientContext may serve one RPC only, so every call needs its own. Callers pass
// context().get() straight into the blocking stub call: the temporary owner lives until that full
// expression ends, which covers the whole RPC.
std::unique_ptr<grpc::ClientContext> PaletteLogicClient::context() const
{
    auto context = std::make_unique<grpc::ClientContext>();
    // The deadline is a point in time, not a duration, so it is computed per call; with m_deadline
    // at 5000 ms the call has five seconds from here.
    context->set_deadline(std::chrono::system_clock::now() + m_deadline);
    // With an empty secret the metadata key is left out altogether rather than sent with an empty
    // value.
    if (!m_secret.empty())
        context->AddMetadata(kPeerSecretMetadataKey, m_secret);
    return context;
}

// These names repeat the keys of the table in call(), so a new method has to be added in both
// places. The static list keeps the returned reference valid.
const std::vector<std::string>& PaletteLogicClient::methods()
{
    static const std::vector<std::string> names{
        "setVisible",        "getKestrelMode",  "requestStateChange", "getSetting",         "findFilterObject",
        "UpdateFavoritesTab", "FilterHandler",  "SaveLastEdit",       "Ping",               "ShowSplashScreen",
        "ShowProgressBar",   "HideProgressBar", "UpdateProgressBar",  "setVisibleIfOpened", "LocalizeString",
        "closeKestrel"};
    return names;
}

PaletteLogicClient::Outcome PaletteLogicClient::call(const std::string& method, const std::string& argument)
{
    using Call = std::function<Outcome()>;
    auto& s = *m_stub;
    // Built anew on each call because the lambdas capture argument and the stub by reference; they
    // must not outlive this function. Only the entry found below is run, and the methods that send
    // Empty ignore the argument.
    const std::map<std::string, Call> calls{
        {"setVisible",
         [&] {
             BooleanMessage q;
             q.set_value(flagOf(argument));
             ErrorCodeReply r;
             return outcomeOf(s.setVisible(context().get(), q, &r), r);
         }},
        {"getKestrelMode",
         [&] {
             KestrelStateMessage r;
             return outcomeOf(s.getKestrelMode(context().get(), Empty(), &r), r);
         }},
        {"requestStateChange",
         [&] {
             KestrelStateMessage q;
             q.set_state(numberOf(argument));
             KestrelStateMessage r;
             return outcomeOf(s.requestStateChange(context().get(), q, &r), r);
         }},
        {"getSetting",
         [&] {
             RequestWithID q;
             // The setting's ID travels as text, unchanged; the filter methods below fill uint_id
             // of the same message type instead.
             q.set_string_id(argument);
             SettingsData r;
             return outcomeOf(s.getSetting(context().get(), q, &r), r);
         }},
        {"findFilterObject",
         [&] {
             RequestWithID q;
             q.set_uint_id(numberOf(argument));
             ErrorCodeReply r;
             return outcomeOf(s.findFilterObject(context().get(), q, &r), r);
         }},
        {"UpdateFavoritesTab",
         [&] {
             RequestWithID q;
             q.set_uint_id(numberOf(argument));
             ErrorCodeReply r;
             return outcomeOf(s.UpdateFavoritesTab(context().get(), q, &r), r);
         }},
        {"FilterHandler",
         [&] {
             RequestWithID q;
             q.set_uint_id(numberOf(argument));
             FilterHandleReply r;
             return outcomeOf(s.FilterHandler(context().get(), q, &r), r);
         }},
        {"SaveLastEdit", [&] { return saveLastEdit(lastEditOf(argument)); }},
        {"Ping",
         [&] {
             Empty r;
             return outcomeOf(s.Ping(context().get(), Empty(), &r), r);
         }},
        {"ShowSplashScreen",
         [&] {
             Empty r;
             return outcomeOf(s.ShowSplashScreen(context().get(), Empty(), &r), r);
         }},
        {"ShowProgressBar",
         [&] {
             ProgressBarInitData q;
             q.set_title(argument);
             Empty r;
             return outcomeOf(s.ShowProgressBar(context().get(), q, &r), r);
         }},
        {"HideProgressBar",
         [&] {
             Empty r;
             return outcomeOf(s.HideProgressBar(context().get(), Empty(), &r), r);
         }},
        {"UpdateProgressBar",
         [&] {
             ProgressBarUpdateData q;
             // An unreadable number leaves progress unset, and the update is sent all the same.
             try {
                 q.set_progress(std::stof(argument));
             } catch (const std::exception&) {
             }
             Empty r;
             return outcomeOf(s.UpdateProgressBar(context().get(), q, &r), r);
         }},
        {"setVisibleIfOpened",
         [&] {
             BooleanMessage q;
             q.set_value(flagOf(argument));
             ErrorCodeReply r;
             return outcomeOf(s.setVisibleIfOpened(context().get(), q, &r), r);
         }},
        {"LocalizeString",
         [&] {
             StringMessage q;
             q.set_value(argument);
             StringMessage r;
             return outcomeOf(s.LocalizeString(context().get(), q, &r), r);
         }},
        {"closeKestrel",
         [&] {
             Empty r;
             return outcomeOf(s.closeKestrel(context().get(), Empty(), &r), r);
         }},
    };
    // The lookup is case-sensitive: "Ping" is found, "ping" is not. An unknown name gives a failed
    // Outcome without any RPC.
    const auto found = calls.find(method);
    if (found == calls.end())
        return {false, {}, "no such method: " + method};
    return found->second();
}

PaletteLogicClient::Outcome PaletteLogicClient::saveLastEdit(const StoreLastEditRequest& request)
{
    Empty r;
    return outcomeOf(m_stub->SaveLastEdit(context().get(), request, &r), r);
}

} // namespace testhost
