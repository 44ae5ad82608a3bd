/*
 * Loads small scenes and prefabs from JSON text and checks the object tree that comes out. The
 * fixture writes a picture, a sound, a font and some prefabs into a temporary asset folder, and
 * two registered components hold the fields and references that the files set. Successful loads
 * are checked for their values, for where paths lead inside prefabs, overrides and templates, and
 * for staying asleep until World::SetActiveScene. Failed loads must throw a ContentError that
 * names the file at fault, and the table of faults also compares the count of live objects before
 * and after.
 */
#include "platform/data/scene_loader.hpp"

#include <gtest/gtest.h>

#include <map>

#include "platform/core/world.hpp"
#include "platform/data/load_context.hpp"
#include "platform/data/reflect.hpp"
#include "platform/data/temp_assets.hpp"

namespace engine {
namespace {

using testing::TempAssets;
using Json = nlohmann::json;

// The gap matters: files and dumps carry the enumerator's number, so "mood": 2 means Busy although
// it is the second member.
enum class Mood { Calm = 0, Busy = 2 };

// Counts the Awake calls of all LoaderKinds since SetUp, which is how the tests tell built objects
// from woken ones.
int g_awakes = 0;

class LoaderPeer : public Component {
  ENGINE_COMPONENT(LoaderPeer)
 public:
  int id = 0;
  Ref<GameObject> home;
};

// One field of every kind a file can set.
class LoaderKinds : public Behaviour {
  ENGINE_COMPONENT(LoaderKinds)
 public:
  int count = 0;
  float speed = 0;
  bool open = false;
  std::string label;
  Mood mood = Mood::Calm;
  Vec2 size;
  Vec3 offset;
  Color tint;
  Ref<GameObject> target;
  // The file gives the path of an object, and the loader stores the LoaderPeer found on it.
  Ref<LoaderPeer> peer;
  std::vector<int> steps;
  std::vector<Ref<GameObject>> seats;
  Sprite sprite;
  std::shared_ptr<AudioClip> clip;
  std::shared_ptr<Font> font;
  // The same type as target, but set with {"prefab": ...}, which makes it point to a template
  // instead of an object in the scene.
  Ref<GameObject> spawn;
  // Registered with State and not with Field, so a file that sets it is refused as if the name
  // were unknown.
  int runtime = 0;
  void Awake() override { ++g_awakes; }
};

}  // namespace

ENGINE_REGISTER(LoaderPeer) {
  f.Field("id", &LoaderPeer::id).Field("home", &LoaderPeer::home);
}

ENGINE_REGISTER(LoaderKinds) {
  f.Field("count", &LoaderKinds::count)
      .Field("speed", &LoaderKinds::speed)
      .Field("open", &LoaderKinds::open)
      .Field("label", &LoaderKinds::label)
      .Field("mood", &LoaderKinds::mood)
      .Field("size", &LoaderKinds::size)
      .Field("offset", &LoaderKinds::offset)
      .Field("tint", &LoaderKinds::tint)
      .Field("target", &LoaderKinds::target)
      .Field("peer", &LoaderKinds::peer)
      .Field("steps", &LoaderKinds::steps)
      .Field("seats", &LoaderKinds::seats)
      .Field("sprite", &LoaderKinds::sprite)
      .Field("clip", &LoaderKinds::clip)
      .Field("font", &LoaderKinds::font)
      .Field("spawn", &LoaderKinds::spawn)
      .State("runtime", &LoaderKinds::runtime);
}

namespace {

// Field values as the dump writes them.
Json Written(const Component& c, const char* field) {
  return c.type().FindField(field)->write(c);
}

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_awakes = 0;
    assets.Write("art/cup.png", TempAssets::Png(40, 60));
    // No rectangle is given, so the sprite covers the whole 40 by 60 picture.
    assets.Write("art/sprites.json", R"({"sprites": {"cup": {"file": "cup.png"}}})");
    // 22050 samples at 22050 a second, so the clip's length is 1.
    assets.Write("audio/ding.ogg", TempAssets::Ogg(22050, {22050}));
    assets.Write("fonts/Face.ttf", TempAssets::Ttf());
    // A prefab whose paths point inside itself; it uses another prefab from a subfolder.
    assets.Write("prefabs/tray.json", R"({
      "name": "Tray", "tag": "Tray",
      "components": [{"type": "LoaderPeer", "id": 1, "home": "."},
                     {"type": "LoaderKinds", "target": "Lid/Sprite", "peer": "."}],
      "children": [
        {"name": "Lid", "children": [{"name": "Sprite", "position": [0, 0.5]}]},
        {"prefab": "parts/handle", "name": "Handle"}
      ]
    })");
    // Named Grip here, Handle by the tray and Grip2 by an override in one test, so each renaming
    // can be told apart. "Knob" is looked up from this prefab's root and so does not depend on who
    // uses the prefab.
    assets.Write("prefabs/parts/handle.json", R"({
      "name": "Grip", "scale": 2,
      "components": [{"type": "LoaderPeer", "id": 7, "home": "Knob"}],
      "children": [{"name": "Knob"}]
    })");
    // Carries a LoaderKinds so that waking the template would show up in g_awakes.
    assets.Write("prefabs/coin.json", R"({"name": "Coin", "components": [{"type": "LoaderKinds"}],
      "children": [{"name": "Shine"}]})");
  }

  std::unique_ptr<Scene> Load(const std::string& json) {
    // The label appears as the file in errors, and the scene takes its name "test" from it.
    return SceneLoader::LoadSceneFromString(json, "scenes/test.json");
  }

  TempAssets assets;
  World world;
};

TEST_F(SceneLoaderTest, EveryFieldKindNestingAndPathReferencesRoundTrip) {
  // Kept apart from the rest of the entry because it is compared key by key with what the
  // component writes back. "type" and "enabled" are added to a copy, as they are not registered
  // fields of the component.
  const Json fields = Json::parse(R"({
    "count": 3, "speed": 1.5, "open": true, "label": "hi", "mood": 2,
    "size": [1, 2], "offset": [1, 2, 3], "tint": [0.25, 0.5, 0.75, 1],
    "target": "Room/Table/Cup", "peer": "Room/Table", "steps": [4, 5, 6],
    "seats": ["Room", "Room/Table/Cup"], "sprite": "cup", "clip": "ding", "font": "Face"
  })");
  Json kinds = fields;
  kinds["type"] = "LoaderKinds";
  kinds["enabled"] = false;
  // The JSON library reads a braced list of pairs that each start with a string as an object and
  // other lists as arrays, hence the extra braces around a list that holds a single object.
  Json doc = {
      {"sortingLayers", {"Default", "Table&Item_Layer"}},
      {"objects",
       {{{"name", "Room"},
         {"tag", "Place"},
         {"components", {kinds}},
         {"children",
          {{{"name", "Table"},
            {"position", {1, 2}},
            {"rotation", 90},
            {"scale", {2, 3}},
            {"components", {{{"type", "LoaderPeer"}, {"id", 9}, {"home", "Room"}}}},
            {"children", {{{"name", "Cup"}, {"active", false}, {"rotation", {0, 0, 45}}}}}}}}},
        {{"name", "Door"}, {"position", {0, 0, -1}}}}}};

  auto scene = Load("// comments are allowed\n" + doc.dump());
  ASSERT_EQ(scene->roots().size(), 2u);
  EXPECT_EQ(scene->name, "test");
  EXPECT_EQ(scene->sortingLayers, (std::vector<std::string>{"Default", "Table&Item_Layer"}));
  GameObject* room = scene->FindPath("Room");
  GameObject* table = scene->FindPath("Room/Table");
  GameObject* cup = scene->FindPath("Room/Table/Cup");
  ASSERT_TRUE(room && table && cup);
  EXPECT_EQ(room->tag, "Place");
  EXPECT_EQ(scene->roots()[1]->name, "Door");
  EXPECT_EQ(scene->roots()[1]->localPosition(), (Vec3{0, 0, -1}));
  // Two numbers leave the third at its neutral value, 0 for a position and 1 for a scale, and a
  // single rotation number turns about z.
  EXPECT_EQ(table->localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(table->localEulerAngles(), (Vec3{0, 0, 90}));
  EXPECT_EQ(table->localScale(), (Vec3{2, 3, 1}));
  EXPECT_FALSE(cup->activeSelf());
  EXPECT_EQ(cup->localEulerAngles(), (Vec3{0, 0, 45}));

  auto* k = room->GetComponent<LoaderKinds>();
  ASSERT_NE(k, nullptr);
  EXPECT_FALSE(k->enabled());
  EXPECT_EQ(k->mood, Mood::Busy);
  EXPECT_EQ(k->target.get(), cup);
  EXPECT_EQ(k->peer.get(), table->GetComponent<LoaderPeer>());
  EXPECT_EQ(k->sprite.rect, (Rect{0, 0, 40, 60}));
  EXPECT_FLOAT_EQ(k->clip->length, 1.f);
  EXPECT_EQ(table->GetComponent<LoaderPeer>()->home.get(), room);
  // Everything written back reads as it was given.
  for (auto& [field, value] : fields.items()) EXPECT_EQ(Written(*k, field.c_str()), value) << field;

  // Built detached: nothing woke until the world shows the scene.
  EXPECT_EQ(g_awakes, 0);
  // Room's LoaderKinds is disabled in the file and still gets its Awake, so the count goes from 0
  // to 1.
  world.SetActiveScene(std::move(scene));
  EXPECT_EQ(g_awakes, 1);
}

TEST_F(SceneLoaderTest, PrefabInstancesGetTheirOwnInnerReferencesAndTakeOverrides) {
  // Three sources write to Tray0: the prefab, then the instance's own components, then the
  // overrides, where "." is the instance itself. For seats that means ["Tray1", "Tray1"] followed
  // by ["Tray0", null], and the later list replaces the earlier one whole instead of being
  // appended to it.
  auto scene = Load(R"({"objects": [
    {"prefab": "tray", "name": "Tray0", "position": [1, 0],
     "components": [{"type": "LoaderPeer", "id": 5}, {"type": "LoaderPeer", "id": 6},
                    {"type": "LoaderKinds", "target": "Tray1", "seats": ["Tray1", "Tray1"]}],
     "children": [{"name": "Extra"}],
     "overrides": {".": {"components": [{"type": "LoaderKinds", "seats": ["Tray0", null]}]},
                   "Lid/Sprite": {"active": false,
                                  "components": [{"type": "LoaderKinds", "count": 4,
                                                  "target": "Tray1"}]},
                   "Handle": {"name": "Grip2", "components": [{"type": "LoaderPeer", "id": 8}]}}},
    {"prefab": "tray", "name": "Tray1"}
  ]})");
  GameObject* t0 = scene->FindPath("Tray0");
  GameObject* t1 = scene->FindPath("Tray1");
  ASSERT_TRUE(t0 && t1);
  EXPECT_EQ(t0->tag, "Tray");
  EXPECT_EQ(t0->localPosition(), (Vec3{1, 0, 0}));

  // The first LoaderPeer entry merged into the prefab's; the second is a new component.
  auto peers = t0->GetComponents<LoaderPeer>();
  ASSERT_EQ(peers.size(), 2u);
  EXPECT_EQ(peers[0]->id, 5);
  EXPECT_EQ(peers[0]->home.get(), t0) << "prefab field kept while another was overridden";
  EXPECT_EQ(peers[1]->id, 6);
  EXPECT_EQ(t0->childCount(), 3u);
  // The instance's own children come after the prefab's Lid and Handle.
  EXPECT_EQ(t0->GetChild(2)->name, "Extra");

  // Inner paths resolve into each instance's own copy; the user's values win over the prefab's,
  // and a field set twice keeps the last value only.
  auto* k0 = t0->GetComponent<LoaderKinds>();
  auto* k1 = t1->GetComponent<LoaderKinds>();
  EXPECT_EQ(k1->target.get(), t1->FindPath("Lid/Sprite"));
  // Tray1 comes after Tray0 in the file, so a path may name an object that is listed later.
  EXPECT_EQ(k0->target.get(), t1);
  // The instance's entry did not mention peer, so the prefab's "." still applies and means this
  // copy's root.
  EXPECT_EQ(k0->peer.get(), peers[0]);
  EXPECT_EQ(k1->peer.get(), t1->GetComponent<LoaderPeer>());
  ASSERT_EQ(k0->seats.size(), 2u);
  EXPECT_EQ(k0->seats[0].get(), t0);
  EXPECT_EQ(k0->seats[1].get(), nullptr);
  GameObject* sprite0 = t0->FindPath("Lid/Sprite");
  EXPECT_FALSE(sprite0->activeSelf());
  // The override only switched the object off and added a component, so the position still comes
  // from the prefab.
  EXPECT_EQ(sprite0->localPosition(), (Vec3{0, 0.5f, 0}));
  // The prefab's Sprite object has no LoaderKinds, so the override entry adds one instead of
  // merging.
  auto* added = sprite0->GetComponent<LoaderKinds>();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->count, 4);
  EXPECT_EQ(added->target.get(), t1) << "a path written in the scene file starts at the roots";
  EXPECT_TRUE(t1->FindPath("Lid/Sprite")->activeSelf());

  // The nested prefab: renamed by its user, then by the override; its path stays inside it.
  GameObject* grip = t0->Find("Grip2");
  // The override addressed the object as "Handle", the name the tray gave it, and that same entry
  // renamed it.
  ASSERT_NE(grip, nullptr);
  EXPECT_EQ(grip->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(grip->GetComponent<LoaderPeer>()->id, 8);
  EXPECT_EQ(grip->GetComponent<LoaderPeer>()->home.get(), grip->Find("Knob"));
  EXPECT_EQ(t1->Find("Handle")->GetComponent<LoaderPeer>()->id, 7);
}

TEST_F(SceneLoaderTest, TemplateReferencesShareOneHiddenCopyPerLoad) {
  auto scene = Load(R"({"objects": [
    {"name": "A", "components": [{"type": "LoaderKinds", "spawn": {"prefab": "coin"}}]},
    {"name": "B", "components": [{"type": "LoaderKinds", "spawn": {"prefab": "coin"},
                                  "peer": null}]}
  ]})");
  ASSERT_EQ(scene->templates().size(), 1u);
  GameObject* coin = scene->templates()[0].get();
  EXPECT_EQ(coin->name, "Coin");
  // A template belongs to no scene, and neither do its children, so paths and FindByName do not
  // reach it. The loaded scene owns it through templates().
  EXPECT_EQ(coin->scene(), nullptr);
  EXPECT_EQ(coin->Find("Shine")->scene(), nullptr);
  EXPECT_EQ(scene->FindPath("Coin"), nullptr);
  EXPECT_EQ(scene->FindPath("A")->GetComponent<LoaderKinds>()->spawn.get(), coin);
  EXPECT_EQ(scene->FindPath("B")->GetComponent<LoaderKinds>()->spawn.get(), coin);

  world.SetActiveScene(std::move(scene));
  // One Awake for A and one for B; the coin's own LoaderKinds would make it 3.
  EXPECT_EQ(g_awakes, 2) << "the template is never woken";
  EXPECT_EQ(world.FindByName("Coin"), nullptr);
  // The copy is placed in the active scene and woken at once, which takes the count from 2 to 3.
  GameObject* copy = world.Instantiate(coin);
  EXPECT_EQ(g_awakes, 3);
  EXPECT_EQ(copy->scene(), world.activeScene());
}

TEST_F(SceneLoaderTest, BuildPrefabMakesATemplateOfTheOwner) {
  Scene owner("owner");
  // The returned pointer does not own the prefab: the scene passed in holds it in templates().
  GameObject* tray = SceneLoader::BuildPrefab("tray", owner);
  ASSERT_EQ(owner.templates().size(), 1u);
  EXPECT_EQ(owner.templates()[0].get(), tray);
  EXPECT_TRUE(owner.roots().empty());
  EXPECT_EQ(tray->GetComponent<LoaderKinds>()->target.get(), tray->FindPath("Lid/Sprite"));
  EXPECT_THROW(SceneLoader::BuildPrefab("nope", owner), ContentError);
  EXPECT_EQ(owner.templates().size(), 1u);
}

// A path that starts with "/" inside a prefab names an object of the scene that uses it, also
// through a prefab nested in a prefab and in a template; the error names the prefab's file.
TEST_F(SceneLoaderTest, ScenePathsInsidePrefabsResolveInTheirScene) {
  // The leading slash decides where the search starts: "/Kitchen" at the roots of the scene being
  // loaded, "Part" at this prefab's own root. The prefab therefore loads only into a scene that
  // has a Kitchen with a Burner.
  assets.Write("prefabs/station.json", R"({"name": "Station",
    "components": [{"type": "LoaderKinds", "target": "/Kitchen/Burner", "seats": ["/Kitchen", "Part"]}],
    "children": [{"name": "Part"}]})");
  assets.Write("prefabs/outer.json", R"({"name": "Outer", "children": [{"prefab": "station"}]})");
  auto scene = Load(R"({"objects": [
    {"name": "Kitchen", "children": [{"name": "Burner"}]},
    {"prefab": "outer"},
    {"name": "Maker", "components": [{"type": "LoaderKinds", "spawn": {"prefab": "station"}}]}
  ]})");
  GameObject* burner = scene->FindPath("Kitchen/Burner");
  GameObject* nested = scene->FindPath("Outer/Station");
  ASSERT_TRUE(burner && nested);
  auto* k = nested->GetComponent<LoaderKinds>();
  EXPECT_EQ(k->target.get(), burner);
  ASSERT_EQ(k->seats.size(), 2u);
  EXPECT_EQ(k->seats[0].get(), scene->FindPath("Kitchen"));
  EXPECT_EQ(k->seats[1].get(), nested->Find("Part"));
  // A template is in no scene itself, yet its path still leads to the burner of the scene being
  // loaded.
  GameObject* spawn = scene->FindPath("Maker")->GetComponent<LoaderKinds>()->spawn.get();
  ASSERT_NE(spawn, nullptr);
  EXPECT_EQ(spawn->GetComponent<LoaderKinds>()->target.get(), burner);

  try {
    // The scene names only "outer", but the error has to point at the file in which the path was
    // written.
    Load(R"({"objects": [{"prefab": "outer"}]})");
    ADD_FAILURE() << "loaded without the kitchen";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), assets.Path("prefabs/station.json"));
    // Fields are read in key order, so "seats" comes before "target".
    EXPECT_EQ(e.jsonPath(), "/components/0/seats/0");
    EXPECT_NE(e.expected().find("nothing at \"/Kitchen\""), std::string::npos) << e.what();
  }
}

TEST_F(SceneLoaderTest, BadFilesNameFilePathAndWhatWasExpected) {
  assets.Write("prefabs/bad_field.json", R"({"components": [{"type": "LoaderPeer", "id": 1.5}]})");
  // Names itself as a child, so building it without a check would never end.
  assets.Write("prefabs/loop.json", R"({"children": [{"prefab": "loop"}]})");
  assets.Write("prefabs/syntax.json", R"({"name": })");
  // A folder under a prefab's file name: it exists, yet it cannot be read as a file.
  std::filesystem::create_directories(assets.Path("prefabs/folder.json"));
  const std::string scene = "scenes/test.json";
  struct Case {
    const char* what;
    std::string json;
    std::string file;  // relative to the asset root, or the scene label
    // A JSON pointer from the root of the file named above, so a fault inside a prefab starts at
    // that prefab, as in "/components/0/id". A slash within a key is written ~1: the override
    // "Lid/Nope" becomes "Lid~1Nope". The path is empty when the whole file is at fault, as with
    // text that does not parse.
    std::string path;
    std::string expected;
  } cases[] = {
      {"syntax", R"({"objects": [{"name": }]})", scene, "", "valid JSON (parse error at line 1"},
      {"not a scene", "[]", scene, "", "an object"},
      {"top-level key", R"({"object": []})", scene, "/object", "\"objects\" or"},
      {"node key", R"({"objects": [{"positon": [1, 2]}]})", scene, "/objects/0/positon",
       "a node key"},
      {"position", R"({"objects": [{"position": [1]}]})", scene, "/objects/0/position",
       "[x, y] or [x, y, z]"},
      {"unknown type", R"({"objects": [{"components": [{"type": "Nope"}]}]})", scene,
       "/objects/0/components/0/type", "\"Nope\" is not registered"},
      {"unknown field", R"({"objects": [{"components": [{"type": "LoaderPeer", "idd": 1}]}]})",
       scene, "/objects/0/components/0/idd", "a field of LoaderPeer (id, home)"},
      {"state field", R"({"objects": [{"components": [{"type": "LoaderKinds", "runtime": 1}]}]})",
       scene, "/objects/0/components/0/runtime", "a field of LoaderKinds"},
      {"wrong type", R"({"objects": [{"components": [{"type": "LoaderKinds", "count": "3"}]}]})",
       scene, "/objects/0/components/0/count", "a number"},
      {"vector element",
       R"({"objects": [{"components": [{"type": "LoaderKinds", "steps": [1, true]}]}]})", scene,
       "/objects/0/components/0/steps/1", "a number"},
      {"bad path", R"({"objects": [{"name": "A", "children": [{"name": "B",
          "components": [{"type": "LoaderKinds", "target": "A/C"}]}]}]})",
       scene, "/objects/0/children/0/components/0/target", "an object path (nothing at \"A/C\")"},
      {"no such component", R"({"objects": [{"name": "A",
          "components": [{"type": "LoaderKinds", "peer": "A"}]}]})",
       scene, "/objects/0/components/0/peer", "an object with a LoaderPeer (\"A\" has none)"},
      {"bad prefab name", R"({"objects": [{"prefab": "nope"}]})", scene, "/objects/0/prefab",
       "a prefab file"},
      {"bad template name",
       R"({"objects": [{"components": [{"type": "LoaderKinds", "spawn": {"prefab": "../x"}}]}]})",
       scene, "/objects/0/components/0/spawn/prefab", "a prefab name"},
      {"bad override path", R"({"objects": [{"prefab": "tray", "overrides": {"Lid/Nope": {}}}]})",
       scene, "/objects/0/overrides/Lid~1Nope", "nothing at \"Lid/Nope\""},
      {"bad colour", R"({"objects": [{"components": [{"type": "LoaderKinds", "tint": "#12"}]}]})",
       scene, "/objects/0/components/0/tint", "a colour"},
      {"missing sprite",
       R"({"objects": [{"components": [{"type": "LoaderKinds", "sprite": "plate"}]}]})", scene,
       "/objects/0/components/0/sprite", "a sprite named in art/sprites.json (\"plate\" is not)"},
      {"missing sound", R"({"objects": [{"components": [{"type": "LoaderKinds", "clip": "x"}]}]})",
       scene, "/objects/0/components/0/clip", "a sound in audio/"},
      {"inside a prefab", R"({"objects": [{"prefab": "bad_field"}]})", "prefabs/bad_field.json",
       "/components/0/id", "an integer"},
      {"prefab syntax", R"({"objects": [{"prefab": "syntax"}]})", "prefabs/syntax.json", "",
       "valid JSON"},
      {"prefab in itself", R"({"objects": [{"prefab": "loop"}]})", "prefabs/loop.json",
       "/children/0/prefab", "a prefab that does not contain itself"},
      {"number beyond a double", R"({"objects": [{"position": [1e999, 0]}]})", scene, "",
       "JSON the game can read (number overflow"},
      {"folder for a prefab", R"({"objects": [{"prefab": "folder"}]})", "prefabs/folder.json", "",
       "a readable file (a folder is in its place)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t liveBefore = ObjectTable::LiveCount();
    try {
      Load(c.json);
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      std::string file = c.file == scene ? scene : assets.Path(c.file);
      EXPECT_EQ(e.file(), file);
      EXPECT_EQ(e.jsonPath(), c.path);
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
      // rfind with position 0 can match only at the start, so this tests for a prefix. An empty
      // path is printed as "/" in the message.
      EXPECT_EQ(std::string(e.what()).rfind(
                    file + ": " + (c.path.empty() ? "/" : c.path) + ": expected ", 0),
                0u)
          << e.what();
    }
    EXPECT_EQ(ObjectTable::LiveCount(), liveBefore) << "nothing half-built is kept";
  }
}

TEST_F(SceneLoaderTest, LoadSceneReadsTheSceneFolderAndReportsAMissingFile) {
  assets.Write("scenes/Menu.json", R"({"objects": [{"prefab": "tray"}]})");
  // Takes the name without folder or extension, reads scenes/Menu.json below the asset root and
  // names the scene after it.
  auto scene = SceneLoader::LoadScene("Menu");
  EXPECT_EQ(scene->name, "Menu");
  ASSERT_NE(scene->FindPath("Tray/Handle/Knob"), nullptr);
  try {
    SceneLoader::LoadScene("Nowhere");
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    // The file does not exist, and the error still gives the full path that was tried.
    EXPECT_EQ(e.file(), assets.Path("scenes/Nowhere.json"));
  }
}

}  // namespace
}  // namespace engine
