/*
 * Turns scene and prefab JSON into trees of game objects. ParseSceneFile reads the scene and the
 * prefabs it names into plain JSON without creating objects; BuildScene then runs a Builder over
 * that result. Field readers call back into the Builder, which queues object paths on the scope of
 * the file being read and resolves them once that file's tree is complete. Commit comes last and
 * hands the finished templates to the scene. A content mistake ends the load with a ContentError
 * that names the file and the place in it.
 */
#include "platform/data/scene_loader.hpp"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "platform/data/assets.hpp"
#include "platform/data/content_limits.hpp"
#include "platform/data/field_traits.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/load_context.hpp"

namespace engine {
namespace {

using Json = nlohmann::json;
using Attach = std::function<GameObject*(std::unique_ptr<GameObject>)>;

const char* const kNodeKeys =
    "a node key (name, tag, active, position, rotation, scale, components, children, prefab, "
    "overrides)";

// An override changes an object that already exists, so "prefab" is a key for nodes only and is
// refused there.
bool IsNodeKey(const std::string& key, bool allowPrefab) {
  static const std::set<std::string> keys = {"name",       "tag",      "active",
                                             "position",   "rotation", "scale",
                                             "components", "children", "overrides"};
  return keys.count(key) || (allowPrefab && key == "prefab");
}

std::string FieldList(const TypeInfo& type) {
  std::string list;
  for (auto& f : type.fields) {
    // Skips the same fields that ReadComponents refuses, so the message offers only names that
    // would be accepted.
    if (f.state || !f.read) continue;
    list += list.empty() ? "" : ", ";
    list += f.name;
  }
  return list.empty() ? "no fields" : list;
}

// Builds one scene (or one prefab template) from documents. Each file being built is a scope on
// a stack: errors name its file, and its object paths resolve against its own root once its
// tree is done.
class Builder final : public LoadContext {
 public:
  // Both arguments are kept by reference or pointer and must outlive the Builder. `prefetched` may
  // be null; prefabs are then read from disk when first needed.
  Builder(Scene& scene, const ParsedScene* prefetched) : scene_(scene), prefetched_(prefetched) {}

  void BuildSceneDoc(const Json& doc, const std::string& label) {
    // Pushed before the first check because Fail takes the file name from the top scope.
    scopes_.push_back({label, nullptr, false, {}});
    if (!doc.is_object()) Fail("", "an object with \"objects\" and \"sortingLayers\"");
    for (auto& [key, value] : doc.items())
      if (key != "objects" && key != "sortingLayers")
        Fail("/" + PointerStep(key), "\"objects\" or \"sortingLayers\"");
    // The layers come first: the objects' renderers are checked against them.
    if (auto value = doc.find("sortingLayers"); value != doc.end()) {
      if (!value->is_array()) Fail("/sortingLayers", "an array of layer names");
      std::vector<std::string> layers;
      for (size_t i = 0; i < value->size(); ++i) {
        const Json& layer = (*value)[i];
        if (!layer.is_string() || layer.get<std::string>().empty())
          Fail("/sortingLayers/" + std::to_string(i), "a layer name");
        // Names must be unique: ["back", "front", "back"] fails at /sortingLayers/2.
        if (std::find(layers.begin(), layers.end(), layer.get<std::string>()) != layers.end())
          Fail("/sortingLayers/" + std::to_string(i), "a layer name not listed before");
        layers.push_back(layer.get<std::string>());
      }
      scene_.sortingLayers = std::move(layers);
    }
    if (auto objects = doc.find("objects"); objects != doc.end()) {
      if (!objects->is_array()) Fail("/objects", "an array of nodes");
      Attach asRoot = [this](std::unique_ptr<GameObject> o) {
        return scene_.AddRoot(std::move(o));
      };
      for (size_t i = 0; i < objects->size(); ++i)
        BuildNode((*objects)[i], "/objects/" + std::to_string(i), asRoot);
    }
    // Runs only after the last root is built, so an object may refer to one listed later in the
    // file.
    CloseScope();
  }

  // A prefab as a template when no file is being read yet (SceneLoader::BuildPrefab); its
  // scene paths name objects of the owner scene.
  GameObject* BuildLoneTemplate(const std::string& name) {
    // This outer scope is not a prefab scope. Template opens the prefab's own scope above it, and
    // paths starting with "/" drop down to this one, where they resolve against the owner scene's
    // roots.
    scopes_.push_back({SceneLoader::PrefabPath(Assets::Root(), name), nullptr, false, {}});
    GameObject* t = Template(name, "");
    CloseScope();
    return t;
  }

  // Hands the templates to the scene once everything is built.
  void Commit() {
    // Handles already bound to a template stay valid, since only the ownership moves and not the
    // object. If building throws, this is never reached and the templates die with the Builder.
    for (auto& t : templates_)
      if (t) scene_.AddTemplate(std::move(t));
    templates_.clear();
  }

  [[noreturn]] void Fail(const std::string& jsonPath, const std::string& expected) override {
    throw ContentError(scopes_.back().label, jsonPath, expected);
  }

  void DeferObject(const std::string& path, const std::string& jsonPath,
                   std::function<bool(GameObject*)> assign, std::string expected) override {
    // Tagged with the component and field being read, so that ReadComponents can withdraw the
    // entry if the field is read again. The empty fourth member means the path was written in this
    // scope's own file.
    scopes_.back().deferred.push_back({path,
                                       jsonPath,
                                       std::move(expected),
                                       {},
                                       std::move(assign),
                                       readingComponent_,
                                       readingField_});
  }

  GameObject* Template(const std::string& name, const std::string& jsonPath) override {
    // Comes before InstancePrefab's check for open prefabs, so a handle back to a template whose
    // contents are still being read gets its pointer instead of an error.
    if (auto it = templateByName_.find(name); it != templateByName_.end()) return it->second;
    size_t slot = templates_.size();
    templates_.emplace_back();
    // The cache entry is made before the contents so that a template may point at itself.
    Attach hold = [this, slot, name](std::unique_ptr<GameObject> o) {
      GameObject* raw = o.get();
      templates_[slot] = std::move(o);
      templateByName_[name] = raw;
      return raw;
    };
    return InstancePrefab(name, jsonPath, hold);
  }

  Sprite LoadSprite(const std::string& name, const std::string& jsonPath) override {
    // Each of the three asset loaders asks for the name first, so a missing asset is reported at
    // the field that names it.
    if (!Assets::HasSprite(name))
      Fail(jsonPath, "a sprite named in art/sprites.json (\"" + name + "\" is not)");
    return Assets::GetSprite(name);
  }

  std::shared_ptr<AudioClip> LoadClip(const std::string& name,
                                      const std::string& jsonPath) override {
    if (!Assets::HasClip(name))
      Fail(jsonPath, "a sound in audio/ (no \"" + name + ".ogg\" or \"" + name + ".wav\")");
    return Assets::GetClip(name);
  }

  std::shared_ptr<Font> LoadFont(const std::string& name, const std::string& jsonPath) override {
    if (!Assets::HasFont(name)) Fail(jsonPath, "a font in fonts/ (no \"" + name + ".ttf\")");
    return Assets::GetFont(name);
  }

  void CheckSortingLayer(const std::string& layer, const std::string& jsonPath) override {
    // For a lone prefab these are the layers of the owner scene, because the Builder was given
    // that scene.
    const auto& layers = scene_.sortingLayers;
    if (std::find(layers.begin(), layers.end(), layer) != layers.end()) return;
    std::string list;
    for (const std::string& l : layers) list += (list.empty() ? "\"" : ", \"") + l + "\"";
    Fail(jsonPath, "a sorting layer of scene " + scene_.name + " (" + list + "; \"" + layer +
                       "\" is not one)");
  }

 private:
  // An object path waiting for its file's tree, with the callback that stores the result.
  // `component` and `field` serve only to recognise the entry and are compared, not followed.
  struct Deferred {
    // file: where the path was written, when that is not the scope resolving it.
    std::string path, jsonPath, expected, file;
    std::function<bool(GameObject*)> assign;
    const Component* component;
    const FieldInfo* field;
  };
  // One file being built. `base` is filled in by BuildNode once the root object exists.
  struct Scope {
    std::string label;
    GameObject* base;  // prefab root; nullptr in a scene file (paths start at the roots)
    bool prefab;
    std::vector<Deferred> deferred;
  };

  // Creates or instances one object, places it through `attach`, then applies the node's keys.
  // Placing comes first because the depth check below walks up the parents.
  GameObject* BuildNode(const Json& j, const std::string& at, const Attach& attach) {
    if (!j.is_object()) Fail(at, "an object (a node)");
    for (auto& [key, value] : j.items())
      if (!IsNodeKey(key, true)) Fail(at + "/" + PointerStep(key), kNodeKeys);
    GameObject* obj;
    if (auto prefab = j.find("prefab"); prefab != j.end()) {
      if (!prefab->is_string()) Fail(at + "/prefab", "a prefab name");
      // The prefab's own keys are applied and its paths resolved before this returns; the node's
      // remaining keys then go on top. When a prefab's root names another prefab, `attach` is
      // passed down and a single object takes the keys of the innermost file first.
      obj = InstancePrefab(prefab->get<std::string>(), at + "/prefab", attach);
    } else {
      // Counted only where an object is made. A prefab node is counted once, by the file that
      // finally creates its root.
      if (++objectCount_ > limits::kObjects)
        Fail(at, "at most " + std::to_string(limits::kObjects) +
                     " objects in one load, prefab copies included");
      obj = attach(std::make_unique<GameObject>("GameObject"));
    }
    // Checked before its children are built: building recurses once per level.
    int depth = 0;
    // A root has depth 0, so if the limit were 3, a root, its child and its grandchild would pass
    // with 0, 1 and 2, and the next level would fail. A template has no parent and starts again
    // from 0.
    for (const GameObject* p = obj->parent(); p; p = p->parent()) ++depth;
    if (depth >= limits::kHierarchyDepth)
      Fail(at, "objects nested at most " + std::to_string(limits::kHierarchyDepth) +
                   " deep, prefabs included");
    // Fetched after InstancePrefab has closed the scopes it opened, so the top is again the file
    // this node is written in. The first node to get here in a prefab file is its root; its
    // children find `base` already set.
    Scope& scope = scopes_.back();
    if (scope.prefab && !scope.base) scope.base = obj;
    ApplyKeys(obj, j, at);
    return obj;
  }

  // Builds the prefab's tree as the object `attach` places, and resolves its own paths.
  GameObject* InstancePrefab(const std::string& name, const std::string& jsonPath,
                             const Attach& attach) {
    // The name is checked before it becomes part of a file path.
    if (!SceneLoader::IsPrefabName(name)) Fail(jsonPath, "a prefab name like \"tray\" or \"a/b\"");
    // `building_` holds the prefabs open at this moment. If a contains b and b contains a, the
    // second a is found here; without the check the recursion would not end. Using one prefab
    // twice side by side is fine, as it has been popped in between.
    for (auto& open : building_)
      if (open == name) Fail(jsonPath, "a prefab that does not contain itself (\"" + name + "\")");
    // Fetched before the new scope is pushed, so a missing file is reported at the place that
    // names it and not in the prefab itself.
    std::shared_ptr<const Json> doc = PrefabDoc(name, jsonPath);
    scopes_.push_back({SceneLoader::PrefabPath(Assets::Root(), name), nullptr, true, {}});
    building_.push_back(name);
    GameObject* obj = BuildNode(*doc, "", attach);
    building_.pop_back();
    CloseScope();
    return obj;
  }

  std::shared_ptr<const Json> PrefabDoc(const std::string& name, const std::string& jsonPath) {
    // Looks in this build's cache, then among the documents read ahead, then on disk. Every
    // instance of a prefab shares one parsed document.
    if (auto it = docs_.find(name); it != docs_.end()) return it->second;
    std::shared_ptr<const Json> doc;
    if (prefetched_)
      if (auto it = prefetched_->prefabs.find(name); it != prefetched_->prefabs.end())
        doc = it->second;
    if (!doc) {
      std::string file = SceneLoader::PrefabPath(Assets::Root(), name);
      std::string text;
      try {
        text = ReadContentFile(file, file);
      } catch (const ContentError&) {
        // A file that is there but unusable (a folder, too long) is its own fault.
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) throw;
        Fail(jsonPath, "a prefab file (" + file + " cannot be read)");
      }
      // Parsed outside the try, so a syntax error keeps the prefab file's own label and position.
      doc = std::make_shared<const Json>(ParseContent(text, file));
    }
    docs_.emplace(name, doc);
    return doc;
  }

  // Applies the keys that are present and leaves the rest of the object alone, which is how a node
  // adjusts a prefab or an override adjusts a descendant. The order matters: overrides come last
  // because they may name children added just before.
  void ApplyKeys(GameObject* obj, const Json& j, const std::string& at) {
    if (auto v = j.find("name"); v != j.end()) {
      if (!v->is_string()) Fail(at + "/name", "a string");
      obj->name = v->get<std::string>();
    }
    if (auto v = j.find("tag"); v != j.end()) {
      if (!v->is_string()) Fail(at + "/tag", "a string");
      obj->tag = v->get<std::string>();
    }
    if (auto v = j.find("active"); v != j.end()) {
      if (!v->is_boolean()) Fail(at + "/active", "true or false");
      obj->SetActive(v->get<bool>());
    }
    ReadTransform(obj, j, at);
    if (auto v = j.find("components"); v != j.end()) {
      if (!v->is_array()) Fail(at + "/components", "an array of components");
      // Components may refer to children that do not exist yet, since their object paths are only
      // queued here.
      ReadComponents(obj, *v, at + "/components");
    }
    if (auto v = j.find("children"); v != j.end()) {
      if (!v->is_array()) Fail(at + "/children", "an array of nodes");
      Attach asChild = [this, obj](std::unique_ptr<GameObject> o) {
        // Parenting goes through a holding scene: SetParent moves only owned objects.
        GameObject* raw = staging_.AddRoot(std::move(o));
        raw->SetParent(obj, false);
        return raw;
      };
      // Children of a prefab node are added to those the prefab brought along.
      for (size_t i = 0; i < v->size(); ++i)
        BuildNode((*v)[i], at + "/children/" + std::to_string(i), asChild);
    }
    if (auto v = j.find("overrides"); v != j.end()) {
      if (!v->is_object()) Fail(at + "/overrides", "an object of nodes by path");
      // Each key is a path below this object, as in "Plate/Label": {"active": false}. Unlike
      // handle fields these paths resolve at once. The library iterates object keys in sorted
      // order, so an override that changes a name affects the paths that come after it.
      for (auto& [path, node] : v->items()) {
        std::string where = at + "/overrides/" + PointerStep(path);
        std::string ambiguity;
        GameObject* target = path.empty() ? nullptr : Resolve(obj, path, ambiguity);
        if (!ambiguity.empty())
          Fail(where,
               "a path inside the object (\"" + path + "\" is ambiguous: " + ambiguity + ")");
        if (!target) Fail(where, "a path inside the object (nothing at \"" + path + "\")");
        if (!node.is_object()) Fail(where, "an object (node keys)");
        for (auto& [key, value] : node.items())
          if (!IsNodeKey(key, false)) Fail(where + "/" + PointerStep(key), kNodeKeys);
        ApplyKeys(target, node, where);
      }
    }
  }

  // [x, y] keeps the current z; a single number is a uniform scale or a z rotation.
  void ReadVector(const Json& v, const std::string& at, Vec3& out, bool allowNumber,
                  const char* expected) {
    // The caller has already stored the number in `out`, so there is nothing left to read.
    if (allowNumber && v.is_number()) return;
    if (!v.is_array() || v.size() < 2 || v.size() > 3) Fail(at, expected);
    float* parts[3] = {&out.x, &out.y, &out.z};
    for (size_t i = 0; i < v.size(); ++i)
      *parts[i] = ReadContentFloat(v[i], *this, at + "/" + std::to_string(i));
  }

  void ReadTransform(GameObject* obj, const Json& j, const std::string& at) {
    if (auto v = j.find("position"); v != j.end()) {
      // Each part starts from the current value, so what the file leaves out survives: a position
      // of [4, 5] on an object at (1, 2, 3) gives (4, 5, 3).
      Vec3 p = obj->localPosition();
      ReadVector(*v, at + "/position", p, false, "[x, y] or [x, y, z]");
      obj->SetLocalPosition(p);
    }
    if (auto v = j.find("rotation"); v != j.end()) {
      Vec3 r = obj->localEulerAngles();
      // A number turns about z and leaves x and y alone. Arrays of two are refused here because
      // ReadVector would take them.
      if (v->is_number())
        r.z = ReadContentFloat(*v, *this, at + "/rotation");
      else if (!v->is_array() || v->size() != 3)
        Fail(at + "/rotation", "degrees about z, or [x, y, z]");
      ReadVector(*v, at + "/rotation", r, true, "degrees about z, or [x, y, z]");
      obj->SetLocalEulerAngles(r);
    }
    if (auto v = j.find("scale"); v != j.end()) {
      Vec3 s = obj->localScale();
      if (v->is_number()) {
        float uniform = ReadContentFloat(*v, *this, at + "/scale");
        s = {uniform, uniform, uniform};
      }
      ReadVector(*v, at + "/scale", s, true, "a number, [x, y] or [x, y, z]");
      obj->SetLocalScale(s);
    }
  }

  // An entry merges into a component the object already had (from its prefab) of the same
  // type: the n-th entry of a type into the n-th such component. Otherwise it adds one.
  void ReadComponents(GameObject* obj, const Json& list, const std::string& at) {
    // Counted before anything is added, so entries of this list never merge into each other. On an
    // object with one component of a type, the first of two such entries changes it and the second
    // adds another.
    size_t existing = obj->components().size();
    std::vector<bool> claimed(existing, false);
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      std::string where = at + "/" + std::to_string(i);
      if (!entry.is_object()) Fail(where, "an object with a \"type\"");
      auto typeName = entry.find("type");
      if (typeName == entry.end() || !typeName->is_string())
        Fail(where + "/type", "a component type name");
      const TypeInfo* type = TypeRegistry::Find(typeName->get<std::string>());
      if (!type)
        Fail(where + "/type",
             "a component type (\"" + typeName->get<std::string>() + "\" is not registered)");
      Component* target = nullptr;
      for (size_t c = 0; c < existing && !target; ++c) {
        // Types are compared by the address of their TypeInfo, so a component of a derived type is
        // no match.
        if (claimed[c] || &obj->components()[c]->type() != type) continue;
        claimed[c] = true;
        target = obj->components()[c].get();
      }
      bool merging = target != nullptr;
      if (!target) target = obj->AttachComponent(type->create());
      for (auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        std::string fieldAt = where + "/" + PointerStep(key);
        if (key == "enabled") {
          if (!value.is_boolean()) Fail(fieldAt, "true or false");
          target->SetEnabled(value.get<bool>());
          continue;
        }
        const FieldInfo* field = type->FindField(key);
        if (!field || field->state || !field->read)
          Fail(fieldAt, "a field of " + type->name + " (" + FieldList(*type) + ")");
        // A field read again replaces the earlier value, so its pending paths are dropped.
        if (merging)
          std::erase_if(scopes_.back().deferred, [&](const Deferred& d) {
            // Entries found here were queued earlier in this file or passed up by a prefab as "/"
            // paths. Left in the queue, they would overwrite the new value later, or write to
            // vector elements that are gone.
            return d.component == target && d.field == field;
          });
        // Reading a field can build a whole template, whose own fields set these two members as
        // well. Putting them back keeps the tags right for the rest of the outer field, such as a
        // list that holds a prefab and then an object path.
        const Component* outerComponent = readingComponent_;
        const FieldInfo* outerField = readingField_;
        readingComponent_ = target;
        readingField_ = field;
        field->read(*target, value, *this, fieldAt);
        readingComponent_ = outerComponent;
        readingField_ = outerField;
      }
    }
  }

  // A path inside a prefab names an object of the prefab; one that starts with "/" names an
  // object of the scene the prefab is placed in, so it waits for the scene's scope.
  void CloseScope() {
    // Taken off the stack first, so that the top is the enclosing file, which receives the "/"
    // paths. From here on errors are thrown directly, as Fail would name that enclosing file.
    Scope scope = std::move(scopes_.back());
    scopes_.pop_back();
    for (auto& d : scope.deferred) {
      const std::string& file = d.file.empty() ? scope.label : d.file;
      const bool scenePath = !d.path.empty() && d.path.front() == '/';
      if (scenePath && scope.prefab) {
        if (scopes_.empty())
          throw ContentError(file, d.jsonPath,
                             d.expected + " inside the prefab (\"" + d.path +
                                 "\" names a scene object, and this prefab is in no scene)");
        // The path moves down one scope at a time through nested prefabs until it meets a scope
        // that is not a prefab. It carries the label of the file it was written in, so a later
        // error still names that file.
        d.file = file;
        scopes_.back().deferred.push_back(std::move(d));
        continue;
      }
      // In a scene file "/Counter" and "Counter" mean the same object.
      const std::string path = scenePath ? d.path.substr(1) : d.path;
      GameObject* target = nullptr;
      std::string ambiguity;
      if (!path.empty()) target = Resolve(scope.prefab ? scope.base : nullptr, path, ambiguity);
      if (!ambiguity.empty())
        throw ContentError(file, d.jsonPath,
                           d.expected + " (\"" + d.path + "\" is ambiguous: " + ambiguity + ")");
      if (!target)
        throw ContentError(file, d.jsonPath, d.expected + " (nothing at \"" + d.path + "\")");
      // The object exists but the callback refused it, for instance because it lacks the component
      // the field needs.
      if (!d.assign(target))
        throw ContentError(file, d.jsonPath, d.expected + " (\"" + d.path + "\" has none)");
    }
  }

  // The object at a path of names below `from`, or from the scene roots when `from` is null,
  // as GameObject::FindPath and Scene::FindPath read it. A step that two siblings answer to
  // leaves the path ambiguous: `ambiguity` then says where, and nothing is returned.
  GameObject* Resolve(GameObject* from, std::string_view path, std::string& ambiguity) {
    // From the roots, leading slashes are dropped. Below an object, empty steps and "." are
    // skipped, so "a//b" and "./a/b" both lead to a/b.
    if (!from)
      while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    GameObject* at = from;
    std::string walked;
    while (!path.empty()) {
      size_t slash = path.find('/');
      std::string_view part = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      if (at && (part.empty() || part == ".")) continue;
      GameObject* hit = nullptr;
      for (auto& c : at ? at->children() : scene_.roots()) {
        if (c->name != part) continue;
        // The scan goes on after the first hit in order to find a second. With two Cups under
        // Tray, "Tray/Cup" reports two objects named "Cup" under "Tray".
        if (hit) {
          ambiguity = "two objects named \"";
          ambiguity.append(part).append("\" ");
          if (!walked.empty())
            ambiguity.append("under \"").append(walked).append("\"");
          else
            ambiguity.append(at ? "under the object" : "at the top of the scene");
          return nullptr;
        }
        hit = c.get();
      }
      if (!hit) return nullptr;
      if (!walked.empty()) walked += '/';
      walked.append(part);
      at = hit;
    }
    return at;
  }

  Scene& scene_;
  Scene staging_{"staging"};
  // Runs over the whole load, templates included, and is not reset between files.
  size_t objectCount_ = 0;
  const ParsedScene* prefetched_;
  // The top scope belongs to the file being read; the ones below it wait for that file to finish.
  std::deque<Scope> scopes_;
  std::vector<std::string> building_;
  std::unordered_map<std::string, std::shared_ptr<const Json>> docs_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  // Borrowed pointers to objects that `templates_` owns until Commit.
  std::unordered_map<std::string, GameObject*> templateByName_;
  // This and `readingField_` are null except while a component field is being read.
  const Component* readingComponent_ = nullptr;
  const FieldInfo* readingField_ = nullptr;
};

std::string Stem(const std::string& label) {
  size_t slash = label.find_last_of('/');
  std::string base = slash == std::string::npos ? label : label.substr(slash + 1);
  // "levels/kitchen.json" gives "kitchen". The size test leaves a bare ".json" as it is instead of
  // making an empty name.
  if (base.size() > 5 && base.compare(base.size() - 5, 5, ".json") == 0)
    base.resize(base.size() - 5);
  return base;
}

// Every string under a "prefab" key: prefab instances and template references alike.
// Every string value of a `key` anywhere in the document.
void CollectNamed(const Json& j, const char* key, std::vector<std::string>& out) {
  // Also descends into values under other keys and keeps duplicates, which the callers filter out.
  // The recursion is bounded by the nesting limit that ParseContent enforces.
  if (j.is_object()) {
    if (auto p = j.find(key); p != j.end() && p->is_string()) out.push_back(p->get<std::string>());
    for (auto& item : j) CollectNamed(item, key, out);
  } else if (j.is_array()) {
    for (auto& item : j) CollectNamed(item, key, out);
  }
}

void CollectPrefabNames(const Json& j, std::vector<std::string>& out) {
  CollectNamed(j, "prefab", out);
}

}  // namespace

std::vector<std::string> SceneLoader::PictureFilesOf(const std::string& name) {
  std::vector<std::string> files;
  try {
    const std::string label = ScenePath(Assets::Root(), name);
    std::vector<std::string> sprites;
    CollectNamed(ParseContent(ReadContentFile(label, label), label), "sprite", sprites);
    // Takes sprites named in the scene file itself, without opening its prefabs. Each picture file
    // is listed once, in the order found, and sprites without a file are passed over.
    for (const std::string& sprite : sprites) {
      std::string file = Assets::SpriteFile(sprite);
      if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end())
        files.push_back(std::move(file));
    }
  } catch (const ContentError&) {
    // Loading the scene says what is wrong with it.
  }
  return files;
}

std::string SceneLoader::ScenePath(const std::string& root, const std::string& name) {
  return root + "/scenes/" + name + ".json";
}

std::string SceneLoader::PrefabPath(const std::string& root, const std::string& name) {
  return root + "/prefabs/" + name + ".json";
}

// Accepts relative names made of plain steps, such as "kitchen/tray", and refuses "../tray",
// "a//b" and "a/./b", so that the path stays below the prefabs folder. Bytes from 0x80 up pass,
// which allows UTF-8 names.
bool SceneLoader::IsPrefabName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  // A NUL would end the file name early; no control character belongs in one.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string part =
        name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

ParsedScene SceneLoader::ParseSceneFile(const std::string& root, const std::string& name,
                                        std::atomic<float>* progress) {
  // `progress` may be null. The values mark stages of the work and are not measured.
  auto report = [progress](float p) {
    if (progress) progress->store(p);
  };
  ParsedScene parsed;
  parsed.name = name;
  parsed.label = ScenePath(root, name);
  report(0.05f);
  std::string text = ReadContentFile(parsed.label, parsed.label);
  report(0.3f);
  parsed.doc = ParseContent(text, parsed.label);
  report(0.6f);
  // Read ahead the prefabs it names, so the main thread only builds. A prefab that cannot be
  // read or parsed is left out: building reads it again and reports it in context.
  std::vector<std::string> pending;
  CollectPrefabNames(parsed.doc, pending);
  std::set<std::string> tried;
  while (!pending.empty()) {
    std::string prefab = std::move(pending.back());
    pending.pop_back();
    // A name is marked as tried before its file is read, so a broken prefab is not read twice and
    // prefabs that name each other do not keep the loop going.
    if (!IsPrefabName(prefab) || !tried.insert(prefab).second) continue;
    try {
      std::string file = PrefabPath(root, prefab);
      auto doc = std::make_shared<const Json>(ParseContent(ReadContentFile(file, file), file));
      // Prefabs named inside this one join the queue, so the whole chain is read ahead. This has
      // to happen before `doc` is moved into the map.
      CollectPrefabNames(*doc, pending);
      parsed.prefabs.emplace(prefab, std::move(doc));
    } catch (const ContentError&) {
    }
  }
  report(1.f);
  return parsed;
}

std::unique_ptr<Scene> SceneLoader::BuildScene(const ParsedScene& parsed) {
  // Owned locally until the end, so an error while building frees the partial scene.
  auto scene = std::make_unique<Scene>(parsed.name);
  Builder builder(*scene, &parsed);
  builder.BuildSceneDoc(parsed.doc, parsed.label);
  builder.Commit();
  return scene;
}

std::unique_ptr<Scene> SceneLoader::LoadScene(const std::string& name) {
  return BuildScene(ParseSceneFile(Assets::Root(), name));
}

std::unique_ptr<Scene> SceneLoader::LoadSceneFromString(const std::string& json,
                                                        const std::string& fileLabel) {
  ParsedScene parsed;
  // The label supplies the scene's name and the file name in messages. `prefabs` stays empty, so
  // the Builder reads any prefab from the asset root when it meets one.
  parsed.name = Stem(fileLabel);
  parsed.label = fileLabel;
  parsed.doc = ParseContent(json, fileLabel);
  return BuildScene(parsed);
}

GameObject* SceneLoader::BuildPrefab(const std::string& name, Scene& owner) {
  // A new Builder for each call has an empty template cache, so calling twice with one name builds
  // two templates. `owner` takes them over in Commit, and the returned pointer is borrowed from
  // it.
  Builder builder(owner, nullptr);
  GameObject* root = builder.BuildLoneTemplate(name);
  builder.Commit();
  return root;
}

}  // namespace engine
