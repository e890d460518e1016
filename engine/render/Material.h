#pragma once
// Colour properties by name, shared by the renderers that use them (std::shared_ptr<Material>),
// so one change recolours every one of them.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/Color.h"

namespace quartet::engine {

class Material {
public:
    /// Sets (or adds) a colour property.
    void setColor(std::string name, Color color);
    /// The colour property of that name; a property never set reads as white, a tint that changes nothing.
    Color getColor(std::string_view name) const;
    /// True once the property has been set.
    bool hasProperty(std::string_view name) const;

private:
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace quartet::engine
