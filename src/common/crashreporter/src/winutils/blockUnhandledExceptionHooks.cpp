/*
 * Puts the crash handlers back in place on request, but only once they are installed; otherwise it
 * logs an error.
 */
#include "winutils/blockUnhandledExceptionHooks.h"

#include "crashcapture/CrashCapture.h"
#include "vuz/Log.h"

namespace crashreporter {

void blockUnhandledExceptionHooks()
{
    if (!crashcapture::isInstalled()) {
        VUZ_ERROR("{}: {}", "crash handlers are not installed", 0);
        return;
    }
    crashcapture::reassertHandlers();
    VUZ_DEBUG("crash handlers re-asserted");
}

} // namespace crashreporter
