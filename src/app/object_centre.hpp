#pragma once
#include <string>

#include "platform/core/game_object.hpp"

namespace coalside {

// Where an object is in world units: UI elements by the middle of their rectangle, everything
// else by its transform.
engine::Vec3 WorldPositionOf(engine::GameObject* object);

}  // namespace coalside
