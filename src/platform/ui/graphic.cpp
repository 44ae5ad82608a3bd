/*
 * Describes the fields that graphics share and turns a local rectangle into a draw-list quad.
 */
#include "platform/ui/graphic.hpp"

#include "platform/data/reflect.hpp"

namespace engine {

const TypeInfo& Graphic::StaticType() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = "Graphic";
    TypeBuilder<Graphic> f(t);
    f.Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("raycastWhenClear", &Graphic::raycastWhenClear);
    f.Kinds(kGraphic);
    return t;
  }();
  return info;
}

void EmitLocalQuad(DrawListWriter& out, const Affine2D& toCanvas, float x0, float x1, float yBottom,
                   float yTop, const std::shared_ptr<Texture>& texture, Rect src, Color color) {
  auto at = [&](float x, float y) { return CanvasToList(toCanvas.Apply({x, y, 0}).xy()); };
  // Corners go top-left, top-right, bottom-right, bottom-left in local space. CanvasToList moves
  // the origin and flips y, so canvas point (0, 0) lands at (480, 320).
  Vec2 k[4] = {at(x0, yTop), at(x1, yTop), at(x1, yBottom), at(x0, yBottom)};
  out.Quad(texture, src, k, color);
}

}  // namespace engine
