#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/draw_list.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/ui.hpp"

namespace engine {

class Button;
class SpriteRenderer;

// Builds each frame's DrawList and hands it to the render device. In the Render phase: the
// world's sprites and extra world quads, sorted by (sorting layer of the active scene, order
// in layer, farther z first, hierarchy order), seen through the main camera; then every
// canvas on top. In the Gui phase, after the OnGUI calls: the immediate-mode quads and texts
// on top of everything; then the device draws the list. Vectors are kept from frame to frame.
class RenderService : public WorldService {
 public:
  static constexpr int kOrder = 500;

  void OnPhase(Phase phase, World& world) override;
  uint32_t Phases() const override {
    return PhaseBit(Phase::BeginFrame) | PhaseBit(Phase::Late) | PhaseBit(Phase::Render) |
           PhaseBit(Phase::Gui);
  }

  // A textured (or, without texture, flat) world-space quad for this frame, sorted among the
  // sprites by layer and order, after the sprites it ties with. Corners top-left, top-right,
  // bottom-right, bottom-left in world units. Add before the Render phase (e.g. in Late).
  void AddWorldQuad(const std::shared_ptr<Texture>& texture, Rect src, const Vec3 (&corners)[4],
                    Color color, std::string_view sortingLayerName, int sortingOrder);
  // Immediate-mode drawing for this frame, in GUI pixels (origin top left, y down). Called by
  // GUI:: from OnGUI.
  void AddGuiQuad(Rect guiRect, const std::shared_ptr<Texture>& texture, Color color);
  void AddGuiText(Rect guiRect, std::string_view text, float fontSize, Color color, int hAlign,
                  int vAlign);

  // Sprites and UI of this frame into the list (what the Render phase does).
  void BuildWorldAndUI(World& world);
  // The list of the last frame handed to the device.
  const DrawList& drawList() const { return list_; }
  struct Stats {
    size_t sprites = 0, worldQuads = 0, uiCommands = 0, guiCommands = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  void TintButtons(World& world);
  struct Key {
    int layer;
    int order;
    float z;
    uint32_t seq;
    int32_t quad;  // index into quads_, or -1 for a sprite
    const SpriteRenderer* sprite;
    Affine2D toWorld;  // the sprite's object, computed once per frame
  };
  struct WorldQuad {
    std::shared_ptr<Texture> texture;
    Rect src;
    Vec3 corners[4];
    Color color;
    int layer;
    int order;
  };
  struct GuiItem {
    bool isText;
    std::shared_ptr<Texture> texture;
    Rect rect;
    Color color;
    std::string text;
    float fontSize;
    int hAlign, vAlign;
  };
  int LayerIndex(World& world, std::string_view name);
  void AppendGui();

  DrawList list_;
  size_t used_ = 0;  // commands written this frame
  std::vector<Key> keys_;
  std::vector<WorldQuad> quads_;
  size_t quadCount_ = 0;
  std::vector<GuiItem> gui_;
  size_t guiCount_ = 0;
  std::vector<UI::Item> uiItems_;
  size_t overlayFrom_ = 0;  // uiItems_ from here on draw after the immediate-mode pass
  static bool IsOverlay(const UI::Item& item);
  std::vector<Button*> buttons_;
  std::shared_ptr<Font> guiFont_;
  Stats stats_;
};

}  // namespace engine
