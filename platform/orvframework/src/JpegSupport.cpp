#include "JpegSupport.h"

#include "FrameworkLog.h"

#include <cerrno>
#include <cstring>

#include <jerror.h>

namespace Orv::detail {

namespace {

[[noreturn]] void OnError(j_common_ptr info)
{
    const int systemError = errno;
    auto* handler = reinterpret_cast<ErrorHandler*>(info->err);
    (*info->err->format_message)(info, handler->message);
    // The library's own text only guesses at why a write failed.
    if (info->err->msg_code == JERR_FILE_WRITE && systemError != 0)
        std::snprintf(handler->message, sizeof handler->message, "cannot write the file: %s", std::strerror(systemError));
    std::longjmp(handler->jump, 1);
}

void OnMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return; // trace messages
    auto* handler = reinterpret_cast<ErrorHandler*>(info->err);
    (*info->err->format_message)(info, handler->message);
    // Warnings while decoding pixels are corrupt or missing data: a premature
    // end of file, for example, only warns and pads the image with gray.
    if (handler->warningsAreErrors)
        std::longjmp(handler->jump, 1);
    ORV_LOG(kLogDebug, "libjpeg: %s", handler->message);
}

void OnOutput(j_common_ptr) {}

} // namespace

void InstallHandler(ErrorHandler& handler, jpeg_common_struct& info)
{
    info.err = jpeg_std_error(&handler.manager);
    handler.manager.error_exit = OnError;
    handler.manager.emit_message = OnMessage;
    handler.manager.output_message = OnOutput;
    handler.message[0] = '\0';
    handler.warningsAreErrors = false;
}

void ApplySettings(jpeg_compress_struct& info, const JpegSettings& settings, JDIMENSION height)
{
    info.image_width = settings.width;
    info.image_height = height;
    info.input_components = settings.gray ? 1 : 3;
    info.in_color_space = settings.gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, settings.quality, TRUE);
    info.optimize_coding = settings.optimize ? TRUE : FALSE;
    if (settings.progressive)
        jpeg_simple_progression(&info);
    if (!settings.gray) {
        info.comp_info[0].h_samp_factor = settings.lumaH;
        info.comp_info[0].v_samp_factor = settings.lumaV;
    }
}

} // namespace Orv::detail
