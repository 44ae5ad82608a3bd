#include "app/kitchen_hand.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "app/found_objects.hpp"
#include "app/object_centre.hpp"
#include "customers/character_controller.hpp"
#include "customers/dust_bin.hpp"
#include "kitchen/dispensers/click_to_item_generation_script.hpp"
#include "kitchen/fryer/bake_and_attacher_script.hpp"
#include "kitchen/grill/bbq_baker_and_attacher.hpp"
#include "kitchen/items/kitchen_input.hpp"
#include "kitchen/items/kitchen_items.hpp"
#include "kitchen/juice/glass_item_handler.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/physics/collider_2d.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/time/time.hpp"

namespace coalside {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

namespace {

Vec2 Flat(engine::Vec3 v) {
  return {v.x, v.y};
}

double Now() {
  return engine::Time::realtimeSinceStartup();
}

// The picture an object shows.
std::string Look(const GameObject& o) {
  auto* s = o.GetComponent<engine::SpriteRenderer>();
  return s ? s->sprite.name : std::string();
}

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
bool LooksCooked(const GameObject& o) {
  return EndsWith(Look(o), "_cooked");
}
bool LooksBurnt(const GameObject& o) {
  return EndsWith(Look(o), "_burnt");
}

bool Inside(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// The first shown object under `root` with a component of type T.
template <class T>
GameObject* ShownWith(GameObject* root) {
  if (!root || !root->activeInHierarchy()) return nullptr;
  if (root->GetComponent<T>()) return root;
  for (auto& child : root->children())
    if (GameObject* found = ShownWith<T>(child.get())) return found;
  return nullptr;
}

// Lines a station fills by itself; the rest come from a dispenser or a bottle.
bool StationLine(const std::string& line) {
  using namespace item_names;
  return line == kBurnerObject || line == kJuicerObject || line == kStrawObject ||
         line == "FriesObject";
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The order bubble's entry on show: "Order<index>".
GameObject* ShownEntry(GameObject* customer, int* index = nullptr) {
  GameObject* popup = customer ? customer->Find("OrderPopup") : nullptr;
  if (!popup) return nullptr;
  for (auto& entry : popup->children())
    if (entry->activeSelf() && entry->name.rfind("Order", 0) == 0) {
      if (index) *index = std::atoi(entry->name.c_str() + 5);
      return entry.get();
    }
  return nullptr;
}

// How full the customer's patience bar shows.
float PatienceShown(GameObject* customer) {
  auto* c = customer ? customer->GetComponent<CharacterController>() : nullptr;
  return c && c->timerBarImage ? c->timerBarImage->fillAmount() : 1.0f;
}

// A fries portion older than this since the tap on the maker is in the fryer or not coming.
constexpr double kMakerSeconds = 3.0;
// A player learns that a closed tray can be carried a second after its lid came down.
constexpr double kLidSettleSeconds = 1.0;

}  // namespace

std::optional<HandPace> PersonHand(const std::string& name, uint32_t seed) {
  // Reaction, Fitts' slope and aim scatter of each hand; docs/balance.md says where they
  // come from. Fitts' intercept is the same 0.2 s for all three.
  struct Row {
    const char* name;
    double decide, fittsB, scatter;
  };
  static constexpr Row kHands[] = {
      {"casual", 0.9, 0.2, 0.07}, {"practised", 0.5, 0.15, 0.05}, {"expert", 0.25, 0.1, 0.03}};
  for (const Row& r : kHands)
    if (name == r.name) {
      HandPace p;
      p.decide = r.decide;
      p.fittsA = 0.2;
      p.fittsB = r.fittsB;
      p.scatter = r.scatter;
      p.seed = seed;
      return p;
    }
  return std::nullopt;
}

namespace {
// Where a press takes the object: the game's own touch box of a thing with a sprite or a
// collider (each side at least a fingertip), else a fingertip's box around where the hand aims.
struct TouchArea {
  Vec2 centre, size;
};
TouchArea TouchAreaOf(const GameObject& object) {
  if (object.GetComponent<engine::SpriteRenderer>() || object.GetComponent<engine::Collider2D>()) {
    const engine::Bounds b = TouchBox(object);
    return {Flat(b.center),
            {std::max(b.size().x, kMinTouchBox), std::max(b.size().y, kMinTouchBox)}};
  }
  return {KitchenHand::AimAt(object), {kMinTouchBox, kMinTouchBox}};
}
}  // namespace

Vec2 TouchBoxSize(const GameObject& object) {
  return TouchAreaOf(object).size;
}

namespace {
// Fitts' W: the narrower side of the box.
float TouchWidth(const GameObject& object) {
  const Vec2 s = TouchBoxSize(object);
  return std::min(s.x, s.y);
}
}  // namespace

namespace {
// The straight way from a to b comes within a carried thing's reach of the object's box.
bool PassesOver(const GameObject& object, Vec2 a, Vec2 b) {
  const engine::Bounds box = TouchBox(object);
  constexpr float kReach = 0.5f;
  const Vec2 lo{box.center.x - box.extents.x - kReach, box.center.y - box.extents.y - kReach};
  const Vec2 hi{box.center.x + box.extents.x + kReach, box.center.y + box.extents.y + kReach};
  for (int k = 0; k <= 20; ++k) {
    const Vec2 p = a + (b - a) * (static_cast<float>(k) / 20);
    if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) return true;
  }
  return false;
}
}  // namespace

Vec2 KitchenHand::AimAt(const GameObject& object) {
  if (auto* s = object.GetComponent<engine::SpriteRenderer>()) return Flat(s->bounds().center);
  if (auto* c = object.GetComponent<engine::Collider2D>()) return Flat(c->bounds().center);
  return Flat(WorldPositionOf(const_cast<GameObject*>(&object)));
}

bool KitchenHand::Fail(const std::string& why) {
  error_ = why;
  return false;
}

bool KitchenHand::Step() {
  if (over_) return false;
  if (!device_.Step()) over_ = true;
  return !over_;
}

void KitchenHand::Frames(double seconds) {
  const double until = Now() + seconds;
  while (Now() + 1e-9 < until && Step()) {
  }
}

void KitchenHand::Travel(Vec2 to, float width) {
  if (pace_.fittsB > 0) {
    // Fitts' law: the whole movement takes a + b log2(D / W + 1), whatever its path.
    const Vec2 from = pointer_;
    const double d = (to - from).Length();
    const double seconds = pace_.fittsA + pace_.fittsB * std::log2(d / std::max(width, 1e-3f) + 1);
    const double start = Now();
    lastMove_ = seconds;
    while (!over_) {
      const double t = std::min(1.0, (Now() - start) / seconds);
      pointer_ = from + (to - from) * static_cast<float>(t);
      device_.MoveTo(pointer_);
      if (t >= 1) break;
      Step();
    }
    pointer_ = to;
    return;
  }
  if (pace_.pointerSpeed <= 0) {
    pointer_ = to;
    return;
  }
  double last = Now();
  while (!over_ && (to - pointer_).Length() > 1e-4f) {
    Step();
    const double now = Now();
    // The frame that went by is the time the pointer had to move.
    const float reach = static_cast<float>(pace_.pointerSpeed * (now - last));
    last = now;
    const Vec2 gap = to - pointer_;
    const float d = gap.Length();
    pointer_ = d <= reach ? to : pointer_ + gap * (reach / d);
    device_.MoveTo(pointer_);
  }
}

void KitchenHand::BeginAction(Vec2 at, float width) {
  // Between two things, a glance at the stations: what is about to burn comes first.
  WatchStations();
  if (pace_.decide > 0) Frames(pace_.decide);
  Travel(at, width);
  const double wait = lastRelease_ + pace_.actionGap - Now();
  if (wait > 0) Frames(wait);
}

Vec2 KitchenHand::Scatter(Vec2 at) {
  if (pace_.scatter <= 0) return at;
  // Box-Muller on the raw stream, so that a seed scatters alike on every standard library.
  auto uniform = [this] { return (static_cast<double>(random_()) + 0.5) / 4294967296.0; };
  const double r = std::sqrt(-2 * std::log(uniform())) * pace_.scatter;
  const double a = 2 * 3.14159265358979323846 * uniform();
  return {at.x + static_cast<float>(r * std::cos(a)), at.y + static_cast<float>(r * std::sin(a))};
}

std::optional<Vec2> KitchenHand::AimedPress(const GameObject& object) {
  // A person who keeps missing gives up and looks again at what to do.
  constexpr int kTries = 5;
  Ref<GameObject> target(const_cast<GameObject*>(&object));
  for (int attempt = 0; attempt < kTries && target && !over_; ++attempt) {
    const Vec2 at = Scatter(AimAt(*target));
    BeginAction(at, TouchWidth(*target));
    if (over_ || !target) return std::nullopt;
    const TouchArea area = TouchAreaOf(*target);
    if (std::abs(at.x - area.centre.x) <= area.size.x / 2 &&
        std::abs(at.y - area.centre.y) <= area.size.y / 2)
      return at;
    // Beside the target: the finger comes down and lifts, and nothing comes along.
    ++misses_;
    device_.Press(at);
    Step();
    device_.Release(at);
    EndAction();
    Step();
  }
  return std::nullopt;
}

void KitchenHand::Tap(const GameObject& object) {
  const std::optional<Vec2> at = AimedPress(object);
  if (!at) return;
  device_.Press(*at);
  Step();
  device_.Release(*at);
  EndAction();
  Step();
}

void KitchenHand::Drag(const GameObject& from, const GameObject& to, Vec2 toPoint) {
  Ref<GameObject> target(const_cast<GameObject*>(&to));
  const Vec2 fromPoint = AimAt(from);
  const std::optional<Vec2> at = AimedPress(from);
  if (!at || !target) return;
  // The finger keeps where it took hold of the thing: the thing's middle goes to the point.
  const Vec2 drop = Scatter(toPoint) + (*at - fromPoint);
  if (pace_.pointerSpeed <= 0 && pace_.fittsB <= 0) {
    // A pointer that jumps still drags over a few frames, as the exact drag does.
    Drag(*at, drop);
    return;
  }
  device_.Press(*at);
  Step();
  // Whatever is carried over the bin is thrown away: a person carries it around the bin,
  // up to the height of where it goes first, then across.
  if (GameObject* bin = DustBin(); bin && bin != target.get() && PassesOver(*bin, *at, drop))
    Travel({at->x, drop.y}, kMinTouchBox);
  Travel(drop, target ? TouchWidth(*target) : kMinTouchBox);
  device_.Release(drop);
  EndAction();
  Step();
}

void KitchenHand::EndAction() {
  lastRelease_ = Now();
}

void KitchenHand::Tap(Vec2 at) {
  BeginAction(at);
  if (over_) return;
  device_.Press(at);
  Step();
  device_.Release(at);
  EndAction();
  Step();
}

void KitchenHand::Drag(Vec2 from, Vec2 to, int frames) {
  BeginAction(from);
  if (over_) return;
  device_.Press(from);
  Step();
  if (pace_.pointerSpeed > 0 || pace_.fittsB > 0) {
    Travel(to);
  } else {
    for (int k = 1; k <= frames; ++k) {
      device_.MoveTo(from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames)));
      Step();
    }
    pointer_ = to;
  }
  device_.Release(to);
  EndAction();
  Step();
}

void KitchenHand::React() {
  if (pace_.reaction > 0) Frames(pace_.reaction);
}

bool KitchenHand::Interrupted() {
  return over_ || (interrupt_ && interrupt_());
}

bool KitchenHand::Wait(const std::function<bool()>& condition, double seconds) {
  if (condition()) return true;  // nothing to wait for, nothing new to react to
  const double until = Now() + seconds;
  bool met = false;
  while (!(met = condition())) {
    if (Interrupted() || Now() >= until) break;
    WatchStations();
    if ((met = condition())) break;
    Step();
  }
  if (!met) return false;
  React();
  return !over_;
}

// ---- What the counter shows ----

std::array<KeptPath, KitchenHand::kSeats> KitchenHand::KeptPaths(const std::string& prefix) {
  static_assert(kSeats == 4, "one path a seat");
  return {KeptPath(prefix + "0"), KeptPath(prefix + "1"), KeptPath(prefix + "2"),
          KeptPath(prefix + "3")};
}

GameObject* KitchenHand::Customer(int seat) {
  GameObject* s = seat >= 0 && seat < kSeats ? seatPaths_[static_cast<size_t>(seat)].Find()
                                             : FindKept("Seats/Seat" + std::to_string(seat));
  if (!s) return nullptr;
  for (auto& child : s->children())
    if (child->activeInHierarchy() && child->GetComponent<CharacterController>())
      return child.get();
  return nullptr;
}

GameObject* KitchenHand::Tray(int seat) {
  GameObject* point = seat >= 0 && seat < kSeats
                          ? trayPaths_[static_cast<size_t>(seat)].Find()
                          : FindKept("TrayPoints/TrayPoint" + std::to_string(seat));
  return point && point->childCount() ? point->GetChild(0) : nullptr;
}

KitchenHand::SeatMemory& KitchenHand::Memory(int seat) {
  SeatMemory& m = seats_.at(static_cast<size_t>(seat));
  GameObject* tray = Tray(seat);
  if (m.tray.get() != tray) m = {Ref<GameObject>(tray), {}, {}, -1, -1};
  return m;
}

int KitchenHand::OrderOf(int seat) {
  int index = -1;
  return ShownEntry(Customer(seat), &index) ? index : -1;
}

std::vector<std::string> KitchenHand::Pending(int seat) {
  std::vector<std::string> lines;
  GameObject* entry = ShownEntry(Customer(seat));
  if (!entry) return lines;
  for (auto& line : entry->children())
    if (GameObject* tick = line->Find("Tick"))
      if (!tick->activeSelf()) lines.push_back(line->name);
  return lines;
}

bool KitchenHand::TrayClosed(int seat) {
  GameObject* tray = Tray(seat);
  GameObject* lid = tray ? tray->Find("Lid") : nullptr;
  return lid && lid->activeInHierarchy();
}

bool KitchenHand::TrayReady(int seat) {
  if (!TrayClosed(seat)) return false;
  SeatMemory& m = Memory(seat);
  if (m.lidSeen < 0) m.lidSeen = Now();
  return Now() - m.lidSeen >= kLidSettleSeconds;
}

std::vector<int> KitchenHand::WaitingSeats() {
  std::vector<int> seats;
  for (int i = 0; i < kSeats; ++i) {
    GameObject* c = Customer(i);
    GameObject* popup = c ? c->Find("OrderPopup") : nullptr;
    // A bubble that shrinks away belongs to a customer on the way out.
    if (popup && ShownEntry(c) && popup->localScale().x > 0.8f) {
      SeatMemory& m = Memory(i);
      if (m.orderSeen < 0) m.orderSeen = Now();
      seats.push_back(i);
    }
  }
  // The shortest patience bar first; alike bars, first come, first served.
  std::vector<float> bar(kSeats, 1.0f);
  for (int seat : seats) bar[static_cast<size_t>(seat)] = PatienceShown(Customer(seat));
  std::stable_sort(seats.begin(), seats.end(), [&](int a, int b) {
    const float pa = bar[static_cast<size_t>(a)], pb = bar[static_cast<size_t>(b)];
    if (std::abs(pa - pb) > 0.02f) return pa < pb;
    return seats_[static_cast<size_t>(a)].orderSeen < seats_[static_cast<size_t>(b)].orderSeen;
  });
  return seats;
}

GameObject* KitchenHand::Station(const std::string& className, const std::string& field,
                                 const std::string& value) {
  for (GameObject* o : engine::World::Current().ActiveObjects())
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

GameObject* KitchenHand::DustBin() {
  auto bins = engine::World::Current().FindObjectsOfType<coalside::DustBin>();
  return bins.empty() ? nullptr : bins.front()->gameObject();
}

namespace {
// What a player remembers putting on a station for a tray: the item of that tray wherever it
// is now (on its tray, or away on a burner or in a juicer).
template <class Item>
GameObject* ItemOfTray(GameObject* tray) {
  if (!tray) return nullptr;
  if (GameObject* onTray = ShownWith<Item>(tray)) return onTray;
  for (Item* item : engine::World::Current().FindObjectsOfType<Item>())
    if (item->myTray && item->myTray->gameObject() == tray &&
        item->gameObject()->activeInHierarchy())
      return item->gameObject();
  return nullptr;
}
}  // namespace

GameObject* KitchenHand::GrillItem(int seat) {
  SeatMemory& m = Memory(seat);
  if (!m.meat && m.tray) m.meat = ItemOfTray<BBQBakerAndAttacher>(m.tray.get());
  return m.meat.get();
}

GameObject* KitchenHand::Glass(int seat) {
  SeatMemory& m = Memory(seat);
  if (!m.glass && m.tray) m.glass = ItemOfTray<GlassItemHandler>(m.tray.get());
  return m.glass.get();
}

std::vector<GameObject*> KitchenHand::BurnerPlaces() {
  std::vector<GameObject*> places;
  for (auto* item : engine::World::Current().FindObjectsOfType<BBQBakerAndAttacher>()) {
    for (auto& place : item->arrayOfCookingArea)
      if (place && place->parent() && place->parent()->activeInHierarchy())
        places.push_back(place.get());
    if (!places.empty()) break;
  }
  return places;
}

GameObject* KitchenHand::FreeBurnerPlace() {
  for (GameObject* place : BurnerPlaces())
    if (place->childCount() == 0) return place;
  return nullptr;
}

GameObject* KitchenHand::FriesMaker() {
  for (auto* maker : engine::World::Current().FindObjectsOfType<ClickToItemGenerationScript>())
    return maker->gameObject();
  return nullptr;
}

std::vector<GameObject*> KitchenHand::Portions() {
  std::vector<GameObject*> out;
  GameObject* o = FriesMaker();
  if (!o) return out;
  for (auto& place : o->GetComponent<ClickToItemGenerationScript>()->arrayOfItemPositions)
    if (place && place->childCount() && place->GetChild(0)->activeInHierarchy())
      out.push_back(place->GetChild(0));
  return out;
}

GameObject* KitchenHand::FreeJuicer() {
  for (auto* glass : engine::World::Current().FindObjectsOfType<GlassItemHandler>()) {
    for (auto& area : glass->arrayOfArea)
      if (area && area->gameObject()->activeInHierarchy() && area->gameObject()->childCount() == 2)
        return area->gameObject();
    break;
  }
  return nullptr;
}

int KitchenHand::FriesWanted() {
  int wanted = 0;
  for (int seat : WaitingSeats()) wanted += Has(Pending(seat), "FriesObject");
  return wanted;
}

// ---- Watching the stations while waiting ----

void KitchenHand::WatchStations() {
  if (rescuing_ || over_) return;
  rescuing_ = true;
  // Cooked meat back onto its tray before it burns.
  for (int seat = 0; seat < kSeats; ++seat)
    if (GameObject* item = GrillItem(seat))
      if (item->parent() && !Inside(item, Tray(seat)) && LooksCooked(*item)) {
        React();
        GrillItemBackToTray(seat);
      }
  // Burnt food blocks its place: into the bin.
  for (GameObject* place : BurnerPlaces())
    if (place->childCount() && LooksBurnt(*place->GetChild(0))) Throw(place->GetChild(0));
  // Held by handle: a portion may go while the hand sees to another.
  std::vector<Ref<GameObject>> portions;
  for (GameObject* p : Portions()) portions.emplace_back(p);
  for (auto& portion : portions)
    if (portion && LooksBurnt(*portion)) Throw(portion.get());
  // A cooked portion goes to a tray that wants fries.
  for (auto& portion : portions)
    if (portion && LooksCooked(*portion)) {
      for (int seat : WaitingSeats())
        if (Has(Pending(seat), "FriesObject")) {
          React();
          MakeFries(seat);
          break;
        }
      break;
    }
  StartFries();
  rescuing_ = false;
}

void KitchenHand::Throw(GameObject* what) {
  GameObject* bin = DustBin();
  if (!bin || !what) return;
  React();
  Ref<GameObject> item(what);
  if (!item) return;
  const Vec2 home = AimAt(*item);
  Drag(*item, *bin);
  Step();
  // A refused item goes back to its place; a thrown one into the bin.
  if (!item || !item->activeInHierarchy() || (AimAt(*item) - home).Length() > 0.05f) ++thrown_;
}

// ---- The dishes ----

bool KitchenHand::AddIngredient(int seat, const std::string& item) {
  GameObject* from = Dispenser(item);
  if (!from) from = Bottle(item);
  if (!from) return Fail("nothing on the counter gives " + item);
  GameObject* tray = Tray(seat);
  if (!tray) return Fail("no tray at seat " + std::to_string(seat));
  Drag(*from, *tray);
  return true;
}

bool KitchenHand::PutOnBurner(int seat) {
  GameObject* item = GrillItem(seat);
  if (!item) return Fail("no grill item for seat " + std::to_string(seat));
  GameObject* place = FreeBurnerPlace();
  if (!place) return Fail("no free burner place");
  Ref<GameObject> ref(item);
  Drag(*item, *place, Flat(place->position()));
  if (!ref || item->parent() != place)
    return Fail("the grill item did not land on " + place->Path());
  return true;
}

bool KitchenHand::WaitCooked(const GameObject& item, double seconds) {
  Ref<GameObject> ref(const_cast<GameObject*>(&item));
  // Cooked, or already taken back onto a tray while the hand watched the grill.
  auto done = [&] {
    return !ref || LooksCooked(*ref) || LooksBurnt(*ref) || !ref->parent() ||
           ref->parent()->name.rfind("Place", 0) != 0;
  };
  if (!Wait(done, seconds) || !ref) return Fail("not cooked in time");
  return true;
}

bool KitchenHand::GrillItemBackToTray(int seat) {
  GameObject* item = GrillItem(seat);
  GameObject* tray = Tray(seat);
  if (!item || !tray) return Fail("no grill item or tray at seat " + std::to_string(seat));
  Ref<GameObject> ref(item);
  Drag(*item, *tray);
  if (!ref || !Inside(item, tray)) return Fail("the grill item was not taken by its tray");
  return true;
}

void KitchenHand::StartFries() {
  GameObject* o = FriesMaker();
  if (!o || Now() - lastMakerTap_ < kMakerSeconds) return;
  int frying = 0;
  for (GameObject* p : Portions()) frying += !LooksBurnt(*p);
  if (frying < FriesWanted()) {
    Tap(*o);
    lastMakerTap_ = Now();
  }
}

bool KitchenHand::MakeFries(int seat) {
  Ref<GameObject> tray(Tray(seat));
  if (!tray || !FriesMaker()) return Fail("no tray or no fries maker");
  auto cooked = [&]() -> GameObject* {
    for (GameObject* p : Portions())
      if (LooksCooked(*p)) return p;
    return nullptr;
  };
  if (!cooked()) {
    StartFries();
    if (!Wait([&] { return cooked() != nullptr || !tray || !Has(Pending(seat), "FriesObject"); },
              15) ||
        !tray)
      return Fail("no cooked fries in time");
    if (!Has(Pending(seat), "FriesObject")) return true;  // brought while watching the fryer
  }
  Ref<GameObject> portion(cooked());
  if (!portion || !tray) return Fail("the fries went before the hand got to them");
  Drag(*portion, *tray);
  Step();
  if (portion && portion->activeInHierarchy()) return Fail("the fries were not taken by the tray");
  return true;
}

bool KitchenHand::GlassIntoJuicer(int seat) {
  Ref<GameObject> glass(Glass(seat));
  if (!glass) return Fail("no glass at seat " + std::to_string(seat));
  const auto lines = Pending(seat);
  // On its way to a juicer or juiced already.
  if (!Inside(glass.get(), Tray(seat)) || !Has(lines, item_names::kJuicerObject)) return true;
  Step();
  for (const std::string& line : Pending(seat))
    if (!StationLine(line)) return Fail("the glass is not filled");
  GameObject* juicer = FreeJuicer();
  if (!juicer || !glass) return Fail("no free juicer");
  Drag(*glass, *juicer);
  if (!glass || glass->parent() != juicer)
    return Fail("the glass did not go into " + juicer->Path());
  return true;
}

bool KitchenHand::JuiceGlass(int seat) {
  Ref<GameObject> tray(Tray(seat));
  Ref<GameObject> glass(Glass(seat));
  if (!glass || !tray) return Fail("no glass or tray at seat " + std::to_string(seat));
  auto juiced = [&] { return !Has(Pending(seat), item_names::kJuicerObject); };
  if (juiced() && Inside(glass.get(), tray.get())) return true;
  if (Inside(glass.get(), tray.get())) {
    if (!Wait([&] { return !glass || FreeJuicer() != nullptr; }, 10) || !glass)
      return Fail("no juicer came free");
    if (!GlassIntoJuicer(seat)) return false;
  }
  if (!Wait([&] { return !glass || juiced(); }, 8) || !glass)
    return Fail("the juice was not made in time");
  Drag(*glass, *tray);
  if (!glass || !Inside(glass.get(), tray.get()))
    return Fail("the glass did not go back onto its tray");
  return true;
}

bool KitchenHand::StartOrder(int seat) {
  const int order = OrderOf(seat);
  if (order < 0) return Fail("no order at seat " + std::to_string(seat));
  Step();  // the order's station objects wake up in the frame after it is shown
  if (Pending(seat).empty()) return true;
  for (const std::string& line : Pending(seat))
    if (!StationLine(line) && !AddIngredient(seat, line)) return false;
  if (order <= 2) {
    GameObject* item = GrillItem(seat);
    if (!item) return Fail("no grill item at seat " + std::to_string(seat));
    return !Inside(item, Tray(seat)) || !Has(Pending(seat), item_names::kBurnerObject) ||
           PutOnBurner(seat);
  }
  if (order <= 5) return GlassIntoJuicer(seat);
  StartFries();
  return true;
}

double KitchenHand::ReadyIn(int seat) {
  constexpr double kIdle = 1e9;
  const int order = OrderOf(seat);
  if (order < 0) return kIdle;
  const auto lines = Pending(seat);
  if (lines.empty()) return -1;  // a finished tray goes first
  // Under way since the hand put it there: the sooner begun, the sooner done.
  if (order <= 2) {
    GameObject* item = GrillItem(seat);
    if (!item || Inside(item, Tray(seat))) return Has(lines, item_names::kBurnerObject) ? kIdle : 0;
    return LooksCooked(*item) ? 0 : 1;
  }
  if (order <= 5) {
    GameObject* glass = Glass(seat);
    if (!glass) return kIdle;
    if (!Has(lines, item_names::kJuicerObject)) return 0;
    return Inside(glass, Tray(seat)) ? kIdle : 1;
  }
  for (GameObject* p : Portions())
    if (LooksCooked(*p)) return 0;
  return Portions().empty() ? kIdle : 2;
}

bool KitchenHand::FinishOrder(int seat) {
  const int order = OrderOf(seat);
  if (order < 0) return Fail("no order at seat " + std::to_string(seat));
  if (Pending(seat).empty()) return WaitTrayDone(seat);
  if (order <= 2) {
    Ref<GameObject> item(GrillItem(seat));
    if (!item) return Fail("no grill item at seat " + std::to_string(seat));
    if (Has(Pending(seat), item_names::kBurnerObject)) {
      if (Inside(item.get(), Tray(seat))) {
        if (!Wait([&] { return FreeBurnerPlace() != nullptr; }, 10))
          return Fail("no burner place came free");
        if (!PutOnBurner(seat)) return false;
      }
      if (!item || !WaitCooked(*item)) return Fail("the grill item went with its tray");
      // Burnt meat is for the bin, which the hand sees to while it waits.
      if (item && LooksBurnt(*item)) return Fail("the grill item burnt");
      if (Has(Pending(seat), item_names::kBurnerObject) && !GrillItemBackToTray(seat)) return false;
    }
  } else if (order <= 5) {
    if (!JuiceGlass(seat)) return false;
  } else if (Has(Pending(seat), "FriesObject") && !MakeFries(seat)) {
    return false;
  }
  // The straw, and whatever else is still to come.
  for (const std::string& line : Pending(seat))
    if ((line == item_names::kStrawObject || !StationLine(line)) && !AddIngredient(seat, line))
      return false;
  return WaitTrayDone(seat);
}

bool KitchenHand::WaitTrayDone(int seat, double seconds) {
  Ref<GameObject> tray(Tray(seat));
  if (!tray) return Fail("no tray at seat " + std::to_string(seat));
  if (!Wait([&] { return !tray || TrayReady(seat); }, seconds) || !tray) {
    std::string left;
    for (auto& l : Pending(seat)) left += " " + l;
    return Fail("the tray did not close; still to come:" + left);
  }
  return true;
}

bool KitchenHand::HandOver(int seat, int onto) {
  GameObject* tray = Tray(seat);
  GameObject* customer = Customer(onto);
  if (!tray || !customer) return Fail("no tray or customer to hand over to");
  auto* box = customer->GetComponent<engine::BoxCollider2D>();
  Ref<GameObject> customerRef(customer);
  const std::optional<Vec2> pressed = AimedPress(*tray);
  if (over_) return Fail("the run is over");
  if (!pressed || !customerRef) return Fail("the tray was not taken up");
  const Vec2 from = *pressed;
  const Vec2 to = Scatter(box ? Flat(box->bounds().center) : AimAt(*customer));
  const Vec2 below{to.x, from.y};
  const float width = box ? std::min(box->bounds().size().x, box->bounds().size().y) : kMinTouchBox;
  device_.Press(from);
  Step();
  for (const auto& [a, b] : {std::pair{from, below}, std::pair{below, to}}) {
    if (pace_.pointerSpeed > 0 || pace_.fittsB > 0) {
      Travel(b, width);
      continue;
    }
    for (int k = 1; k <= 10; ++k) {
      device_.MoveTo(a + (b - a) * (static_cast<float>(k) / 10.0f));
      Step();
    }
    pointer_ = b;
  }
  device_.Release(to);
  EndAction();
  Step();
  return true;
}

bool KitchenHand::Deliver(int seat) {
  Ref<GameObject> customer(Customer(seat));
  if (!customer) return Fail("no customer at seat " + std::to_string(seat));
  auto leaving = [&] {
    GameObject* popup = customer ? customer->Find("OrderPopup") : nullptr;
    return !popup || popup->localScale().x <= 0.8f;
  };
  // The lid settles for a moment before the tray can be carried: a tray that did not go is
  // tried again.
  for (int attempt = 0; attempt < 6 && !over_; ++attempt) {
    if (!HandOver(seat, seat)) return false;
    Step();
    if (leaving()) return true;
    if (!Tray(seat)) break;
  }
  return Fail("the customer did not take the tray");
}

bool KitchenHand::Serve(int seat) {
  Ref<GameObject> customer(Customer(seat));
  if (!PrepareOrder(seat) || !Deliver(seat)) return false;
  if (!Wait(
          [&] {
            return !customer || customer->parent() == nullptr || !customer->activeInHierarchy();
          },
          5))
    return Fail("the customer did not leave");
  return true;
}

int KitchenHand::ServeNext(double patienceSeconds) {
  std::vector<int> seats;
  if (!Wait([&] { return !(seats = WaitingSeats()).empty(); }, patienceSeconds)) {
    Fail("no order came");
    return -1;
  }
  // Everything that can run by itself is set going; a busy station is tried again later.
  for (int seat : seats) StartOrder(seat);
  // An order whose meat is on its way into the bin waits for the raw piece that comes back.
  seats = WaitingSeats();
  std::erase_if(seats, [this](int seat) {
    GameObject* meat = GrillItem(seat);
    return OrderOf(seat) <= 2 && Has(Pending(seat), item_names::kBurnerObject) &&
           (!meat || LooksBurnt(*meat));
  });
  if (seats.empty()) {
    Fail("no order can be finished");
    return -1;
  }
  // What is ready to finish now goes first; otherwise the shortest patience bar.
  int next = seats.front();
  for (int seat : seats)
    if (ReadyIn(seat) <= 0 && ReadyIn(seat) < ReadyIn(next)) next = seat;
  if (pace_.decide == 0 && ReadyIn(next) > 0)
    for (int seat : seats)
      if (ReadyIn(seat) < ReadyIn(next)) next = seat;
  const int order = OrderOf(next);
  if (!FinishOrder(next) || !Deliver(next)) {
    error_ = "order " + std::to_string(order) + " at seat " + std::to_string(next) + ": " + error_;
    return -1;
  }
  return order;
}

std::vector<int> KitchenHand::ServeCustomers(int count, double patienceSeconds) {
  std::vector<int> orders;
  error_.clear();
  while (static_cast<int>(orders.size()) < count) {
    const int order = ServeNext(patienceSeconds);
    if (order < 0) {
      if (error_ == "no order came")
        error_ = "no order after " + std::to_string(orders.size()) + " served";
      break;
    }
    orders.push_back(order);
  }
  return orders;
}

}  // namespace coalside
