#include "startup/TranslationsBundle.h"

#include <QtCore/qglobal.h>

// The resource compiler's functions live in the global namespace.
static void initTranslationsResource()
{
    Q_INIT_RESOURCE(vz_translations_translations);
}

namespace ui::startup {

void registerTranslationsBundle()
{
    initTranslationsResource();
}

} // namespace ui::startup
