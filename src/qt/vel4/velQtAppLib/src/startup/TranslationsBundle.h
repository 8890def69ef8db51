#pragma once

namespace ui::startup {

// Registers the resource bundle of the interface translations
// (":/localizations/VelZuradezudi_<id>.qm"); registering it again changes nothing.
void registerTranslationsBundle();

} // namespace ui::startup
