/*
 * Answers the host's remote calls on gRPC's threads. Each handler first checks the caller's secret
 * and returns before touching anything when it does not match. What follows takes one of three
 * ways: work done at once on the handler's thread, work posted to the GUI thread with the reply
 * sent before it has run, or work the handler waits for because the reply or the next step depends
 * on it. Text from the peer is shortened before it is logged or shown as a title.
 */
#include "rpc/Kestrel2LogicServerImpl.h"

#include "window/WindowFocusObserver.h"
#include "wrappers/KestrelController.h"
#include "wrappers/wxConfig.h"
#include "wrappers/wxStandardPaths.h"

#include "rpc/PalettePeerSecret.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaEnum>
#include <QSettings>
#include <QString>
#include <algorithm>
#include <settings/SettingsFiles.h>


namespace orv::vel3::rpc {
namespace {

using wrappers::KestrelController;

// The id field is a oneof; a request that carries a string, or nothing, counts as id 0.
std::uint64_t uintId(const RequestWithID& request)
{
    return request.test_oneof_case() == RequestWithID::kUintId ? request.uint_id() : 0;
}

QString stringId(const RequestWithID& request)
{
    return request.test_oneof_case() == RequestWithID::kStringId ? QString::fromStdString(request.string_id())
                                                                   : QString();
}

// Log text for a search result; a negative first number means that no section was found.
QString location(std::pair<int, int> found)
{
    return QStringLiteral("std::pair(%1,%2)").arg(found.first).arg(found.second);
}

// Empty for a number that is no enumerator, since valueToKey then returns null. requestStateChange
// relies on this to recognise valid states.
QString stateKey(KestrelController::State state)
{
    return QString::fromLatin1(QMetaEnum::fromType<KestrelController::State>().valueToKey(state));
}

int configured(const char* key, int defaultValue)
{
    // Starts at the default as well as passing it on, so the result is defined even if the read
    // leaves the variable alone.
    int value = defaultValue;
    wrappers::wxConfigBase::Get()->Read(QString::fromLatin1(key), &value, defaultValue);
    return value;
}

grpc::Status refused()
{
    return {grpc::StatusCode::UNAUTHENTICATED, "unknown peer"};
}

// The progress window's title is one line of 194 px at 11 px: far fewer
// characters than this show, however narrow. A peer's text is cut to it
// before it is kept or laid out, so that its length costs nothing. Lengths
// count UTF-16 units, two for a character beyond the basic plane.
constexpr qsizetype kMaxShownTitleLength = 256;
// What a log line shows of a peer's text.
constexpr qsizetype kMaxLoggedTextLength = 80;

// The start of a peer's UTF-8 text, at most limit units of it; a character
// is never cut in two. cut tells whether anything was left off.
QString boundedText(const std::string& utf8, qsizetype limit, bool* cut = nullptr)
{
    // No character takes more than four bytes.
    std::size_t size = std::min(utf8.size(), std::size_t(limit) * 4);
    // The byte limit only bounds the decoding work; the exact cut in UTF-16 units follows below.
    // With a limit of 80, at most 320 bytes are decoded.
    bool shortened = size < utf8.size();
    if (shortened) {
        // Bytes of the form 10xxxxxx continue a character, so the cut moves back to a lead byte.
        // If a two-byte character occupies bytes 319 and 320, a cut at 320 moves to 319 and drops
        // it whole. The index is in range because this runs only when size is below the text's
        // length.
        while (size > 0 && (static_cast<unsigned char>(utf8[size]) & 0xc0) == 0x80)
            --size;
    }
    QString text = QString::fromUtf8(utf8.data(), qsizetype(size));
    if (text.size() > limit) {
        // 300 ASCII bytes pass the byte limit of a 256-unit title (1024) and are cut here to 256.
        // If the last unit kept would be the first half of a surrogate pair, one unit fewer is
        // kept.
        text.truncate(text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit);
        shortened = true;
    }
    if (cut)
        *cut = shortened;
    return text;
}

// The start of a peer's text for the log, with its length when it is cut.
QString loggedText(const std::string& utf8)
{
    bool cut = false;
    const QString text = boundedText(utf8, kMaxLoggedTextLength, &cut);
    return cut ? QStringLiteral("%1... (%2 bytes)").arg(text).arg(utf8.size()) : text;
}

} // namespace

// The controller doubles as the context of the GUI thread helper: posted work runs on the thread
// the controller lives in, and is dropped if the controller has been destroyed.
Kestrel2LogicServerImpl::Kestrel2LogicServerImpl(KestrelController* controller, std::string peerSecret)
    : m_controller(controller), m_secret(std::move(peerSecret)), m_gui(controller)
{
}

// The call's name serves only the log line. Handlers must return refused() on false before they
// read or change any state.
bool Kestrel2LogicServerImpl::fromHost(grpc::ServerContext* context, const char* call) const
{
    const auto& metadata = context->client_metadata();
    const auto given = metadata.find(kPeerSecretMetadataKey);
    // Metadata values are not null-terminated, so the length is passed along with the pointer.
    if (given != metadata.end() &&
        orv::rpc::samePeerSecret(m_secret, std::string_view(given->second.data(), given->second.size())))
        return true;
    qWarning() << "Refused" << call << "from a caller without the host's secret";
    return false;
}

// Shared by setVisible and setVisibleIfOpened, which have already checked the caller. Returns
// before the window has changed.
void Kestrel2LogicServerImpl::showOrHide(bool visible)
{
    qDebug().noquote() << "remotecall setVisible" << (visible ? "true" : "false");
    if (visible) {
        WindowFocusObserver::instance().setEnabled(true);
        // Captures the controller and not this, so that queued work does not depend on the service
        // still existing. The open flag set here is what setVisibleIfOpened later asks for.
        m_gui.post([controller = m_controller] {
            controller->setWindowOpenFlag();
            controller->Show();
        });
    } else {
        m_gui.post([controller = m_controller] { controller->Hide(); });
    }
}

grpc::Status Kestrel2LogicServerImpl::setVisible(grpc::ServerContext* context, const BooleanMessage* request,
                                                 ErrorCodeReply* reply)
{
    if (!fromHost(context, "setVisible"))
        return refused();
    showOrHide(request->value());
    reply->set_error_code(0);
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::getKestrelMode(grpc::ServerContext* context, const Empty*,
                                                     KestrelStateMessage* reply)
{
    if (!fromHost(context, "getKestrelMode"))
        return refused();
    const KestrelController::State state = m_controller->state();
    qDebug().noquote() << "remotecall getKestrelMode ->" << stateKey(state);
    // Widened through a signed type so that the sign survives: a state of -1 would travel as
    // 18446744073709551615, the form requestStateChange expects back.
    reply->set_state(static_cast<std::uint64_t>(static_cast<std::int64_t>(state)));
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::requestStateChange(grpc::ServerContext* context,
                                                         const KestrelStateMessage* request, KestrelStateMessage*)
{
    if (!fromHost(context, "requestStateChange"))
        return refused();
    qDebug().noquote() << "remotecall requestStateChange" << request->state();
    const std::uint64_t requested = request->state();
    // Keeps the low 32 bits as a signed number, to be compared with the whole.
    // 18446744073709551615 gives -1 on both sides and passes this test; 4294967297 has the low
    // half 1 but is not 1, so it is refused. So is 4294967295, a -1 that was not sign-extended.
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(requested));
    // Only the palette's own states, sign-extended as they travel: any other
    // number (its low half one of them included) would leave the views and
    // the launches in a state none of them knows.
    const bool whole = static_cast<std::int64_t>(requested) == static_cast<std::int64_t>(low);
    if (!whole || stateKey(static_cast<KestrelController::State>(low)).isEmpty()) {
        qWarning().noquote() << QStringLiteral("Refused requestStateChange to %1, which is no palette state")
                                    .arg(request->state());
        return {grpc::StatusCode::INVALID_ARGUMENT, "no palette state"};
    }
    // Called directly on the handler's thread, so the new state is handed over before the reply
    // goes out.
    m_controller->setState(static_cast<KestrelController::State>(low));
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::getSetting(grpc::ServerContext* context, const RequestWithID* request,
                                                 SettingsData* reply)
{
    if (!fromHost(context, "getSetting"))
        return refused();
    // A setting that is not stored is answered as 1. Negative values travel sign-extended, as
    // states do.
    int value = 1;
    wrappers::wxConfigBase::Get()->Read(stringId(*request), &value, 1);
    qDebug().noquote() << "remotecall getSetting ->" << value;
    reply->set_value(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::findFilterObject(grpc::ServerContext* context, const RequestWithID* request,
                                                       ErrorCodeReply* reply)
{
    if (!fromHost(context, "findFilterObject"))
        return refused();
    const std::uint64_t id = uintId(*request);
    const auto found = findFilter(m_controller->sections(), id);
    qDebug().noquote() << "remotecall findFilterObject" << id << "->" << location(found);
    // An unknown id is reported in the reply's error code; the call's own status stays OK.
    reply->set_error_code(found.first >= 0 ? 0 : -1);
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::UpdateFavoritesTab(grpc::ServerContext* context, const RequestWithID* request,
                                                         ErrorCodeReply* reply)
{
    if (!fromHost(context, "UpdateFavoritesTab"))
        return refused();
    const std::uint64_t id = uintId(*request);
    qDebug().noquote() << "remotecall UpdateFavoritesTab" << id;
    // Only the section matters here, as the tab is refreshed as a whole. An unknown id posts
    // nothing and is still answered with error code 0, unlike in findFilterObject.
    const int section = findFilter(m_controller->sections(), id).first;
    if (section >= 0)
        m_gui.post([controller = m_controller, section] { controller->UpdateFavoritesTab(section); });
    reply->set_error_code(0);
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::FilterHandler(grpc::ServerContext* context, const RequestWithID*,
                                                    FilterHandleReply* reply)
{
    if (!fromHost(context, "FilterHandler"))
        return refused();
    // The request's content is not used: the answer comes from the configuration alone, true when
    // the value is unset or anything but 0.
    const bool stampVisible = configured("PSLaunch", 1) != 0;
    qDebug().noquote() << "remotecall FilterHandler -> stamp_visible:" << (stampVisible ? "true" : "false");
    reply->set_stamp_visible(stampVisible);
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::SaveLastEdit(grpc::ServerContext* context, const StoreLastEditRequest* request,
                                                   Empty*)
{
    if (!fromHost(context, "SaveLastEdit"))
        return refused();
    // Looked up before the switch to the GUI thread; the section and a copy of the edit data go
    // into the task, which may stay queued after this handler has returned if a shutdown makes the
    // wait end early.
    const auto found = findFilter(m_controller->sections(), request->filter_id());
    qDebug().noquote() << "remotecall SaveLastEdit" << location(found) << request->filter_id()
                       << request->last_edit_value().data_size();
    // The GUI thread reads the sections' last edits and favourites: the
    // work runs there, and the reply waits for it.
    const auto refusal = m_gui.call<QString>([controller = m_controller, section = found.first,
                                              data = request->last_edit_value()] {
        QSettings file(
            settings::settingsFileOrStandIn(wrappers::wxStandardPathsBase::GetLastEditConfigPath().toQString()),
            QSettings::IniFormat);
        // The section can be negative here when the filter id is unknown, so the controller must
        // cope with that. The tab is refreshed only for a known section and an accepted edit, in
        // the same task, so that no other GUI work comes between.
        QString refused = controller->saveLastEditSettings(file, section, data);
        if (section >= 0 && refused.isEmpty())
            controller->UpdateFavoritesTab(section);
        return refused;
    });
    // An edit too large to keep is refused on its own: the host learns it.
    if (refusal && !refusal->isEmpty())
        return {grpc::StatusCode::RESOURCE_EXHAUSTED, refusal->toStdString()};
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::Ping(grpc::ServerContext* context, const Empty*, Empty*)
{
    // Since a wrong secret is refused, an OK also tells the host that its secret is accepted.
    if (!fromHost(context, "Ping"))
        return refused();
    qDebug() << "remotecall Ping";
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::ShowSplashScreen(grpc::ServerContext* context, const Empty*, Empty*)
{
    if (!fromHost(context, "ShowSplashScreen"))
        return refused();
    qDebug() << "remotecall ShowSplashScreen";
    // The reply does not wait for the splash screen to appear.
    m_gui.post([controller = m_controller] { controller->forceShowSplashScreen(); });
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::ShowProgressBar(grpc::ServerContext* context, const ProgressBarInitData* request,
                                                      Empty*)
{
    if (!fromHost(context, "ShowProgressBar"))
        return refused();
    // The task needs a title of its own, because the request is gone once the handler returns.
    // Decoding and encoding again also replaces malformed UTF-8, so the controller receives valid
    // text.
    const QByteArray title = boundedText(request->title(), kMaxShownTitleLength).toUtf8();
    qDebug().noquote() << "remotecall ShowProgressBar Title:" << loggedText(request->title());
    m_gui.post([controller = m_controller, title] { controller->ShowProgressBar(title); });
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::HideProgressBar(grpc::ServerContext* context, const Empty*, Empty*)
{
    if (!fromHost(context, "HideProgressBar"))
        return refused();
    qDebug() << "remotecall HideProgressBar";
    // Qt delivers calls queued for one object in the order they were posted, so showing, updating
    // and hiding run in the order the handlers posted them.
    m_gui.post([controller = m_controller] { controller->HideProgressBar(); });
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::UpdateProgressBar(grpc::ServerContext* context,
                                                        const ProgressBarUpdateData* request, Empty*)
{
    if (!fromHost(context, "UpdateProgressBar"))
        return refused();
    // Copied out of the request for the queued task; the range is not checked here.
    const float progress = request->progress();
    qDebug().noquote() << "remotecall UpdateProgressBar Progress:" << progress;
    m_gui.post([controller = m_controller, progress] { controller->UpdateProgressBar(progress); });
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::setVisibleIfOpened(grpc::ServerContext* context, const BooleanMessage* request,
                                                         ErrorCodeReply* reply)
{
    if (!fromHost(context, "setVisibleIfOpened"))
        return refused();
    // The window's flag belongs to the GUI thread.
    const auto opened = m_gui.call<bool>([controller = m_controller] { return controller->getWindowOpenFlag(); });
    // No result, which happens when the shutdown began first, counts as not opened. A window that
    // was never opened is therefore not brought up by this call, whatever the request asks.
    if (opened.value_or(false))
        showOrHide(request->value());
    reply->set_error_code(0);
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::LocalizeString(grpc::ServerContext* context, const StringMessage* request,
                                                     StringMessage* reply)
{
    if (!fromHost(context, "LocalizeString"))
        return refused();
    // Without a matching translation Qt returns the source text, so the host gets its own string
    // back.
    reply->set_value(QCoreApplication::translate("KestrelPalette", request->value().c_str()).toStdString());
    return grpc::Status::OK;
}

grpc::Status Kestrel2LogicServerImpl::closeKestrel(grpc::ServerContext* context, const Empty*, Empty*)
{
    if (!fromHost(context, "closeKestrel"))
        return refused();
    qDebug() << "remotecall closeKestrel";
    // Emitted on the handler's thread. With Qt's default connection type, receivers living on
    // another thread get it queued, so the reply need not wait for them.
    Q_EMIT m_controller->closeApplication();
    return grpc::Status::OK;
}

} // namespace orv::vel3::rpc
