#include "platform/ui/ui_rect.hpp"

#include "platform/data/reflect.hpp"

namespace engine {

ENGINE_REGISTER(UIRect) {
  f.Field("size", &UIRect::size, limits::kSize).Field("pivot", &UIRect::pivot).Kinds(kUIRect);
}

}  // namespace engine
