#pragma once
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/fx/animator.hpp"

namespace coalside {

// A machine the player taps: after a fixed time it puts a copy of its item template into the
// first free item position below its capacity.
class ClickToItemGenerationScript : public engine::Behaviour {
  ENGINE_COMPONENT(ClickToItemGenerationScript)
 public:
  float itemGenerationTime = 3;
  double remainingTime = 0;
  float itemThatAreCurrentlyGenerate = 2;
  std::string GeneratedItemName;
  engine::Ref<engine::Animator> itemAnimator;
  engine::Ref<engine::GameObject> itemPrefab;
  std::vector<engine::Ref<engine::GameObject>> arrayOfItemPositions;
  bool isStart = false;

  void Start() override;
  void OnMouseDown() override;
  void Update() override;
  void GeneratAnItem();
};

}  // namespace coalside
