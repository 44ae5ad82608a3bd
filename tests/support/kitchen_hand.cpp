/*
 * Plays the kitchen through the pointer: it finds customers, trays and stations in the test world,
 * then taps and drags as a player would. ServeCustomers drives the rest: it starts every waiting
 * order, picks the one that is ready soonest, finishes it and delivers the tray. Methods that wait
 * do so through Wait, which also rescues cooked food between frames, so an item may reach its tray
 * during a wait for something else. Failures return false and leave their reason in error_. Orders
 * 0 to 2 are grilled, 3 to 5 are juices and the rest are fries.
 */
#include "support/kitchen_hand.hpp"

#include <algorithm>
#include <utility>

#include "customers/character_controller.hpp"
#include "customers/tray_manager.hpp"
#include "kitchen/dispensers/click_to_item_generation_script.hpp"
#include "kitchen/fryer/bake_and_attacher_script.hpp"
#include "kitchen/grill/bbq_baker_and_attacher.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "kitchen/juice/glass_item_handler.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/physics/collider_2d.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace testing_support {

using coalside::CharacterController;
using coalside::TrayManager;
using engine::GameObject;
using engine::Vec2;

namespace {
Vec2 Flat(engine::Vec3 v) { return {v.x, v.y}; }
}  // namespace

// Picks the visible middle of the object first, then that of its collider, and its transform
// position only if it has neither.
Vec2 KitchenHand::AimAt(const GameObject& object) {
  if (auto* s = object.GetComponent<engine::SpriteRenderer>()) return Flat(s->bounds().center);
  if (auto* c = object.GetComponent<engine::Collider2D>()) return Flat(c->bounds().center);
  return Flat(object.position());
}

// Press and release each get a frame of their own, so the game sees two separate events.
void KitchenHand::Tap(Vec2 at) {
  tw_.Press(at);
  tw_.Step();
  tw_.Release(at);
  tw_.Step();
}

void KitchenHand::Drag(Vec2 from, Vec2 to, int frames) {
  tw_.Press(from);
  tw_.Step();
  for (int k = 1; k <= frames; ++k) {
    // The last step has k equal to frames and lands exactly on the target. With 10 frames the
    // whole drag takes 12 steps, counting press and release.
    tw_.MoveTo(from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames)));
    tw_.Step();
  }
  tw_.Release(to);
  tw_.Step();
}

// Returns false so that a caller can write return Fail(...). A later failure replaces the text of
// an earlier one.
bool KitchenHand::Fail(const std::string& why) {
  error_ = why;
  return false;
}

namespace {
// Collects the portions now lying at the maker's places, cooked or not; a place without a child,
// or whose first child is no portion, is passed over.
std::vector<coalside::BakeAndAttacherScript*> Portions(coalside::ClickToItemGenerationScript& maker) {
  std::vector<coalside::BakeAndAttacherScript*> out;
  for (auto& place : maker.arrayOfItemPositions)
    if (place && place->childCount())
      if (auto* f = place->GetChild(0)->GetComponent<coalside::BakeAndAttacherScript>())
        out.push_back(f);
  return out;
}

// Lines a station fills by itself; the rest come from a dispenser or a bottle.
bool StationLine(const std::string& line) {
  using namespace coalside::item_names;
  return line == kBurnerObject || line == kJuicerObject || line == kStrawObject ||
         line == "FriesObject";
}
}  // namespace

// Steps the world until the condition holds or the time is used up. Frames spent on rescues don't
// count towards the limit.
bool KitchenHand::Wait(const std::function<bool()>& condition, double seconds) {
  bool met = false;
  for (int i = 0; i < static_cast<int>(seconds / TestWorld::kStep) && !met; ++i) {
    if ((met = condition())) break;
    RescueCooked();
    // Asked again because a rescue runs frames of its own and may have fulfilled the condition.
    if ((met = condition())) break;
    tw_.Step();
  }
  // One more check for what the last step brought about.
  if (!met && !(met = condition())) return false;
  // The reaction time is added even if the condition held at once, so the world may have moved on
  // when Wait returns.
  if (reaction_ > 0) tw_.StepSeconds(reaction_);
  return true;
}

void KitchenHand::RescueCooked() {
  // MakeFries below calls Wait, which calls this method again; the flag stops that recursion.
  if (rescuing_) return;
  rescuing_ = true;
  for (int seat = 0; seat < 4; ++seat)
    if (GameObject* item = GrillItem(seat)) {
      auto* grill = item->GetComponent<coalside::BBQBakerAndAttacher>();
      // Only items that are cooked and still on the burner are moved. A failed move is not
      // reported here, and the next pass can try again.
      if (grill->isPlacedToBurner && grill->baked && !grill->isPlacedToPanel) {
        if (reaction_ > 0) tw_.StepSeconds(reaction_);
        GrillItemBackToTray(seat);
      }
    }
  // A cooked portion goes to a tray that wants fries before it burns.
  bool burning = false;
  // Notes whether any cooked portion has less than 1.5 seconds left.
  if (GameObject* o = FriesMaker())
    for (auto* f : Portions(*o->GetComponent<coalside::ClickToItemGenerationScript>()))
      burning |= f->baked && f->remainingTime < 1.5;
  // The fries machine kept making while trays want fries.
  StartFries();
  // The first waiting seat that still lacks fries gets a portion; one per pass is enough, since
  // Wait comes back here before its next step.
  if (burning)
    for (int seat : WaitingSeats()) {
      auto lines = Pending(seat);
      if (std::find(lines.begin(), lines.end(), "FriesObject") == lines.end()) continue;
      if (reaction_ > 0) tw_.StepSeconds(reaction_);
      MakeFries(seat);
      break;
    }
  rescuing_ = false;
}

// Looks for the controller among the seat's children, as a seat may hold other objects too. Null
// when the seat is empty or missing.
GameObject* KitchenHand::Customer(int seat) {
  GameObject* s = tw_.Find("Seats/Seat" + std::to_string(seat));
  if (!s) return nullptr;
  for (auto& child : s->children())
    if (child->GetComponent<CharacterController>()) return child.get();
  return nullptr;
}

GameObject* KitchenHand::Tray(int seat) {
  GameObject* point = tw_.Find("TrayPoints/TrayPoint" + std::to_string(seat));
  return point && point->childCount() ? point->GetChild(0) : nullptr;
}

// The order's number is the position of the active object in the tray's list of order types. It is
// -1 without a tray, without an active order or when the object is not in the list.
int KitchenHand::OrderOf(int seat) {
  GameObject* tray = Tray(seat);
  auto* m = tray ? tray->GetComponent<TrayManager>() : nullptr;
  if (!m || !m->activeObject) return -1;
  for (size_t i = 0; i < m->arrayOfOrderType.size(); ++i)
    if (m->arrayOfOrderType[i] == m->activeObject) return static_cast<int>(i);
  return -1;
}

std::vector<int> KitchenHand::WaitingSeats() {
  std::vector<int> seats;
  for (int i = 0; i < 4; ++i)
    if (GameObject* c = Customer(i)) {
      auto* cc = c->GetComponent<CharacterController>();
      // Customers still walking in or already leaving are left out. Seats come in rising order,
      // which settles ties in ServeCustomers.
      if (cc->customerReachedToTheLocation && !cc->customerGoingHome)
        seats.push_back(i);
    }
  return seats;
}

// Finds a station by the name of its component class and the written form of one registered field,
// so this code needs no header for that class. The first active match wins.
GameObject* KitchenHand::Station(const std::string& className, const std::string& field,
                                 const std::string& value) {
  for (GameObject* o : tw_.world.ActiveObjects())
    if (engine::Component* c = o->GetComponentByName(className))
      if (const engine::FieldInfo* f = c->type().FindField(field))
        if (f->write(*c) == value) return o;
  return nullptr;
}

GameObject* KitchenHand::Dispenser(const std::string& item) {
  return Station("ItemGeneratorAndAttacher", "nameToAttachWith", item);
}

GameObject* KitchenHand::Bottle(const std::string& item) {
  return Station("SauseBottleScript", "nameOfItemToActive", item);
}

// True means that the drag was made, not that the tray took the item; an item that was not taken
// stays in Pending and shows up in WaitTrayDone.
bool KitchenHand::AddIngredient(int seat, const std::string& item) {
  GameObject* from = Dispenser(item);
  if (!from) from = Bottle(item);
  if (!from) return Fail("nothing on the counter gives " + item);
  GameObject* tray = Tray(seat);
  if (!tray) return Fail("no tray at seat " + std::to_string(seat));
  Drag(*from, AimAt(*tray));
  return true;
}

// Matches by the item's link to its tray, not by its parent, because an item on the burner is no
// longer below the tray.
GameObject* KitchenHand::GrillItem(int seat) {
  GameObject* tray = Tray(seat);
  if (!tray) return nullptr;
  for (auto* item : tw_.world.FindObjectsOfType<coalside::BBQBakerAndAttacher>())
    if (item->myTray && item->myTray->gameObject() == tray) return item->gameObject();
  return nullptr;
}

// Burner places are known only through the grill items, so the result is also null when no such
// item exists.
GameObject* KitchenHand::FreeBurnerPlace() {
  for (auto* item : tw_.world.FindObjectsOfType<coalside::BBQBakerAndAttacher>())
    for (auto& place : item->arrayOfCookingArea)
      if (place && place->childCount() == 0 && place->parent() &&
          place->parent()->activeInHierarchy())
        return place.get();
  return nullptr;
}

bool KitchenHand::PutOnBurner(int seat) {
  GameObject* item = GrillItem(seat);
  if (!item) return Fail("no grill item for seat " + std::to_string(seat));
  GameObject* place = FreeBurnerPlace();
  if (!place) return Fail("no free burner place");
  Drag(*item, Flat(place->position()));
  // A drop that missed leaves the item under another parent.
  if (item->parent() != place) return Fail(item->name + " did not land on " + place->Path());
  return true;
}

bool KitchenHand::WaitCooked(const GameObject& item, double seconds) {
  // The item can be destroyed during the wait; the reference then turns false and is tested before
  // anything else is read.
  engine::Ref<GameObject> ref(const_cast<GameObject*>(&item));
  auto* grill = item.GetComponent<coalside::BBQBakerAndAttacher>();
  // Being on the tray counts too, since RescueCooked may move the item there within this same
  // wait.
  if (!Wait([&] { return ref && (ref->tag == coalside::tags::kCooked || (grill && grill->isPlacedToPanel)); },
            seconds))
    return Fail("not cooked in time");
  return true;
}

bool KitchenHand::GrillItemBackToTray(int seat) {
  GameObject* item = GrillItem(seat);
  GameObject* tray = Tray(seat);
  if (!item || !tray) return Fail("no grill item or tray at seat " + std::to_string(seat));
  Drag(*item, AimAt(*tray));
  auto* grill = item->GetComponent<coalside::BBQBakerAndAttacher>();
  if (!grill->isPlacedToPanel) return Fail(item->name + " was not taken by its tray");
  return true;
}

GameObject* KitchenHand::FriesMaker() {
  auto makers = tw_.world.FindObjectsOfType<coalside::ClickToItemGenerationScript>();
  return makers.empty() ? nullptr : makers.front()->gameObject();
}


// Taps the maker at most once, and only if it is idle and there are fewer usable portions than
// seats that want fries. With two such seats and one portion frying, 1 < 2 gives a tap; with two
// portions it does nothing.
void KitchenHand::StartFries() {
  GameObject* o = FriesMaker();
  if (!o) return;
  auto* maker = o->GetComponent<coalside::ClickToItemGenerationScript>();
  int wanted = 0, frying = 0;
  for (int seat : WaitingSeats()) {
    auto lines = Pending(seat);
    wanted += std::find(lines.begin(), lines.end(), "FriesObject") != lines.end();
  }
  // Cooked portions count as well; burnt ones don't, so they get replaced.
  for (auto* f : Portions(*maker)) frying += !f->overBaked;
  if (!maker->isStart && frying < wanted) Tap(AimAt(*o));
}

bool KitchenHand::MakeFries(int seat) {
  engine::Ref<GameObject> tray(Tray(seat));
  GameObject* o = FriesMaker();
  if (!tray || !o) return Fail("no tray or no fries maker");
  engine::Ref<coalside::ClickToItemGenerationScript> maker(
      o->GetComponent<coalside::ClickToItemGenerationScript>());
  auto cooked = [&]() -> coalside::BakeAndAttacherScript* {
    if (!maker) return nullptr;
    for (auto* f : Portions(*maker))
      if (f->baked) return f;
    return nullptr;
  };
  if (!cooked()) {
    StartFries();
    // A tray that disappears ends the wait early and counts as a failure.
    if (!Wait([&] { return cooked() != nullptr || !tray; }, 15) || !tray)
      return Fail("no cooked fries in time");
  }
  engine::Ref<GameObject> portion(cooked()->gameObject());
  Drag(*portion, AimAt(*tray));
  tw_.Step();
  // The tray consumes the portion, so a reference that is still alive after the extra frame means
  // it was refused.
  if (portion) return Fail("the fries were not taken by the tray");
  return true;
}

GameObject* KitchenHand::Glass(int seat) {
  GameObject* tray = Tray(seat);
  if (!tray) return nullptr;
  for (auto* glass : tw_.world.FindObjectsOfType<coalside::GlassItemHandler>())
    if (glass->myTray && glass->myTray->gameObject() == tray) return glass->gameObject();
  return nullptr;
}

GameObject* KitchenHand::FreeJuicer() {
  // A free juicer has exactly two children; a glass put into it becomes one more.
  for (auto* glass : tw_.world.FindObjectsOfType<coalside::GlassItemHandler>())
    for (auto& area : glass->arrayOfArea)
      if (area && area->gameObject()->activeInHierarchy() && area->gameObject()->childCount() == 2)
        return area->gameObject();
  return nullptr;
}

bool KitchenHand::GlassIntoJuicer(int seat) {
  GameObject* glass = Glass(seat);
  if (!glass) return Fail("no glass at seat " + std::to_string(seat));
  auto* handler = glass->GetComponent<coalside::GlassItemHandler>();
  // Makes repeated calls harmless: ServeCustomers starts the same order again in each round until
  // it is served.
  if (handler->stop || handler->isGlassJuiceDone) return true;  // juicing or juiced already
  tw_.Step();
  if (!handler->isGlassFiled) return Fail("the glass is not filled");
  GameObject* juicer = FreeJuicer();
  if (!juicer) return Fail("no free juicer");
  Drag(*glass, AimAt(*juicer));
  if (glass->parent() != juicer) return Fail("the glass did not go into " + juicer->Path());
  return true;
}

// Takes the glass from whatever stage it has reached: it waits for a juicer if needed, then for
// the juice, and drags the glass back. A glass already back on its tray is a success at once.
bool KitchenHand::JuiceGlass(int seat) {
  engine::Ref<GameObject> tray(Tray(seat));
  GameObject* g = Glass(seat);
  if (!g || !tray) return Fail("no glass or tray at seat " + std::to_string(seat));
  engine::Ref<coalside::GlassItemHandler> glass(g->GetComponent<coalside::GlassItemHandler>());
  if (glass->isBackToTray) return true;
  if (!glass->stop && !glass->isGlassJuiceDone) {
    if (!Wait([&] { return !glass || FreeJuicer() != nullptr; }, 10) || !glass)
      return Fail("no juicer came free");
    if (!GlassIntoJuicer(seat)) return false;
  }
  if (!Wait([&] { return !glass || glass->isGlassJuiceDone; }, 8) || !glass)
    return Fail("the juice was not made in time");
  Drag(*glass->gameObject(), AimAt(*tray));
  if (!glass->isBackToTray) return Fail("the glass did not go back onto its tray");
  return true;
}

// Returns a copy, so callers can loop over it while the ingredients they add change the tray's own
// list. Empty means a complete tray or none.
std::vector<std::string> KitchenHand::Pending(int seat) {
  GameObject* tray = Tray(seat);
  auto* m = tray ? tray->GetComponent<TrayManager>() : nullptr;
  return m ? m->arrayOfPopUpOrderList : std::vector<std::string>{};
}

bool KitchenHand::StartOrder(int seat) {
  const int order = OrderOf(seat);
  if (order < 0) return Fail("no order at seat " + std::to_string(seat));
  tw_.Step();  // the order's station objects wake up in the frame after it is shown
  if (Pending(seat).empty()) return true;
  // Adds what has to be fetched by hand before the station is started.
  for (const std::string& line : Pending(seat))
    if (!StationLine(line) && !AddIngredient(seat, line)) return false;
  if (order <= 2) {
    GameObject* item = GrillItem(seat);
    auto* grill = item ? item->GetComponent<coalside::BBQBakerAndAttacher>() : nullptr;
    if (!grill) return Fail("no grill item at seat " + std::to_string(seat));
    // An item already on the burner is left there, so a repeated start is not a second drag.
    return grill->isPlacedToBurner || PutOnBurner(seat);
  }
  if (order <= 5) return GlassIntoJuicer(seat);
  StartFries();
  return true;
}

// Estimates the seconds until the order needs the player, for comparison only. A complete tray at
// -1 beats cooked food at 0, which beats a grill item with 1.2 left, which beats a glass in the
// juicer at its fixed 2.5. Orders not yet started get a huge value and come last.
double KitchenHand::ReadyIn(int seat) {
  constexpr double kIdle = 1e9;
  const int order = OrderOf(seat);
  if (order < 0) return kIdle;
  if (Pending(seat).empty()) return -1;  // a finished tray goes first
  if (order <= 2) {
    GameObject* item = GrillItem(seat);
    auto* grill = item ? item->GetComponent<coalside::BBQBakerAndAttacher>() : nullptr;
    if (!grill || !grill->isPlacedToBurner) return kIdle;
    return grill->baked || grill->overBaked ? 0 : grill->remainingTime;
  }
  if (order <= 5) {
    GameObject* g = Glass(seat);
    auto* glass = g ? g->GetComponent<coalside::GlassItemHandler>() : nullptr;
    if (!glass || (!glass->stop && !glass->isGlassJuiceDone)) return kIdle;
    return glass->isGlassJuiceDone ? 0 : 2.5;
  }
  GameObject* o = FriesMaker();
  if (!o) return kIdle;
  double best = kIdle;
  for (auto* f : Portions(*o->GetComponent<coalside::ClickToItemGenerationScript>()))
    if (!f->overBaked) best = std::min(best, f->baked ? 0.0 : f->remainingTime);
  return best;
}

// Carries an order on from any stage, so it works whether StartOrder got everything going or
// failed at a busy station.
bool KitchenHand::FinishOrder(int seat) {
  const int order = OrderOf(seat);
  if (order < 0) return Fail("no order at seat " + std::to_string(seat));
  if (Pending(seat).empty()) return WaitTrayDone(seat);
  if (order <= 2) {
    GameObject* item = GrillItem(seat);
    if (!item) return Fail("no grill item at seat " + std::to_string(seat));
    engine::Ref<coalside::BBQBakerAndAttacher> grill(item->GetComponent<coalside::BBQBakerAndAttacher>());
    if (!grill->isPlacedToBurner) {
      if (!Wait([&] { return FreeBurnerPlace() != nullptr; }, 10))
        return Fail("no burner place came free");
      if (!PutOnBurner(seat)) return false;
    }
    // The second look at isPlacedToPanel is needed because a rescue during WaitCooked may already
    // have brought the item back.
    if (!grill->isPlacedToPanel &&
        (!WaitCooked(*grill->gameObject()) || (!grill->isPlacedToPanel && !GrillItemBackToTray(seat))))
      return false;
  } else if (order <= 5) {
    if (!JuiceGlass(seat)) return false;
  } else if (!MakeFries(seat)) {
    return false;
  }
  // The straw, and whatever else is still to come.
  for (const std::string& line : Pending(seat))
    if ((line == coalside::item_names::kStrawObject || !StationLine(line)) &&
        !AddIngredient(seat, line))
      return false;
  return WaitTrayDone(seat);
}

// Also stops when the tray itself disappears, which is a failure; the message then lists the lines
// that are still open.
bool KitchenHand::WaitTrayDone(int seat, double seconds) {
  GameObject* tray = Tray(seat);
  if (!tray) return Fail("no tray at seat " + std::to_string(seat));
  engine::Ref<TrayManager> m(tray->GetComponent<TrayManager>());
  if (!Wait([&] { return !m || m->isTrayDone; }, seconds) || !m) {
    std::string left;
    for (auto& l : Pending(seat)) left += " " + l;
    return Fail("the tray did not close; still to come:" + left);
  }
  return true;
}

// Drags the tray of one seat to the customer of another or the same seat. True means that the
// gesture was made; whether the customer took the tray is checked in Deliver.
bool KitchenHand::HandOver(int seat, int onto) {
  GameObject* tray = Tray(seat);
  GameObject* customer = Customer(onto);
  if (!tray || !customer) return Fail("no tray or customer to hand over to");
  auto* box = customer->GetComponent<engine::BoxCollider2D>();
  const Vec2 to = box ? Flat(box->bounds().center) : AimAt(*customer);
  const Vec2 from = AimAt(*tray);
  // The path has a corner: from (-3, -2) to (1, 2) it first runs level to (1, -2) and then
  // straight up, with ten steps for each leg.
  const Vec2 below{to.x, from.y};
  tw_.Press(from);
  tw_.Step();
  for (const auto& [a, b] : {std::pair{from, below}, std::pair{below, to}})
    for (int k = 1; k <= 10; ++k) {
      tw_.MoveTo(a + (b - a) * (static_cast<float>(k) / 10.0f));
      tw_.Step();
    }
  tw_.Release(to);
  tw_.Step();
  return true;
}

bool KitchenHand::Deliver(int seat) {
  engine::Ref<GameObject> customer(Customer(seat));
  if (!customer || !HandOver(seat, seat)) return false;
  auto* cc = customer->GetComponent<CharacterController>();
  if (!cc->customerGoingHome) return Fail("the customer did not take the tray");
  return true;
}

bool KitchenHand::Serve(int seat) {
  // Held from the start, because Customer(seat) no longer finds someone who has left the seat.
  engine::Ref<GameObject> customer(Customer(seat));
  if (!PrepareOrder(seat) || !Deliver(seat)) return false;
  if (!tw_.StepUntil([&] { return !customer || customer->parent() == nullptr; }, 5))
    return Fail("the customer did not leave");
  return true;
}

// Returns the order numbers in the order they were served. A list shorter than count means that it
// stopped early; the patience applies to each wait for a waiting customer, not to the whole run.
std::vector<int> KitchenHand::ServeCustomers(int count, double patienceSeconds) {
  std::vector<int> orders;
  error_.clear();
  while (static_cast<int>(orders.size()) < count) {
    std::vector<int> seats;
    if (!Wait([&] { return !(seats = WaitingSeats()).empty(); }, patienceSeconds)) {
      Fail("no order after " + std::to_string(orders.size()) + " served");
      break;
    }
    // Everything that can run by itself is set going; a busy station is tried again later.
    for (int seat : seats) StartOrder(seat);
    int next = seats.front();
    // The strict comparison keeps the lowest seat on a tie.
    for (int seat : seats)
      if (ReadyIn(seat) < ReadyIn(next)) next = seat;
    // Read now, because the number can't be looked up once the tray has been handed over.
    const int order = OrderOf(next);
    if (!FinishOrder(next) || !Deliver(next)) {
      error_ = "order " + std::to_string(order) + " at seat " + std::to_string(next) + ": " + error_;
      break;
    }
    orders.push_back(order);
  }
  return orders;
}

}  // namespace testing_support
