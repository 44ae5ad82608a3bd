/*
 * Moves, reshapes and disables colliders between steps of a World and checks when trigger enters
 * are reported. ContactProbe logs its calls to one shared list, while TriggerContacts is also
 * asked directly for its current contacts. A contact needs overlapping shapes on two different
 * objects, at least one of them a trigger; it is reported once to each side and can be reported
 * again only after it has ended. The final test compares the service's sweep with a plain check of
 * each pair.
 */
#include "platform/physics/trigger_contacts.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/data/reflect.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/physics/polygon_collider_2d.hpp"

namespace engine {
namespace {

std::vector<std::string>& Enters() {
  static std::vector<std::string> calls;
  return calls;
}

// Notes "<self><-<other>" for every trigger enter; optionally hides the other object.
class ContactProbe : public Behaviour {
  ENGINE_COMPONENT(ContactProbe)
 public:
  bool hideOther = false;
  void OnTriggerEnter2D(Collider2D* other) override {
    // Logged before the other object is hidden, so the call that does the hiding is itself on
    // record.
    Enters().push_back(gameObject()->name + "<-" + other->gameObject()->name);
    if (hideOther) other->gameObject()->SetActive(false);
  }
};

}  // namespace

ENGINE_REGISTER(ContactProbe) {}

namespace {

class TriggerContactsTest : public ::testing::Test {
 protected:
  void SetUp() override { Enters().clear(); }
  // Makes a unit box with a probe. The position is in world space even under a parent, and
  // creation order sets the hierarchy order in which callbacks are expected.
  GameObject* Body(const std::string& name, Vec2 at, bool trigger, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    o->SetPosition({at, 0});
    o->AddComponent<BoxCollider2D>()->isTrigger = trigger;
    o->AddComponent<ContactProbe>();
    return o;
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(1.0 / 60);
  }
  using Log = std::vector<std::string>;
  World world;
};

TEST_F(TriggerContactsTest, BothSidesAreToldInHierarchyOrderWhenOneIsATrigger) {
  struct Case {
    const char* name;
    bool firstTrigger, secondTrigger;
    Log expected;
  };
  // Which side is the trigger changes neither who is told nor the order; with no trigger on either
  // side there is no contact.
  const Case cases[] = {
      {"first is the trigger", true, false, {"bin<-tray", "tray<-bin"}},
      {"second is the trigger", false, true, {"bin<-tray", "tray<-bin"}},
      {"both triggers", true, true, {"bin<-tray", "tray<-bin"}},
      {"no trigger", false, false, {}},
  };
  for (const Case& c : cases) {
    World fresh;
    Enters().clear();
    // The tray starts at x = 5, well clear of the bin, so the first step finds no contact and the
    // later move to 0.9 is what starts one.
    for (auto [name, trigger, x] :
         {std::tuple{"bin", c.firstTrigger, 0.f}, std::tuple{"tray", c.secondTrigger, 5.f}}) {
      GameObject* o = fresh.CreateObject(name);
      o->SetPosition({x, 0, 0});
      o->AddComponent<BoxCollider2D>()->isTrigger = trigger;
      o->AddComponent<ContactProbe>();
    }
    fresh.Step(1.0 / 60);
    // The later object moves onto the earlier one; order follows the hierarchy, not movement.
    fresh.FindByName("tray")->SetPosition({0.9f, 0, 0});
    fresh.Step(1.0 / 60);
    EXPECT_EQ(Enters(), c.expected) << c.name;
  }
}

TEST_F(TriggerContactsTest, EnterOncePerOverlapAndAgainAfterSeparating) {
  Body("bin", {0, 0}, true);
  GameObject* item = Body("item", {0.5f, 0.5f}, false);  // touching from the first frame
  // Ten frames of unbroken overlap must still give a single pair of calls.
  Frames(10);
  EXPECT_EQ(Enters(), (Log{"bin<-item", "item<-bin"}));
  item->SetPosition({0.3f, 0});  // moving about inside is the same contact
  Frames(3);
  EXPECT_EQ(Enters().size(), 2u);
  // Unit boxes 1.01 apart leave a gap of 0.01. The frames run here let the separation be noticed;
  // the end itself makes no callback, so the contact count is checked instead.
  item->SetPosition({1.01f, 0});
  Frames(2);
  EXPECT_EQ(world.Get<TriggerContacts>().contactCount(), 0u);
  // Exactly one unit apart the edges coincide, which counts as contact and, after the gap, as a
  // new one.
  item->SetPosition({1.0f, 0});  // edges touch
  Frames(5);
  EXPECT_EQ(Enters(), (Log{"bin<-item", "item<-bin", "bin<-item", "item<-bin"}));
}

// Hulls are kept while nothing about them changes: a contact must still start when a parent
// carries a collider in, or when a shape grows or its points move, with the object standing still.
TEST_F(TriggerContactsTest, KeptHullsFollowParentsAndShapes) {
  Body("bin", {0, 0}, true);
  // The hand has no collider. Moving it leaves the carried object's local position unchanged, so a
  // kept hull has to be checked against the world transform.
  GameObject* hand = world.CreateObject("hand");
  hand->SetPosition({5, 0, 0});
  Body("carried", {5, 0}, false, hand);  // at the hand
  GameObject* box = Body("box", {0, 3}, false);
  GameObject* poly = world.CreateObject("poly");
  poly->SetPosition({-3, 0, 0});
  auto* outline = poly->AddComponent<PolygonCollider2D>();
  poly->AddComponent<ContactProbe>();
  Frames(2);
  EXPECT_EQ(Enters(), Log{});
  // Carries the child from x = 5 to 0.5, where it spans 0 to 1 and overlaps the bin.
  hand->SetPosition({0.5f, 0, 0});
  Frames();
  EXPECT_EQ(Enters(), (Log{"bin<-carried", "carried<-bin"}));
  Enters().clear();
  // The box is centred at y = 3, so a height of 5 brings its lower edge to 3 - 2.5 = 0.5, the
  // bin's top edge. It touches the carried box as well, but neither of those is a trigger.
  box->GetComponent<BoxCollider2D>()->size = {1, 5};
  Frames();
  EXPECT_EQ(Enters(), (Log{"bin<-box", "box<-bin"}));
  Enters().clear();
  // With the object at x = -3 these points span -0.6 to 0.5 in the world, over the bin; until now
  // the outline ended well to its left.
  outline->points = {{2.4f, -0.5f}, {3.5f, -0.5f}, {3.5f, 0.5f}};
  Frames();
  EXPECT_EQ(Enters(), (Log{"bin<-poly", "poly<-bin"}));
}

TEST_F(TriggerContactsTest, OnlyPairsOnTheSameObjectAreSkipped) {
  // Parent and child are separate objects, so being related does not exempt them from contact.
  GameObject* parent = Body("parent", {0, 0}, true);
  Body("child", {0.2f, 0}, false, parent);
  // Coincides with the parent's first box and is a trigger too, so the two would pair up if
  // colliders on one object were not skipped. Contacts are kept per collider, so the child meets
  // both boxes: two pairs with two calls each.
  auto* second = parent->AddComponent<BoxCollider2D>();
  second->isTrigger = true;
  Frames(2);
  // The parent's two colliders each meet the child once; never each other.
  EXPECT_EQ(Enters(), (Log{"parent<-child", "child<-parent", "parent<-child", "child<-parent"}));
}

TEST_F(TriggerContactsTest, ContactEndsWhenAColliderIsDisabledHiddenOrDestroyed) {
  for (const char* how : {"disabled", "hidden", "collider destroyed"}) {
    World fresh;
    Enters().clear();
    GameObject* bin = fresh.CreateObject("bin");
    bin->AddComponent<BoxCollider2D>()->isTrigger = true;
    bin->AddComponent<ContactProbe>();
    GameObject* item = fresh.CreateObject("item");
    // Neither object is given a position, so both boxes sit at the origin and touch from the first
    // step.
    item->AddComponent<BoxCollider2D>();
    item->AddComponent<ContactProbe>();
    fresh.Step(1.0 / 60);
    ASSERT_EQ(Enters().size(), 2u) << how;
    std::string mode = how;
    if (mode == "disabled") {
      // The step while the collider is off ends the contact. Switching it on again lets the last
      // step of the loop report a new one.
      item->GetComponent<BoxCollider2D>()->SetEnabled(false);
      fresh.Step(1.0 / 60);
      item->GetComponent<BoxCollider2D>()->SetEnabled(true);
    } else if (mode == "hidden") {
      item->SetActive(false);
      fresh.Step(1.0 / 60);
      item->SetActive(true);
    } else {
      fresh.Destroy(item->GetComponent<BoxCollider2D>());
      fresh.Step(1.0 / 60);
      EXPECT_EQ(fresh.Get<TriggerContacts>().contactCount(), 0u) << how;
      // A new collider on the same object must start a contact of its own, not inherit that of the
      // destroyed one.
      item->AddComponent<BoxCollider2D>();
    }
    // Neither the end of a contact nor switching the collider back on makes a call; enters are
    // reported during a step.
    EXPECT_EQ(Enters().size(), 2u) << how;
    fresh.Step(1.0 / 60);
    EXPECT_EQ(Enters(), (Log{"bin<-item", "item<-bin", "bin<-item", "item<-bin"})) << how;
  }
}

TEST_F(TriggerContactsTest, DisablingInTheSameFrameStillEndsTheContact) {
  GameObject* bin = Body("bin", {0, 0}, true);
  Body("item", {0, 0}, false);
  Frames();
  auto* box = bin->GetComponent<BoxCollider2D>();
  // No step ever sees the box disabled, so comparing its state once per frame would miss this.
  // Disabling has to end the contact by itself, which makes two more calls on top of the first
  // two.
  box->SetEnabled(false);
  box->SetEnabled(true);
  Frames();
  EXPECT_EQ(Enters().size(), 4u);
}

TEST_F(TriggerContactsTest, HandlerThatHidesTheOtherObjectStopsItsCall) {
  GameObject* bin = Body("bin", {0, 0}, true);
  // The bin comes first in the hierarchy and is told first. Its handler hides the item, so the
  // item's half of the same contact must be dropped although the overlap was already found.
  bin->GetComponent<ContactProbe>()->hideOther = true;
  Body("item", {0, 0}, false);
  Frames(2);
  EXPECT_EQ(Enters(), Log{"bin<-item"});
}

TEST_F(TriggerContactsTest, PolygonsMeetByShapeNotByBox) {
  GameObject* wedge = world.CreateObject("wedge");
  auto* poly = wedge->AddComponent<PolygonCollider2D>();
  poly->points = {{0, 0}, {2, 0}, {0, 2}};
  poly->isTrigger = true;
  wedge->AddComponent<ContactProbe>();
  // The item's nearest corner is (1.3, 1.3). That is within the wedge's 2 by 2 bounds, but 1.3 +
  // 1.3 = 2.6 lies beyond the slope at 2.
  GameObject* item = Body("item", {1.8f, 1.8f}, false);  // in the wedge's box, off its slope
  Frames(2);
  EXPECT_TRUE(Enters().empty());
  item->SetPosition({1.4f, 1.4f});  // corner (0.9, 0.9) is over the slope x + y = 2
  Frames();
  EXPECT_EQ(Enters(), (Log{"wedge<-item", "item<-wedge"}));
}

// The sweep must find exactly the pairs that a test of every pair finds.
TEST_F(TriggerContactsTest, SweepFindsTheSameContactsAsTestingEveryPair) {
  // A fixed seed repeats the same layout from run to run, so a mismatch can be reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-4.8f, 4.8f), y(-3.2f, 3.2f), turn(0, 90),
      side(0.1f, 0.8f);
  std::vector<Collider2D*> colliders;
  for (int i = 0; i < 200; ++i) {
    // Built in two steps: GCC 12 at -O3 mistakes "literal" + to_string for an overlapping copy.
    std::string name = "o";
    name += std::to_string(i);
    GameObject* o = world.CreateObject(name);
    // Braced initialisers are evaluated left to right, so x is drawn before y; as plain function
    // arguments the order would be open.
    o->SetPosition({x(rng), y(rng), 0});
    o->SetLocalEulerAngles({0, 0, turn(rng)});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = {side(rng), side(rng)};
    // Every third box is a trigger, 67 of the 200, so the layout holds pairs with two triggers,
    // with one and with none.
    box->isTrigger = i % 3 == 0;
    colliders.push_back(box);
  }
  Frames();
  size_t expected = 0;
  // Starting j after i visits each unordered pair once, 19900 in all.
  for (size_t i = 0; i < colliders.size(); ++i)
    for (size_t j = i + 1; j < colliders.size(); ++j) {
      // Overlaps looks at shape only, so the trigger rule has to be applied here before the two
      // results can be compared.
      bool paired = colliders[i]->isTrigger || colliders[j]->isTrigger;
      bool touching = paired && colliders[i]->Overlaps(*colliders[j]);
      expected += touching;
      EXPECT_EQ(world.Get<TriggerContacts>().InContact(*colliders[i], *colliders[j]), touching)
          << i << " " << j;
    }
  // Guards against an empty success: with no overlaps in the layout the comparison would pass
  // without testing anything.
  EXPECT_GT(expected, 10u);
  // The loop checks pairs one at a time; the total also catches a contact that is stored twice.
  EXPECT_EQ(world.Get<TriggerContacts>().contactCount(), expected);
}

}  // namespace
}  // namespace engine
