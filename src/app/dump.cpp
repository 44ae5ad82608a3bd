#include "app/dump.hpp"

#include <fstream>

#include "app/object_centre.hpp"
#include "platform/core/world.hpp"
#include "platform/store/store.hpp"
#include "platform/sys/whole_file.hpp"
#include "platform/ui/text.hpp"

namespace coalside {

using nlohmann::json;

namespace {

void DumpObject(engine::GameObject* o, json& out) {
  json entry;
  entry["path"] = o->Path();
  entry["active"] = o->activeInHierarchy();
  entry["tag"] = o->tag;
  engine::Vec3 p = WorldPositionOf(o);
  entry["position"] = {p.x, p.y, p.z};
  json components = json::object();
  for (auto& c : o->components()) {
    json fields = json::object();
    for (auto& f : c->type().fields)
      if (f.write) fields[f.name] = f.write(*c);
    // What the player reads, in the language shown; the component keeps the text as written.
    if (c->ClassName() == "Text") entry["text"] = static_cast<engine::Text&>(*c).Shown();
    fields["enabled"] = c->enabled();
    components[c->ClassName()] = std::move(fields);
  }
  entry["components"] = std::move(components);
  out.push_back(std::move(entry));
}

}  // namespace

json DumpWorld(engine::World& world) {
  json root;
  json keys = json::object();
  for (auto& [k, v] : engine::Store::Instance().All()) keys[k] = v;
  root["keys"] = std::move(keys);
  root["scene"] = world.activeScene() ? world.activeScene()->name : "";
  json objects = json::array();
  world.ForEachObject([&](engine::GameObject* o) { DumpObject(o, objects); });
  root["objects"] = std::move(objects);
  return root;
}

std::string WriteDump(engine::World& world, const std::string& file) {
  // Keys may hold any bytes; replace what is not UTF-8 rather than fail the whole dump.
  return engine::WriteWholeFile(
      file, DumpWorld(world).dump(1, ' ', false, json::error_handler_t::replace) + '\n');
}

}  // namespace coalside
