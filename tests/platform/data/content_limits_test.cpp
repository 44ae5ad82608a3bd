/*
 * Checks that content loading refuses values beyond its limits and accepts values on them. A test
 * component registers fields with several kinds of limit, and small builders produce JSON text
 * that is too deep, too long or aimed at one field. Table-driven cases load that text as a scene,
 * compare the file, JSON path and expected text of the ContentError, and then compare the number
 * of live objects with the count taken before the load. A counterpart scene loads values at the
 * edges, and a last test sends oversized and overdeep text through the animator reader and the
 * plain parser.
 */
#include "platform/data/content_limits.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/reflect.hpp"
#include "platform/data/scene_loader.hpp"
#include "platform/data/temp_assets.hpp"
#include "platform/fx/animator_controller.hpp"

namespace engine {
namespace {

using testing::TempAssets;

// Fields of the kinds content limits apply to: a 32-bit count, a bounded count, a float, a
// size, a sorting layer, an enumeration and a number written as text.
class LimitedKinds : public Component {
  ENGINE_COMPONENT(LimitedKinds)
 public:
  int32_t plain = 0;
  int32_t guests = 0;
  float speed = 0;
  Vec2 size;
  std::string layer = "Default";
  enum class Shape { Round, Square } shape = Shape::Round;
  std::string number = "1";
  Ref<GameObject> target;
  // Seat and Clear are targets for the Button cases: Seat takes an int, so its argument has to
  // pass the 32-bit range check, while Clear takes nothing, so giving it an argument is an error.
  void Seat(int n) { guests = n; }
  void Clear() { guests = 0; }
};

}  // namespace

ENGINE_REGISTER(LimitedKinds) {
  using L = LimitedKinds;
  // Fields registered without a limit still get one from their type: "plain" is held to the 32-bit
  // range and "speed" to -1000000 to 1000000. An explicit limit narrows that, as for "guests" with
  // 0 to 500, and Members(2) admits the enumerators 0 and 1. LayerField checks the text against
  // the sorting layers of the scene being loaded.
  f.Field("plain", &L::plain)
      .Field("guests", &L::guests, limits::kCustomers)
      .Field("speed", &L::speed)
      .Field("size", &L::size, limits::kSize)
      .LayerField("layer", &L::layer)
      .Field("shape", &L::shape, limits::Members(2))
      .Field("number", &L::number, limits::kLevelNumber)
      .Field("target", &L::target)
      .Method("Seat", &L::Seat)
      .Method("Clear", &L::Clear);
}

namespace {

// `depth` nested arrays around a zero.
std::string Nested(int depth) {
  return std::string(static_cast<size_t>(depth), '[') + "0" +
         std::string(static_cast<size_t>(depth), ']');
}

// A node with `depth` levels of children below it.
std::string Hierarchy(int depth) {
  std::string node = R"({"name": "N"})";
  // Built from the innermost node outwards, so the result holds depth + 1 objects: Hierarchy(2) is
  // a node in a node in a node. The depth limit counts the root too, so callers have to allow for
  // that extra object.
  for (int i = 0; i < depth; ++i) node = R"({"name": "N", "children": [)" + node + "]}";
  return node;
}

std::string Repeated(const std::string& item, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
  return out;
}

std::string WithField(const std::string& fields) {
  // The fields go in as raw text before the closing braces, so a caller may end the component
  // itself and start another. The Button cases do that, which puts their faults under
  // components/1.
  return R"({"sortingLayers": ["Default", "Back"], "objects": [{"name": "A",
    "components": [{"type": "LimitedKinds", )" +
         fields + "}]}]}";
}

// Every kind of fault a content file can hold ends in one ContentError naming the file, the
// JSON path and what was expected there, and leaves nothing built behind.
TEST(ContentLimitsTest, FaultsBeyondTheLimitsNameFilePathAndExpectation) {
  World world;
  TempAssets assets;
  // With a limit of 32 this file holds 34 nested objects, and the 33rd is reported, 32
  // "/children/0" steps below the prefab's root. Its 67 levels of JSON must stay within
  // kJsonDepth, or the parser would refuse the file first.
  assets.Write("prefabs/deep.json", Hierarchy(limits::kHierarchyDepth + 1));
  // The 31 nested objects of one copy stay within the depth limit, but 700 copies make 21700
  // objects and pass the limit of 20000 inside the 646th copy.
  assets.Write("prefabs/tall.json", Hierarchy(limits::kHierarchyDepth - 2));
  const std::string scene = "scenes/limits.json";
  const std::string many = Repeated("0", limits::kListLength + 1);
  // The integers beyond 32 bits would look plausible if they were cut silently: 4294967299 would
  // become 3, and the low 32 bits of -9223372036854775808 are 0. The object that is too long
  // repeats one key, which a finished object would store once, so members have to be counted as
  // they are read.
  struct Case {
    const char* what;
    std::string json;
    std::string file;  // relative to the asset root, or the scene label
    // "*" skips the path comparison, and an empty path means the file as a whole, as for text that
    // does not parse.
    std::string path;
    std::string expected;
  } cases[] = {
      {"truncated", WithField(R"("plain": 1)").substr(0, 40), scene, "", "valid JSON"},
      {"2^32 + 3 in a 32-bit field", WithField(R"("plain": 4294967299)"), scene,
       "/objects/0/components/0/plain", "an integer from -2147483648 to 2147483647"},
      {"below a 32-bit field", WithField(R"("plain": -9223372036854775808)"), scene,
       "/objects/0/components/0/plain", "an integer from -2147483648"},
      {"beyond a float", WithField(R"("speed": 1e300)"), scene, "/objects/0/components/0/speed",
       "a number from -1000000 to 1000000"},
      {"beyond a float in a position", R"({"objects": [{"position": [0, -3e38]}]})", scene,
       "/objects/0/position/1", "a number from -1000000 to 1000000"},
      {"beyond a float as a scale", R"({"objects": [{"scale": 1e39}]})", scene, "/objects/0/scale",
       "a number from"},
      {"two billion guests", WithField(R"("guests": 2000000000)"), scene,
       "/objects/0/components/0/guests", "an integer from 0 to 500"},
      {"negative size", WithField(R"("size": [10, -4])"), scene, "/objects/0/components/0/size/1",
       "a number from 0 to 16384"},
      {"unknown sorting layer", WithField(R"("layer": "Front")"), scene,
       "/objects/0/components/0/layer", "a sorting layer of scene limits (\"Default\", \"Back\""},
      {"enumeration beyond its members", WithField(R"("shape": 5)"), scene,
       "/objects/0/components/0/shape", "an integer from 0 to 1"},
      {"number text that is no number", WithField(R"("number": "one")"), scene,
       "/objects/0/components/0/number", "a whole number from 1 to 10000 written as text"},
      {"values nested too deep", WithField(R"("speed": )" + Nested(limits::kJsonDepth)), scene,
       "/objects/0/components/0/speed" +
           [] {
             std::string p;
             // Five containers already surround the field's value: the root object, "objects", the
             // node, "components" and the component. The first array over the limit therefore lies
             // inside kJsonDepth - 5 others, with one "/0" for each.
             for (int i = 0; i < limits::kJsonDepth - 5; ++i) p += "/0";
             return p;
           }(),
       "values nested at most " + std::to_string(limits::kJsonDepth) + " deep"},
      {"20000 levels deep", WithField(R"("speed": )" + Nested(20000)), scene, "*",
       "values nested at most " + std::to_string(limits::kJsonDepth) + " deep"},
      {"array too long",
       R"({"objects": [{"components": [{"type": "LimitedKinds", "size": [)" + many + "]}]}]}",
       scene, "/objects/0/components/0/size", "an array of at most 4096 elements"},
      {"object too long",
       R"({"objects": [{"name": "A"}], "x": {)" + Repeated(R"("k": 0)", limits::kListLength + 1) +
           "}}",
       scene, "/x", "an object of at most 4096 members"},
      {"string too long",
       WithField(R"("number": ")" + std::string(limits::kStringLength + 1, '1') + "\""), scene,
       "/objects/0/components/0/number", "a string of at most 4096 characters"},
      {"hierarchy too deep", R"({"objects": [{"prefab": "deep"}]})", "prefabs/deep.json",
       [] {
         std::string p;
         for (int i = 0; i < limits::kHierarchyDepth; ++i) p += "/children/0";
         return p;
       }(),
       "objects nested at most 32 deep, prefabs included"},
      {"too many objects", R"({"objects": [)" + Repeated(R"({"prefab": "tall"})", 700) + "]}",
       "prefabs/tall.json", "*", "at most 20000 objects in one load"},
      {"ambiguous path", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}],
          "components": [{"type": "LimitedKinds", "target": "A/B"}]}]})",
       scene, "/objects/0/components/0/target",
       "an object path (\"A/B\" is ambiguous: two objects named \"B\" under \"A\")"},
      {"ambiguous root", R"({"objects": [{"name": "A"}, {"name": "A",
          "components": [{"type": "LimitedKinds", "target": "A"}]}]})",
       scene, "/objects/1/components/0/target", "at the top of the scene"},
      {"ambiguous override", R"({"objects": [{"name": "A", "children": [{"name": "B"},
          {"name": "B"}], "overrides": {"B": {"name": "C"}}}]})",
       scene, "/objects/0/overrides/B", "two objects named \"B\" under the object"},
      {"reference to nothing", WithField(R"("target": "A/Nope")"), scene,
       "/objects/0/components/0/target", "an object path (nothing at \"A/Nope\")"},
      {"a scene for a prefab", R"({"objects": [{"prefab": "scenes/limits"}]})", scene,
       "/objects/0/prefab", "a prefab file"},
      {"button argument of the wrong kind",
       WithField(R"("plain": 0}, {"type": "Button", "onClick": [{"target": "A",
          "component": "LimitedKinds", "method": "Seat", "argument": 4294967299}])"),
       scene, "/objects/0/components/1/onClick/0/argument", "an integer from -2147483648"},
      {"button argument for a method without one",
       WithField(R"("plain": 0}, {"type": "Button", "onClick": [{"target": "A",
          "component": "LimitedKinds", "method": "Clear", "argument": "x"}])"),
       scene, "/objects/0/components/1/onClick/0/argument", "no argument (Clear takes none)"},
      {"line break in a key", "{\"objects\": [{\"na\\r\\nme\": 1}]}", scene, "/objects/0/na\r\nme",
       "a node key"},
      {"NUL in a prefab name", "{\"objects\": [{\"prefab\": \"a\\u0000\"}]}", scene,
       "/objects/0/prefab", "a prefab name like"},
      {"repeated layer", R"({"sortingLayers": ["Default", "Default"], "objects": []})", scene,
       "/sortingLayers/1", "a layer name not listed before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t liveBefore = ObjectTable::LiveCount();
    try {
      SceneLoader::LoadSceneFromString(c.json, scene);
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      // Faults in the scene text are reported under the label as given, faults inside a prefab
      // under the full path of the prefab's file.
      std::string file = c.file == scene ? scene : assets.Path(c.file);
      EXPECT_EQ(e.file(), file);
      if (c.path != "*") {
        EXPECT_EQ(e.jsonPath(), c.path);
      }
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
      // One whole line: no control character cuts it or ends it early.
      const std::string what = e.what();
      // In the line break case jsonPath() keeps the key's raw carriage return and line feed, so
      // the message has to write them another way. Characters are taken as unsigned char because a
      // UTF-8 byte such as 0xC3 is negative in a signed char and would count as below 0x20.
      EXPECT_TRUE(std::none_of(what.begin(), what.end(), [](unsigned char ch) {
        return ch < 0x20 || ch == 0x7f;
      })) << what;
      EXPECT_NE(what.find(": expected "), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
    EXPECT_EQ(ObjectTable::LiveCount(), liveBefore) << "nothing half-built is kept";
  }
}

TEST(ContentLimitsTest, ValuesAtTheLimitsLoad) {
  World world;
  TempAssets assets;
  // These 31 nested objects placed under "A" make exactly 32, the deepest hierarchy allowed.
  assets.Write("prefabs/deep.json", Hierarchy(limits::kHierarchyDepth - 2));
  auto scene = SceneLoader::LoadSceneFromString(
      R"({"sortingLayers": ["Default", "Back"], "objects": [{"name": "A",
        "components": [{"type": "LimitedKinds", "plain": -2147483648, "guests": 500,
          "speed": -1000000, "size": [0, 16384], "layer": "Back", "shape": 1,
          "number": "10000", "target": "A/B"}],
        "children": [{"name": "B"}, {"name": "C"}, {"name": "C"}, {"prefab": "deep"}]}]})",
      "scenes/limits.json");
  auto* kinds = scene->FindPath("A")->GetComponent<LimitedKinds>();
  ASSERT_NE(kinds, nullptr);
  // The literal 2147483648 does not fit in an int, so the smallest int is reached by subtraction.
  EXPECT_EQ(kinds->plain, -2147483647 - 1);
  EXPECT_EQ(kinds->guests, 500);
  EXPECT_EQ(kinds->layer, "Back");
  EXPECT_EQ(kinds->shape, LimitedKinds::Shape::Square);
  EXPECT_EQ(kinds->target.get(), scene->FindPath("A/B")) << "duplicate names off the path are fine";
}

// Files are refused before they are read or parsed when they are too long, and the parse
// limits hold for every content file, not only scenes.
TEST(ContentLimitsTest, FileSizeAndParseLimitsHoldForEveryReader) {
  TempAssets assets;
  // The long string also breaks the limit on string length, so the expected text about the file's
  // size shows that the size is checked first.
  assets.Write("animations/big.json", R"({"states": [{"name": "a"}], "x": ")" +
                                          std::string(limits::kFileBytes, 'x') + "\"}");
  // The outer object and the 100 arrays make 101 levels, so this case needs kJsonDepth to stay
  // below that.
  assets.Write("animations/deep.json", R"({"states": )" + Nested(100) + "}");
  struct Case {
    const char* file;
    std::string expected;
  } cases[] = {
      {"animations/big.json", "a file of at most 4194304 bytes"},
      {"animations/deep.json",
       "values nested at most " + std::to_string(limits::kJsonDepth) + " deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      AnimatorController::Load(c.file);
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), assets.Path(c.file));
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
    }
  }
  // Nothing surrounds these arrays, so the count passed is the depth itself: one level over the
  // limit throws, one level under it parses.
  EXPECT_THROW(ParseContent(Nested(limits::kJsonDepth + 1), "x.json"), ContentError);
  EXPECT_NO_THROW(ParseContent(Nested(limits::kJsonDepth - 1), "x.json"));
}

}  // namespace
}  // namespace engine
