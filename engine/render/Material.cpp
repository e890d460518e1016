/*
 * Looks colours up by string_view without building a string, since the map's ordering compares
 * both kinds; reading a missing name adds no entry.
 */
#include "engine/render/Material.h"

namespace quartet::engine {

void Material::setColor(std::string name, Color color) { colors_[std::move(name)] = color; }

Color Material::getColor(std::string_view name) const {
    const auto it = colors_.find(name);
    return it == colors_.end() ? Color::WHITE : it->second;
}

bool Material::hasProperty(std::string_view name) const { return colors_.find(name) != colors_.end(); }

}  // namespace quartet::engine
