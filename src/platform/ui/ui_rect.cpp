#include "platform/ui/ui_rect.hpp"

#include "platform/data/reflect.hpp"

namespace engine {

ENGINE_REGISTER(UIRect) {
  f.Field("size", &UIRect::size).Field("pivot", &UIRect::pivot).Kinds(kUIRect);
}

}  // namespace engine
