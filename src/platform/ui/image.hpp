#pragma once
#include "platform/data/sprite.hpp"
#include "platform/ui/graphic.hpp"

namespace engine {

// A fraction that stays within 0..1, however it is set or read from a file.
class Fraction {
 public:
  explicit Fraction(float v = 1) : value_(Clamp01(v)) {}
  float value() const { return value_; }

 private:
  float value_;
};

template <>
struct FieldTraits<Fraction> {
  static void Read(Fraction& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path) {
    if (!j.is_number()) ctx.Fail(path, "a number");
    out = Fraction(j.get<float>());
  }
  static void Copy(Fraction& dst, const Fraction& src, const CloneMap&) { dst = src; }
  static nlohmann::json Write(const Fraction& v) { return v.value(); }
};

// A sprite (or a flat colour without one) filling its rectangle by `imageType`: whole (Simple),
// nine-sliced from the sprite's border (Sliced), or partly shown (Filled) by `fillAmount` from
// `fillOrigin` (Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top).
class Image : public Graphic {
  ENGINE_COMPONENT(Image)
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical };

  Image() { raycastTarget = true; }

  Sprite sprite;
  Type imageType = Type::Simple;  // "type" names the class in files
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;

  float fillAmount() const { return fillAmount_.value(); }
  void SetFillAmount(float amount) { fillAmount_ = Fraction(amount); }

  // The sprite's size at 100 reference pixels per world unit.
  Vec2 NativeSize() const override;
  void Emit(DrawListWriter& out, const Affine2D& toCanvas, Rect local) const override;

  // For the reflection list.
  static Fraction Image::*FillAmountMember() { return &Image::fillAmount_; }

 private:
  Fraction fillAmount_{1};
};

template <>
struct NamedEnum<Image::Type> {
  static const char* const* Names() {
    static const char* const names[] = {"Simple", "Sliced", "Filled", nullptr};
    return names;
  }
};
template <>
struct NamedEnum<Image::FillMethod> {
  static const char* const* Names() {
    static const char* const names[] = {"Horizontal", "Vertical", nullptr};
    return names;
  }
};
template <>
struct FieldTraits<Image::Type> : NamedEnumTraits<Image::Type> {};
template <>
struct FieldTraits<Image::FillMethod> : NamedEnumTraits<Image::FillMethod> {};

}  // namespace engine
