/*
 * Works out which station a tutorial panel's arrow should show and whether the player has done
 * what the panel asks. Both are read afresh from the order on the customer's tray and the children
 * of the watched places. Nothing is kept between calls, so the answers follow the scene.
 */
#include "customers/tutorial_instruction.hpp"

#include "kitchen/items/tray_manager.hpp"
#include "platform/data/reflect.hpp"

namespace coalside {

ENGINE_REGISTER(TutorialInstruction) {
  using T = TutorialInstruction;
  f.Field("station", &T::station)
      .Field("point", &T::point)
      .Field("forLines", &T::forLines)
      .Field("forStations", &T::forStations)
      .Field("nextWhenTicked", &T::nextWhenTicked)
      .Field("nextWhenIn", &T::nextWhenIn)
      .Field("nextWhenItem", &T::nextWhenItem)
      .Field("nextWhenTag", &T::nextWhenTag)
      .Field("nextWhenGone", &T::nextWhenGone);
}

namespace {

// The line of the order on the tray, if the order has one of that name.
const engine::GameObject* OrderLine(const TrayManager* tray, const std::string& name) {
  const engine::GameObject* entry = tray ? tray->currentCharacterPopUp.get() : nullptr;
  return entry ? entry->Find(name) : nullptr;
}

}  // namespace

engine::GameObject* TutorialInstruction::Station(const TrayManager* tray) const {
  // The first pair whose line is in the order wins, even if later ones match too. Entries beyond
  // the shorter list are ignored, and with no match the fixed station stands.
  for (size_t i = 0; i < forLines.size() && i < forStations.size(); ++i)
    if (forStations[i] && OrderLine(tray, forLines[i])) return forStations[i].get();
  return station.get();
}

engine::Vec3 TutorialInstruction::ArrowPoint(const TrayManager* tray) const {
  const engine::GameObject* at = Station(tray);
  const engine::Vec3 base = at ? at->position() : engine::Vec3{0, 0, 0};
  return {base.x + point.x, base.y + point.y, 0};
}

bool TutorialInstruction::PlaceHoldsItem() const {
  for (const auto& place : nextWhenIn) {
    if (!place) continue;
    for (const auto& child : place->children())
      if ((nextWhenItem.empty() || child->name == nextWhenItem) &&
          (nextWhenTag.empty() || child->tag == nextWhenTag))
        return true;
  }
  return false;
}

bool TutorialInstruction::LinesTicked(const TrayManager* tray) const {
  bool any = false;
  for (const std::string& name : nextWhenTicked) {
    const engine::GameObject* line = OrderLine(tray, name);
    // A line the order lacks is passed over: of two names with one ordered, that one's tick
    // decides. If none is ordered, the result is false.
    if (!line) continue;
    // The tick is the line's first child, shown when the station reports the item.
    if (line->childCount() == 0 || !line->GetChild(0)->activeSelf()) return false;
    any = true;
  }
  return any;
}

bool TutorialInstruction::PlayerDidIt(const TrayManager* tray) const {
  if (nextWhenTicked.empty() && nextWhenIn.empty()) return false;
  if (!nextWhenTicked.empty() && !LinesTicked(tray)) return false;
  // With nextWhenGone set, finding no match is success, so places empty from the start pass at
  // once.
  return nextWhenIn.empty() || PlaceHoldsItem() != nextWhenGone;
}

}  // namespace coalside
