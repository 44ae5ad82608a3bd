#pragma once

namespace coalside {

// Tags of a kitchen object's cooking state.
namespace tags {
inline constexpr const char* kCooked = "Cooked";
inline constexpr const char* kOverCooked = "OverCooked";
inline constexpr const char* kUntagged = "Untagged";
}  // namespace tags

// Drawing layers: what the player carries, and where things rest.
namespace layers {
inline constexpr const char* kDraggableItem = "DraggableItem_Layer";
inline constexpr const char* kTableAndItem = "Table&Item_Layer";
}  // namespace layers

// Names that tie a station's product to a tray slot and a checklist line, and the child
// objects the stations look up.
namespace item_names {
inline constexpr const char* kBurnerObject = "BurnerObject";
inline constexpr const char* kJuicerObject = "JuicerObject";
inline constexpr const char* kBeforeServe = "BeforeServe";
inline constexpr const char* kChickenLeg = "ChickenLeg";
inline constexpr const char* kPepperOnPlate = "PepperOnPlate";
inline constexpr const char* kLockedStrawObject = "LockedStrawObject";
inline constexpr const char* kStrawObject = "StrawObject";
inline constexpr const char* kFruitPS = "FruitPS";
}  // namespace item_names

}  // namespace coalside
