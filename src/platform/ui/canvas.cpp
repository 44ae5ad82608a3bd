/*
 * Describes Canvas to the reflection layer: two fields, plus the constant reference size shown as
 * a two-number array, 960 and 640.
 */
#include "platform/ui/canvas.hpp"

#include "platform/data/reflect.hpp"

namespace engine {

ENGINE_REGISTER(Canvas) {
  f.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("worldSpace", &Canvas::worldSpace)
      .Show("referenceResolution",
            [](const Canvas&) {
              return nlohmann::json{Canvas::kReferenceSize.x, Canvas::kReferenceSize.y};
            })
      .Kinds(kCanvas);
}

}  // namespace engine
