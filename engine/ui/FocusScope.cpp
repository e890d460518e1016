/*
 * Enlists each panel with the engine, where KeyboardFocus looks for the topmost.
 */
#include "engine/ui/FocusScope.h"

#include "engine/core/Engine.h"

namespace quartet::engine {

FocusScope::FocusScope() : entry_(Engine::current().focusScopes(), *this) {}

}  // namespace quartet::engine
