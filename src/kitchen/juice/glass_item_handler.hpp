#pragma once
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/physics/polygon_collider_2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace coalside {

// The glass of a juice order. Once every ingredient is in, it is carried to a free juicer,
// which makes the juice in five seconds (tip, fruit, back to the spout, pour, rise) and ticks
// the juicer line; carried back onto its tray it unlocks its straw slot. Uses the press
// callbacks of its own collider.
class GlassItemHandler : public engine::Behaviour {
  ENGINE_COMPONENT(GlassItemHandler)
 public:
  std::vector<engine::Ref<engine::GameObject>> arrayOfGlassElements;
  engine::Ref<engine::GameObject> juiceLayer;
  std::vector<engine::Ref<engine::SpriteRenderer>> arrayOfArea;
  engine::Color juiceColor = engine::Color::White();
  engine::Ref<engine::PolygonCollider2D> myTray;
  bool stop = false;
  bool isGlassFiled = false;
  bool isGlassJuiceDone = false;
  bool isBackToTray = false;
  engine::Vec3 originalPosition;
  engine::Vec3 mainOriginalPosition;
  engine::Vec3 offset;
  engine::Vec3 curScreenPoint;
  engine::Vec3 curPosition;
  engine::Ref<engine::Camera> myCamera;

  void Start() override;
  void Update() override;
  void CheckIsGlassFilled();
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;

 private:
  bool Carriable() const { return isGlassFiled && !stop; }
  engine::GameObject* FreeJuicerUnder() const;
  void StartJuicing(engine::GameObject& juicer);
  void JuiceStep1(engine::Ref<engine::GameObject> juicer);
  void JuiceStep2(engine::Ref<engine::GameObject> juicer);
  void JuiceStep3();
};

// Once every object of a set is shown, hides them all and shows its own first child: the
// combined look of a dish's parts.
class BBQMixerChecker : public engine::Behaviour {
  ENGINE_COMPONENT(BBQMixerChecker)
 public:
  std::vector<engine::Ref<engine::GameObject>> arrayOfMixtures;
  bool isMixureDone = false;

  void Update() override;
  void CheckIsGlassFilled();
};

}  // namespace coalside
