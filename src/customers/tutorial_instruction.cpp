#include "customers/tutorial_instruction.hpp"

#include "customers/tray_manager.hpp"
#include "platform/data/reflect.hpp"

namespace coalside {

ENGINE_REGISTER(TutorialInstruction) {
  using T = TutorialInstruction;
  f.Field("station", &T::station)
      .Field("point", &T::point)
      .Field("nextWhenTicked", &T::nextWhenTicked)
      .Field("nextWhenIn", &T::nextWhenIn)
      .Field("nextWhenItem", &T::nextWhenItem)
      .Field("nextWhenTag", &T::nextWhenTag)
      .Field("nextWhenGone", &T::nextWhenGone);
}

engine::Vec3 TutorialInstruction::ArrowPoint() const {
  engine::Vec3 base = station ? station->position() : engine::Vec3{0, 0, 0};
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

bool TutorialInstruction::PlayerDidIt(const TrayManager* tray) const {
  bool waits = false;
  if (!nextWhenTicked.empty()) {
    const engine::GameObject* entry = tray ? tray->currentCharacterPopUp.get() : nullptr;
    const engine::GameObject* line = entry ? entry->Find(nextWhenTicked) : nullptr;
    // The tick is the line's first child, shown when the station reports the item.
    if (!line || line->childCount() == 0 || !line->GetChild(0)->activeSelf()) return false;
    waits = true;
  }
  if (!nextWhenIn.empty()) {
    if (PlaceHoldsItem() == nextWhenGone) return false;
    waits = true;
  }
  return waits;
}

}  // namespace coalside
