/*
 * Keeps one object's visibility opposite to a group of sections, rechecked every frame.
 */
#include "kitchen/items/unused_half_props.hpp"

#include "platform/data/reflect.hpp"

namespace coalside {

ENGINE_REGISTER(UnusedHalfProps) {
  f.Field("arrayOfSections", &UnusedHalfProps::arrayOfSections)
      .Field("props", &UnusedHalfProps::props);
}

void UnusedHalfProps::Start() {
  RequireRef(props, "its props");
}

void UnusedHalfProps::Update() {
  engine::GameObject* shown = props.get();
  if (!shown) return;
  bool used = false;
  for (const auto& section : arrayOfSections) used = used || (section && section->activeSelf());
  // Equal flags mean the props are in the wrong state, so SetActive runs only on a change.
  if (shown->activeSelf() == used) shown->SetActive(!used);
}

}  // namespace coalside
