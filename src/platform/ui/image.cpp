/*
 * Turns a sprite and a local rectangle into quads for the draw list. Emit chooses by imageType:
 * one cropped quad for Filled, up to nine for Sliced, and one whole quad for Simple, which is also
 * where Sliced ends up when the sprite has no border. Positions are local pixels with y up while
 * source rectangles count texels from the top row down, so vertical cuts pair the high end of one
 * with the low end of the other. NativeSize and the slice borders share one texel-to-pixel factor.
 */
#include "platform/ui/image.hpp"

#include <algorithm>

#include "platform/data/reflect.hpp"
#include "platform/ui/canvas.hpp"

namespace engine {

ENGINE_REGISTER(Image) {
  f.Inherit<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("imageType", &Image::imageType, limits::Members(3))
      .Field("fillMethod", &Image::fillMethod, limits::Members(2))
      .Field("fillOrigin", &Image::fillOrigin, limits::Members(2))
      .Field("fillAmount", Image::FillAmountMember())
      .Kinds(kGraphic);
}

namespace {
float PixelsPerTexel(const Sprite& s) {
  // A sprite with 50 pixels per unit gets 100 / 50 = 2 canvas pixels per texel. Zero or a negative
  // value counts as 1, which keeps the division finite.
  return Canvas::kPixelsPerUnit / (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.f);
}
}  // namespace

Vec2 Image::NativeSize() const {
  if (!sprite) return {100, 100};
  float k = PixelsPerTexel(sprite);
  return {sprite.rect.w * k, sprite.rect.h * k};
}

void Image::Emit(DrawListWriter& out, const Affine2D& toCanvas, Rect local) const {
  Color c = DrawColor();
  if (c.a <= 0) return;
  const Rect src = sprite.rect;
  const float x0 = local.x, x1 = local.x + local.w, y0 = local.y, y1 = local.y + local.h;
  switch (imageType) {
    case Type::Filled: {
      // Fraction keeps the amount within 0..1, so only the empty end needs a test.
      float a = fillAmount();
      if (a <= 0) return;
      if (fillMethod == FillMethod::Horizontal) {
        // Rectangle and source are cut by the same fraction, so the picture is uncovered rather
        // than squeezed: at 0.25, a width of 200 with 64 texels shows 50 pixels and 16 texels.
        float cut = local.w * a, srcCut = src.w * a;
        if (fillOrigin == 1)
          EmitLocalQuad(out, toCanvas, x1 - cut, x1, y0, y1, sprite.texture,
                        {src.x + src.w - srcCut, src.y, srcCut, src.h}, c);
        else
          EmitLocalQuad(out, toCanvas, x0, x0 + cut, y0, y1, sprite.texture,
                        {src.x, src.y, srcCut, src.h}, c);
      } else {
        // Texture rows run top down, local y bottom up.
        float cut = local.h * a, srcCut = src.h * a;
        if (fillOrigin == 1)
          EmitLocalQuad(out, toCanvas, x0, x1, y1 - cut, y1, sprite.texture,
                        {src.x, src.y, src.w, srcCut}, c);
        else
          EmitLocalQuad(out, toCanvas, x0, x1, y0, y0 + cut, sprite.texture,
                        {src.x, src.y + src.h - srcCut, src.w, srcCut}, c);
      }
      return;
    }
    case Type::Sliced: {
      const float* b = sprite.border;  // left, top, right, bottom, texels
      if (sprite && (b[0] > 0 || b[1] > 0 || b[2] > 0 || b[3] > 0)) {
        float k = PixelsPerTexel(sprite);
        float l = b[0] * k, t = b[1] * k, r = b[2] * k, bo = b[3] * k;
        // A rectangle smaller than its borders shrinks them in proportion.
        if (l + r > local.w && l + r > 0) {
          // Borders of 30 and 10 in a width of 20 give s = 0.5, so they become 15 and 5 and leave
          // no middle column. Height is handled on its own below.
          float s = local.w / (l + r);
          l *= s;
          r *= s;
        }
        if (t + bo > local.h && t + bo > 0) {
          float s = local.h / (t + bo);
          t *= s;
          bo *= s;
        }
        const float xs[4] = {x0, x0 + l, x1 - r, x1};
        const float ys[4] = {y1, y1 - t, y0 + bo, y0};  // top down
        // The source cuts keep the full texel borders, so a shrunken corner still shows its whole
        // piece of the texture.
        const float sx[4] = {src.x, src.x + b[0], src.x + src.w - b[2], src.x + src.w};
        const float sy[4] = {src.y, src.y + b[1], src.y + src.h - b[3], src.y + src.h};
        for (int row = 0; row < 3; ++row)
          for (int col = 0; col < 3; ++col) {
            // A side without a border, or borders that meet, leave a column or row with no extent
            // to draw.
            if (xs[col + 1] - xs[col] <= 0 || ys[row] - ys[row + 1] <= 0) continue;
            EmitLocalQuad(out, toCanvas, xs[col], xs[col + 1], ys[row + 1], ys[row], sprite.texture,
                          {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]}, c);
          }
        return;
      }
      break;
    }
    case Type::Simple:
      break;
  }
  EmitLocalQuad(out, toCanvas, x0, x1, y0, y1, sprite.texture, src, c);
}

}  // namespace engine
