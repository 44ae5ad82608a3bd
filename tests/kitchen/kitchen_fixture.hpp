#pragma once
// Small kitchen scenes for the station tests. Every scene has a camera whose screen pixels are
// exactly 1/128 of a unit (so world points survive the trip through the screen), the sound
// manager the stations play through, and the drawing layers of the counter. Trays stand on
// named points under "TrayPoints"; a test gives a tray its order with TakeOrder.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "kitchen/items/kitchen_items.hpp"
#include "kitchen/items/tray_manager.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/headless/headless_devices.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/time/time.hpp"
#include "support/test_world.hpp"

namespace coalside::kitchen_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A tray point at `at` holding the tray "T": a 1.6 x 1.0 collider over its sprite, no value
// yet, and the order object "Order" whose children are `orderChildren` (comma-separated nodes).
inline std::string TrayPoint(const std::string& name, Vec2 at, const std::string& orderChildren) {
  return R"({ "name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " +
         std::to_string(at.y) + R"(], "children": [
    { "name": "T", "components": [
        { "type": "TrayManager" },
        { "type": "PolygonCollider2D", "points": [[-0.8, -0.5], [0.8, -0.5], [0.8, 0.5], [-0.8, 0.5]] },
        { "type": "ProductDetails", "ProductID": 100, "ProductPrice": 0 },
        { "type": "SpriteRenderer", "sprite": "tray_open", "sortingLayerName": "Table&Item_Layer" } ],
      "children": [ { "name": "Order", "children": [ )" +
         orderChildren + R"( ] } ] } ] })";
}

// A slot of an order: a hidden (or shown) object of that name.
inline std::string Slot(const std::string& name, bool shown = false) {
  return R"({ "name": ")" + name + R"(", "active": )" + (shown ? "true" : "false") + " }";
}

// A portion of fries frying in place `path` (its parent): 0.75 x 0.55 units, a 0.7 x 0.5
// collider, worth 5; `T` seconds to cook; served onto the trays of `areas` (a JSON array).
inline std::string FriesItem(const std::string& path, float T, const std::string& areas,
                             bool shown = true) {
  return R"({ "name": "FriesObject", "active": )" + std::string(shown ? "true" : "false") +
         R"(, "components": [
      { "type": "SpriteRenderer", "sprite": "fries_raw", "sortingLayerName": "Table&Item_Layer", "sortingOrder": 10 },
      { "type": "BoxCollider2D", "size": [0.7, 0.5] },
      { "type": "ProductDetails", "ProductID": 6, "ProductPrice": 5 },
      { "type": "AudioSource", "clip": "frying", "loop": true, "playOnAwake": false },
      { "type": "BakeAndAttacherScript", "uncookedShape": "fries_raw", "bakedShape": "fries_cooked",
        "overcookedShape": "fries_burnt", "timeOfBaking": )" +
         std::to_string(T) + R"(, "arrayOfObjectsArea": )" + areas + R"(,
        "myAudioSource": ")" +
         path + R"(/FriesObject" } ],
    "children": [ { "name": "BeforeServe" } ] })";
}

// A salt bottle (0.55 x 1.1, worth 2) at `at`, turned by `rotation` degrees, that seasons the
// slot "SaltObject" as "Salty" and pours with its own source.
inline std::string SaltBottle(Vec2 at, const std::string& areas, float z = 0, float rotation = 10) {
  return R"({ "name": "Salt", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
         ", " + std::to_string(z) + R"(], "rotation": )" + std::to_string(rotation) +
         R"(, "components": [
      { "type": "SpriteRenderer", "sprite": "bottle_salt", "sortingLayerName": "Counter", "sortingOrder": 5 },
      { "type": "PolygonCollider2D", "points": [[-0.275, -0.55], [0.275, -0.55], [0.275, 0.55], [-0.275, 0.55]] },
      { "type": "ProductDetails", "ProductID": 7, "ProductPrice": 2 },
      { "type": "AudioSource", "playOnAwake": false },
      { "type": "SauseBottleScript", "nameOfItemToActive": "SaltObject", "productNameChangeTo": "Salty",
        "arrayOfObjectsArea": )" +
         areas + R"(, "itemAudioSource": "Salt", "itemSound": "pouring" } ] })";
}

// A bread basket (1.0 x 0.65, worth 3) at `at` handing out rolls for the slot "BreadObject",
// named "Bread" on trays.
inline std::string BreadBasket(Vec2 at, const std::string& areas, float z = 0) {
  return R"({ "name": "Basket", "position": [)" + std::to_string(at.x) + ", " +
         std::to_string(at.y) + ", " + std::to_string(z) + R"(], "components": [
      { "type": "SpriteRenderer", "sprite": "bread_basket", "sortingLayerName": "Counter", "sortingOrder": 5 },
      { "type": "ProductDetails", "ProductID": 8, "ProductPrice": 3 },
      { "type": "ItemGeneratorAndAttacher", "objectLook": "bread_roll", "nameToAttachWith": "BreadObject",
        "productNameChangeTo": "Bread", "arrayOfObjectsArea": )" +
         areas + R"( } ] })";
}

// The line on every order that no test delivers, so that no order is ever complete.
inline constexpr const char* kNeverDelivered = "Never";

class KitchenTest : public ::testing::Test {
 public:
  // A scene of the kitchen objects `objects` (comma-separated nodes) with the camera and the
  // sound manager, built at once; the first frame has not run yet.
  void Load(const std::string& objects) {
    tw.LoadJson(
        R"({ "sortingLayers": ["Default", "Counter", "Table&Item_Layer", "DraggableItem_Layer"],
      "objects": [
        { "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
          "components": [ { "type": "Camera", "orthographicSize": 2.5, "aspect": 1.5 } ] },
        { "name": "SoundManager",
          "components": [ { "type": "SoundManager", "effectSource": "SoundManager/Effects",
                            "loopSource": "SoundManager/Loop", "buttonClick": "button_click",
                            "microwaveOvenSound": "cooking_chime", "juicerSound": "juicer" } ],
          "children": [ { "name": "Effects", "components": [ { "type": "AudioSource" } ] },
                        { "name": "Loop", "components": [ { "type": "AudioSource", "loop": true } ] } ] },
        )" +
        objects + "] }");
  }

  // The tray on `point` takes an order: its "Order" object is the order type shown on it, and
  // the order's pop-up entry "Popups/<point>" gets one line per name (each with a hidden
  // "Tick"), plus a line no test delivers.
  TrayManager& TakeOrder(const std::string& point, const std::vector<std::string>& lines) {
    TrayManager& tray = TrayOn(point);
    GameObject* popups = tw.Find("Popups");
    if (!popups) popups = tw.world.CreateObject("Popups");
    GameObject* entry = tw.world.CreateObject(point, popups);
    std::vector<std::string> all = lines;
    all.push_back(kNeverDelivered);
    for (const std::string& name : all) {
      GameObject* line = tw.world.CreateObject(name, entry);
      tw.world.CreateObject("Tick", line)->SetActive(false);
    }
    tray.activeObject = &tw.Get("TrayPoints/" + point + "/T/Order");
    tray.currentCharacterPopUp = entry;
    tray.arrayOfPopUpOrderList = all;
    return tray;
  }

  // The tray standing on `point`, whatever products have renamed it.
  GameObject& TrayObject(const std::string& point) {
    GameObject& p = tw.Get("TrayPoints/" + point);
    if (p.childCount() == 0) throw std::runtime_error(point + " holds no tray");
    return *p.GetChild(0);
  }
  TrayManager& TrayOn(const std::string& point) {
    return *TrayObject(point).GetComponent<TrayManager>();
  }

  // Whether the line `line` of the order on `point` shows its tick.
  bool Ticked(const std::string& point, const std::string& line) {
    GameObject* tick = tw.Find("Popups/" + point + "/" + line + "/Tick");
    return tick && tick->activeSelf();
  }

  int Heard(const std::string& clip) const {
    auto sounds = tw.Sounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip));
  }
  // The sounds played once over whatever plays (not the loops of sources), in order.
  static std::vector<std::string> OneShots() {
    std::vector<std::string> out;
    if (auto* device = dynamic_cast<engine::HeadlessAudioDevice*>(&engine::Devices::Audio()))
      for (auto& p : device->played)
        if (p.oneShot) out.push_back(p.clip);
    return out;
  }

  static Vec2 At(const GameObject& o) { return o.position().xy(); }

  // The pointer, in world units; each move or release takes a frame.
  void PressAt(Vec2 at) {
    tw.Press(at);
    tw.Step();
  }
  void MoveAlong(Vec2 from, Vec2 to, int frames = 4) {
    for (int k = 1; k <= frames; ++k) {
      tw.MoveTo(from + (to - from) * (static_cast<float>(k) / frames));
      tw.Step();
    }
  }
  void ReleaseAt(Vec2 at) {
    tw.Release(at);
    tw.Step();
  }
  // Press, move over a few frames, release where the move ended.
  void Carry(Vec2 from, Vec2 to) {
    PressAt(from);
    MoveAlong(from, to);
    ReleaseAt(to);
  }

  // The three looks of a cooking item.
  struct Looks {
    engine::Sprite raw, cooked, burnt;
  };
  // Steps frames of `frameTime` seconds from now, the moment `item` starts cooking, until 3T
  // seconds of game time have passed, and checks every frame: raw until T seconds have
  // passed; cooked, with the one chime of the whole timeline, from the first frame at which
  // they have; burnt, silently, from the first frame at which 2T have (with a collider of its
  // own when `burntGetsCollider`).
  void ExpectCookingTimeline(GameObject& item, const Looks& looks, float T, bool burntGetsCollider,
                             double frameTime = testing_support::TestWorld::kStep) {
    const double start = engine::Time::time();
    const size_t soundsBefore = OneShots().size();
    const auto* sprite = item.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    const char* tagOf[] = {tags::kUntagged, tags::kCooked, tags::kOverCooked};
    const engine::Sprite* lookOf[] = {&looks.raw, &looks.cooked, &looks.burnt};
    for (int frame = 1;; ++frame) {
      tw.world.Step(frameTime);
      const double on = engine::Time::time() - start;
      const int phase = on < T - 1e-6 ? 0 : on < 2 * T - 1e-6 ? 1 : 2;
      std::vector<std::string> heard = OneShots();
      heard.erase(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(soundsBefore));
      const std::vector<std::string> expectedSounds =
          phase == 0 ? std::vector<std::string>{} : std::vector<std::string>{"cooking_chime"};
      const bool hasCollider = item.GetComponent<engine::BoxCollider2D>() != nullptr;
      if (item.tag != tagOf[phase] || !(sprite->sprite == *lookOf[phase]) ||
          heard != expectedSounds || (burntGetsCollider && hasCollider != (phase == 2))) {
        ADD_FAILURE() << "frame " << frame << ", " << on << " s of cooking: tag " << item.tag
                      << ", sprite " << sprite->sprite.name << ", " << heard.size()
                      << " sounds, collider " << hasCollider << "; expected tag " << tagOf[phase]
                      << ", sprite " << lookOf[phase]->name;
        return;
      }
      if (on >= 3 * T) return;
    }
  }

  testing_support::TestWorld tw;
};

}  // namespace coalside::kitchen_test
