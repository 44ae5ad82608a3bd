/*
 * Gathers what a frame draws into one list across two phases. Quads and texts queued by the Add
 * methods wait in vectors whose live length is a separate counter, so slots are reused from frame
 * to frame. BuildWorldAndUI writes the world and the ordinary canvases from the start of the list
 * and leaves two marks: used_, the command where writing stopped, and overlayFrom_, the first
 * canvas item held back. AppendGui continues from both, so it must run after BuildWorldAndUI in
 * the same frame, and only then does the device draw.
 */
#include "platform/ui/render_service.hpp"

#include <algorithm>

#include "platform/backend/backend.hpp"
#include "platform/data/assets.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"

namespace engine {

// Registers the service during static initialisation. The comma expression yields true whatever
// the call returns, which gives the constant its value.
[[maybe_unused]] static const bool registered =
    (World::RegisterService<RenderService>(RenderService::kOrder), true);

void RenderService::OnPhase(Phase phase, World& world) {
  switch (phase) {
    case Phase::BeginFrame:
    case Phase::Late:
      // Done in two phases, so a camera moved between them still has its canvases centred on it
      // before Render.
      UI::FollowCamera(world);
      break;
    case Phase::Render:
      if (Devices::Render().drawsNothing())
        TintButtons(world);
      else
        BuildWorldAndUI(world);
      break;
    case Phase::Gui:
      if (Devices::Render().drawsNothing()) {
        // The list-building methods that normally reset these counters are not run on this path,
        // so without this the queues would grow every frame.
        quadCount_ = guiCount_ = 0;
        break;
      }
      AppendGui();
      Devices::Render().Draw(list_);
      break;
    default:
      break;
  }
}

int RenderService::LayerIndex(World& world, std::string_view name) {
  Scene* scene = world.activeScene();
  return scene ? scene->SortingLayerIndex(name) : 0;
}

void RenderService::AddWorldQuad(const std::shared_ptr<Texture>& texture, Rect src,
                                 const Vec3 (&corners)[4], Color color,
                                 std::string_view sortingLayerName, int sortingOrder) {
  // The vector grows only when every slot is in use. A reused slot holds old values, so each field
  // has to be written again.
  if (quadCount_ == quads_.size()) quads_.emplace_back();
  WorldQuad& q = quads_[quadCount_++];
  // Comparing first spares the reference count when the same texture returns to the same slot.
  if (q.texture != texture) q.texture = texture;
  q.src = src;
  for (int i = 0; i < 4; ++i) q.corners[i] = corners[i];
  q.color = color;
  // The layer is looked up when the quad is added, not when it is sorted. Without a current world
  // or an active scene it is 0.
  q.layer = World::HasCurrent() ? LayerIndex(World::Current(), sortingLayerName) : 0;
  q.order = sortingOrder;
}

void RenderService::AddGuiQuad(Rect guiRect, const std::shared_ptr<Texture>& texture, Color color) {
  if (guiCount_ == gui_.size()) gui_.emplace_back();
  GuiItem& g = gui_[guiCount_++];
  g.isText = false;
  if (g.texture != texture) g.texture = texture;
  g.rect = guiRect;
  g.color = color;
}

void RenderService::AddGuiText(Rect guiRect, std::string_view text, float fontSize, Color color,
                               int hAlign, int vAlign) {
  if (guiCount_ == gui_.size()) gui_.emplace_back();
  GuiItem& g = gui_[guiCount_++];
  g.isText = true;
  g.texture.reset();
  g.rect = guiRect;
  g.color = color;
  g.text.assign(text);
  g.fontSize = fontSize;
  g.hAlign = hAlign;
  g.vAlign = vAlign;
}

void RenderService::BuildWorldAndUI(World& world) {
  DrawListWriter out(list_);
  stats_ = {};
  Camera* cam = Camera::main();
  list_.clearColor = cam ? cam->backgroundColor : Color::Black();

  // World: sprites and extra quads, sorted.
  keys_.clear();
  // Without a main camera no sprite or world quad is drawn, but the UI below still is.
  if (cam) {
    uint32_t seq = 0;
    for (GameObject* o : world.ActiveWith(kSpriteRenderer)) {
      Affine2D m;
      bool haveMatrix = false;
      for (auto& c : o->components()) {
        if (!(c->kinds() & kSpriteRenderer) || !c->enabled()) continue;
        auto* sr = static_cast<const SpriteRenderer*>(c.get());
        if (!sr->sprite || sr->color.a <= 0) continue;
        // The matrix is computed for the first visible sprite on the object and shared by the
        // others on it.
        if (!haveMatrix) {
          m = o->LocalToWorld();
          haveMatrix = true;
        }
        // seq counts all sprites first and the quads after them, so as the last sort key it puts a
        // quad behind no sprite it ties with.
        keys_.push_back(
            {LayerIndex(world, sr->sortingLayerName), sr->sortingOrder, m.tz, seq++, -1, sr, m});
      }
    }
    for (size_t i = 0; i < quadCount_; ++i) {
      const WorldQuad& q = quads_[i];
      // A quad sorts by the mean depth of its corners: z values of 0, 0, 2 and 2 sort as 1.
      float z = (q.corners[0].z + q.corners[1].z + q.corners[2].z + q.corners[3].z) * 0.25f;
      keys_.push_back({q.layer, q.order, z, seq++, static_cast<int32_t>(i), nullptr, {}});
    }
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z > b.z;  // farther first
      return a.seq < b.seq;
    });

    Vec3 eye = cam->gameObject()->position();
    Vec2 upp = cam->UnitsPerPixel();
    // At 0.01 units per pixel, a point one unit right of the camera lands 100 pixels right of the
    // screen's centre. The y term is subtracted in toList because list pixels run down.
    float ix = upp.x != 0 ? 1 / upp.x : 0, iy = upp.y != 0 ? 1 / upp.y : 0;
    auto toList = [&](Vec3 w) -> Vec2 {
      return {(w.x - eye.x) * ix + Screen::width * 0.5f,
              Screen::height * 0.5f - (w.y - eye.y) * iy};
    };
    for (const Key& k : keys_) {
      Vec2 corners[4];
      if (k.sprite) {
        Rect r = k.sprite->LocalRect();
        const Affine2D& m = k.toWorld;
        corners[0] = toList(m.Apply({r.x, r.y + r.h, 0}));
        corners[1] = toList(m.Apply({r.x + r.w, r.y + r.h, 0}));
        corners[2] = toList(m.Apply({r.x + r.w, r.y, 0}));
        corners[3] = toList(m.Apply({r.x, r.y, 0}));
        // A flip mirrors the texture inside the same rectangle.
        if (k.sprite->flipX) {
          std::swap(corners[0], corners[1]);
          std::swap(corners[2], corners[3]);
        }
        if (k.sprite->flipY) {
          std::swap(corners[0], corners[3]);
          std::swap(corners[1], corners[2]);
        }
        out.Quad(k.sprite->sprite.texture, k.sprite->sprite.rect, corners, k.sprite->color);
        ++stats_.sprites;
      } else {
        const WorldQuad& q = quads_[static_cast<size_t>(k.quad)];
        for (int i = 0; i < 4; ++i) corners[i] = toList(q.corners[i]);
        out.Quad(q.texture, q.src, corners, q.color);
        ++stats_.worldQuads;
      }
    }
  }
  // Reset even when no camera used the quads, so they do not carry over into the next frame.
  quadCount_ = 0;

  // UI over the world. Buttons tint their target graphics first.
  size_t before = out.size();
  UI::Collect(world, uiItems_, &buttons_, true);
  // Clears last frame's tints before the buttons set theirs; otherwise a graphic whose button has
  // since been disabled would keep its old colour.
  for (const UI::Item& item : uiItems_) item.graphic->SetTint(Color::White());
  for (Button* b : buttons_)
    if (Graphic* g = b->TintTarget()) g->SetTint(b->CurrentTint());
  // Overlay canvases come last in the list; they wait for the immediate-mode pass.
  overlayFrom_ = uiItems_.size();
  while (overlayFrom_ > 0 && IsOverlay(uiItems_[overlayFrom_ - 1])) --overlayFrom_;
  // Only items below the split are written now. The rest stay in uiItems_ for AppendGui.
  for (size_t i = 0; i < overlayFrom_; ++i)
    uiItems_[i].graphic->Emit(out, uiItems_[i].toCanvas, uiItems_[i].local);
  stats_.uiCommands = out.size() - before;

  out.Finish();
  used_ = out.size();
}

// Without a list, buttons still tint their graphics: what a tap hits depends on what shows.
void RenderService::TintButtons(World& world) {
  for (Button* b : world.FindObjectsOfType<Button>())
    if (Graphic* g = b->TintTarget()) g->SetTint(b->CurrentTint());
}

void RenderService::AppendGui() {
  // Starts after the commands already written this frame, so they are kept and the new ones draw
  // over them.
  DrawListWriter out(list_, used_);
  for (size_t i = 0; i < guiCount_; ++i) {
    const GuiItem& g = gui_[i];
    if (g.isText) {
      // Looked up at the first text and then kept. The empty fallback font is kept too, so a
      // failed lookup is not repeated.
      if (!guiFont_) {
        try {
          guiFont_ = Assets::DefaultFont();
        } catch (const std::exception&) {
          guiFont_ = std::make_shared<Font>();  // no content folder: the backend's own font
        }
      }
      DrawCommand& c = out.Text(guiFont_, g.text, g.fontSize, g.rect, g.color);
      c.hAlign = g.hAlign;
      c.vAlign = g.vAlign;
    } else {
      // Without a texture the source stays empty and the quad is a flat colour.
      Rect src{0, 0, 0, 0};
      if (g.texture)
        src = {0, 0, static_cast<float>(g.texture->width), static_cast<float>(g.texture->height)};
      out.Quad(g.texture, src, g.rect, g.color);
    }
  }
  stats_.guiCommands = guiCount_;
  guiCount_ = 0;
  size_t before = out.size();
  for (size_t i = overlayFrom_; i < uiItems_.size(); ++i)
    uiItems_[i].graphic->Emit(out, uiItems_[i].toCanvas, uiItems_[i].local);
  // Adds to the count that BuildWorldAndUI set for the canvases below the split.
  stats_.uiCommands += out.size() - before;
  out.Finish();
}

bool RenderService::IsOverlay(const UI::Item& item) {
  GameObject* canvas = UI::CanvasOf(item.graphic->gameObject());
  auto* c = canvas ? canvas->GetComponent<Canvas>() : nullptr;
  // The outermost canvas decides, so the sortingOrder of a canvas nested inside it has no effect
  // here.
  return c && c->sortingOrder >= Canvas::kOverlayOrder;
}

}  // namespace engine
