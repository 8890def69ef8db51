/*
 * Sends the palette's requests to the host application over gRPC. Every call blocks its thread
 * until the host answers or the deadline passes, and uses a context of its own that carries the
 * deadline and the shared secret. Failures do not throw: they come back as a neutral value such as
 * 0, false or an empty reply, or are ignored where nothing is returned. Launching a filter has two
 * steps, first building the request from the section list and the configuration, then sending it.
 */
#include "rpc/Kestrel2PhotoshopClient.h"

#include "wrappers/wxConfig.h"

#include "rpc/PalettePeerSecret.h"

#include <QDebug>

#include <grpcpp/grpcpp.h>


namespace orv::vel3::rpc {
namespace {

int configured(const char* key, int defaultValue)
{
    int value = defaultValue;
    wrappers::wxConfigBase::Get()->Read(QString::fromLatin1(key), &value, defaultValue);
    return value;
}

} // namespace

// Creating a channel does not wait for a connection, so this succeeds even when no host is
// listening; the first call finds out.
Kestrel2PhotoshopClient::Kestrel2PhotoshopClient(const std::string& address, const FilterSections& sections,
                                                 HostClientOptions options)
    : m_stub(Kestrel2HostAppServer::NewStub(grpc::CreateChannel(address, grpc::InsecureChannelCredentials())))
    , m_sections(sections)
    , m_options(std::move(options))
{
}

// A gRPC client context serves a single call and cannot be reused. The deadline is a point in time
// counted from now, so the context must be made right before its call. Callers pass a temporary,
// which lives until the blocking call has returned.
std::unique_ptr<grpc::ClientContext> Kestrel2PhotoshopClient::context(std::chrono::milliseconds deadline) const
{
    auto context = std::make_unique<grpc::ClientContext>();
    context->set_deadline(std::chrono::system_clock::now() + deadline);
    context->AddMetadata(kPeerSecretMetadataKey, m_options.peerSecret);
    return context;
}

std::uint32_t Kestrel2PhotoshopClient::StringIDToTypeID(const std::string& text)
{
    RequestWithID request;
    request.set_string_id(text);
    IDReply reply;
    qDebug() << "Sending request to the server!";
    if (!m_stub->StringIDToTypeID(context(m_options.callDeadline).get(), request, &reply).ok()) {
        qWarning().noquote() << "Failed to aquire StringIDToTypeID for" << QString::fromStdString(text);
        // 0 stands for a failed call. A successful answer is narrowed to its low 32 bits.
        return 0;
    }
    return static_cast<std::uint32_t>(reply.result_id());
}

std::int64_t Kestrel2PhotoshopClient::GetPhotoshopWID()
{
    PhotoshopWIDReply reply;
    if (!m_stub->GetPhotoshopWID(context(m_options.callDeadline).get(), Empty(), &reply).ok()) {
        qWarning() << "Failed to acquire photoshop WID";
        // 0 means that no window is known, so callers must check for it before using the handle.
        return 0;
    }
    qDebug() << "Got photoshop window ID " << reply.photoshop_wid();
    return reply.photoshop_wid();
}

std::optional<CallFilterRequest> Kestrel2PhotoshopClient::buildCallFilterRequest(int section, int index,
                                                                                 std::uint32_t eventId, bool lastEdit,
                                                                                 const QString& descriptor) const
{
    // The order matters: the section has to be in range before its filters are counted, and the
    // index before the entry is tested for null. Sections themselves must not be null.
    if (section < 0 || std::size_t(section) >= m_sections.size() || index < 0 ||
        std::size_t(index) >= m_sections[std::size_t(section)]->filters.size() ||
        !m_sections[std::size_t(section)]->filters[std::size_t(index)])
        return std::nullopt;
    const FilterDescriptionList& list = *m_sections[std::size_t(section)];
    const FilterDescription& entry = *list.filters[std::size_t(index)];
    CallFilterRequest request;
    auto* options = request.mutable_launch_options();
    auto* info = request.mutable_filter_info();

    info->set_section(std::uint64_t(section));
    options->set_keep_layer(false);
    options->set_last_edit(lastEdit);
    *options->mutable_last_edit_data() = list.lastEditData;
    options->set_stamp_visible(configured("StampVisible", 0) == 0);
    // A rerun of the last edit goes to a new layer whatever the entry says; the brush case below
    // can still override this.
    options->set_layer_mode(lastEdit ? NewLayer : static_cast<LayerMode>(entry.layerMode));
    options->set_start_process(true);
    // Must follow the general settings, as it replaces two of them. In a brush-capable section,
    // index 2 ends with ModeBrush and no process start, even for a last edit; index 0 keeps the
    // values set above.
    if (list.isBrushCapable() && index > 0) {
        options->set_layer_mode(ModeBrush);
        options->set_start_process(false);
    }
    // Event ids are unsigned 32-bit values and travel zero-extended.
    info->set_filter_event_id(std::uint64_t(eventId));
    // With five filters and a stored index of 3, the event id of filter 3 replaces the caller's;
    // with 9 the caller's stays. Either way the edit data is emptied, in the request only and not
    // in the section's own copy. A stored index of 0 leaves both alone.
    if (list.isBrushCapable() && list.lastEditFilterIndex != 0 && lastEdit) {
        // The stored index comes from a file: one that names no entry reruns nothing else.
        const FilterDescription* edited =
            list.lastEditFilterIndex < list.filters.size() ? list.filters[list.lastEditFilterIndex] : nullptr;
        if (edited)
            info->set_filter_event_id(std::uint64_t(edited->filterEventID));
        options->mutable_last_edit_data()->clear_data();
    }
    // Taken from the entry at index, even when the event id above came from the stored last edit.
    info->set_completer_event_id(entry.completerEventID);
    // Protocol texts are UTF-8.
    info->set_filter_caption(list.caption.toStdString());
    options->set_additional_action(static_cast<AdditionalAction>(entry.additionalAction));
    options->set_apply_with_launch(configured("ApplyWithLaunch", 1) != 0);
    info->set_parameter_descriptor(descriptor.toStdString());
    options->set_clear_descriptor(entry.clearDescriptor);
    return request;
}

CallFilterReply Kestrel2PhotoshopClient::CallFilter(int section, int index, std::uint32_t eventId, bool lastEdit,
                                                    const QString& descriptor)
{
    // Without a valid entry nothing is sent, and the caller gets the same default reply as after a
    // failed call.
    const auto request = buildCallFilterRequest(section, index, eventId, lastEdit, descriptor);
    if (!request) {
        qWarning() << "No filter at section" << section << "index" << index << "to call";
        return {};
    }
    CallFilterReply reply;
    // Launches have a deadline separate from that of the short calls.
    if (!m_stub->CallFilter(context(m_options.launchDeadline).get(), *request, &reply).ok())
        return {};
    return reply;
}

void Kestrel2PhotoshopClient::CallMetaPreset(const std::string& containerId, const std::string& presetName)
{
    MetaPresetRequest request;
    request.set_container_uuid(containerId);
    request.set_preset_name(presetName);
    Empty reply;
    // The status is dropped, so a failure goes unnoticed by the caller, who still waits for the
    // answer or the launch deadline.
    m_stub->CallMetaPreset(context(m_options.launchDeadline).get(), request, &reply);
}

std::int64_t Kestrel2PhotoshopClient::DiscardFilter(bool value)
{
    BooleanMessage request;
    request.set_value(value);
    ErrorCodeReply reply;
    if (!m_stub->DiscardFilter(context(m_options.callDeadline).get(), request, &reply).ok())
        return -1;
    return reply.error_code();
}

void Kestrel2PhotoshopClient::SelectMaskTool(bool whiteBrush, bool fillOrClear)
{
    SelectMaskRequest request;
    request.set_white_brush(whiteBrush);
    request.set_fill_or_clear(fillOrClear);
    ErrorCodeReply reply;
    // Neither the status nor the error code is looked at; the reply object is there because the
    // call needs one.
    m_stub->SelectMaskTool(context(m_options.callDeadline).get(), request, &reply);
}

void Kestrel2PhotoshopClient::ApplyFilter(bool maskPrepared, bool keepLayer)
{
    ApplyFilterRequest request;
    request.set_mask_prepared(maskPrepared);
    request.set_keep_layer(keepLayer);
    ErrorCodeReply reply;
    m_stub->ApplyFilter(context(m_options.callDeadline).get(), request, &reply);
}

bool Kestrel2PhotoshopClient::Ping(int timeoutMs)
{
    Empty reply;
    // Uses the caller's timeout in place of the configured deadline, and is true only if the host
    // answered OK within it.
    return m_stub->Ping(context(std::chrono::milliseconds(timeoutMs)).get(), Empty(), &reply).ok();
}

void Kestrel2PhotoshopClient::ReportClientIsReady(int port)
{
    ClientReadyMessage request;
    // The brackets keep the colons of the IPv6 loopback address apart from the port. The palette's
    // server should already listen on this port, as the host may call as soon as it knows it.
    request.set_client_address("[::1]:" + std::to_string(port));
    Empty reply;
    m_stub->ReportClientIsReady(context(m_options.callDeadline).get(), request, &reply);
}

bool Kestrel2PhotoshopClient::IsHostElements()
{
    BooleanMessage reply;
    if (!m_stub->IsHostElements(context(m_options.callDeadline).get(), Empty(), &reply).ok())
        return false;
    return reply.value();
}

bool Kestrel2PhotoshopClient::IsSmartLayer()
{
    BooleanMessage reply;
    if (!m_stub->IsSmartLayer(context(m_options.callDeadline).get(), Empty(), &reply).ok())
        return false;
    return reply.value();
}

void Kestrel2PhotoshopClient::FocusPhotoshopWindow()
{
    Empty reply;
    m_stub->FocusPhotoshopWindow(context(m_options.callDeadline).get(), Empty(), &reply);
}

} // namespace orv::vel3::rpc
