// The engine's parameter checks, apart from its start and end: a program
// that only starts the engine does not link the renderer behind them.

#include "orvengine/Engine.h"

#include "engine/Parameters.h"
#include "engine/TestControl.h"

namespace Orv {

bool Engine::ValidateParameters(const IReadableDictionary& parameters, std::string& reason)
{
    engine::recordCall("ValidateParameters", "");
    return engine::validateParameters(parameters, reason);
}

Dictionary Engine::ReadParameters(const IReadableDictionary& parameters, std::vector<std::string>& unread)
{
    return engine::readParameters(parameters, unread);
}

} // namespace Orv
