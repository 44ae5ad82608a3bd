#pragma once
#include <memory>
#include <string>

#include "platform/data/field_traits.hpp"

namespace engine {

// A sound file. The audio backend decodes it into `native` when it first plays.
class AudioClip {
 public:
  std::string name;
  std::string path;
  float length = 0;  // seconds; 0 when unknown
  std::shared_ptr<void> native;
};

template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
  static void Read(std::shared_ptr<AudioClip>& out, const nlohmann::json& j, LoadContext& ctx,
                   const std::string& path) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail(path, "a sound name");
    out = ctx.LoadClip(j.get<std::string>(), path);
  }
  static void Copy(std::shared_ptr<AudioClip>& dst, const std::shared_ptr<AudioClip>& src,
                   const CloneMap&) {
    dst = src;
  }
  static nlohmann::json Write(const std::shared_ptr<AudioClip>& c) {
    return c ? nlohmann::json(c->name) : nlohmann::json();
  }
};

}  // namespace engine
