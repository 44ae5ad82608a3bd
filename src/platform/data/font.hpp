/*
 * Lets a component field hold a shared font: a name in a file becomes a font through the load
 * context, copies share the same Font object, and dumps write its name again.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/data/field_traits.hpp"

namespace engine {

// A font file; the drawing backend keeps its glyph caches in `native`.
class Font {
 public:
  std::string name;
  std::string path;
  std::shared_ptr<void> native;
};

template <>
struct FieldTraits<std::shared_ptr<Font>> {
  static void Read(std::shared_ptr<Font>& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail(path, "a font name");
    out = ctx.LoadFont(j.get<std::string>(), path);
  }
  static void Copy(std::shared_ptr<Font>& dst, const std::shared_ptr<Font>& src, const CloneMap&) {
    dst = src;
  }
  static nlohmann::json Write(const std::shared_ptr<Font>& f) {
    // An empty pointer is written as null, which Read accepts as "no font".
    return f ? nlohmann::json(f->name) : nlohmann::json();
  }
};

}  // namespace engine
