#pragma once
#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/backend/backend.hpp"
#include "platform/backend/quad_batch.hpp"
#include "platform/input/letterbox.hpp"

namespace engine {

// Draws frames on the page's canvas through WebGL (web_render.js), at the canvas's real pixel
// size with the window's 3:2 letterbox and the scene around it. Sizes are read from the file
// headers at once; the pixels come decoded with the data file, or decode in the background for
// downloaded ones. Text is laid out by the browser with the game's own font files.
class WebRenderDevice : public RenderDevice {
 public:
  // False (with an error in the log) when the page has no WebGL.
  bool Init();
  bool LoadTexture(Texture& texture, const std::string& file) override;
  bool LoadTextureFromMemory(Texture& texture, const std::string& bytes) override;
  void Draw(const DrawList& list) override;
  const Letterbox& letterbox() const { return box_; }
  // Reads the canvas's size and the screen's safe area again (and sizes the canvas).
  const Letterbox& Measure();

 private:
  // A vertex is x, y, u, v, r, g, b, a.
  using Vertex = std::array<float, 8>;
  int Resolve(Texture& texture);
  void DrawQuad(const DrawCommand& c);
  void DrawText(const DrawCommand& c);
  // What web_render_text reads: the page gets each text's characters once, with its number,
  // and then only the number (reading the text and making its key every frame was most of the
  // page's garbage).
  struct TextCall {
    int id, font, size, bold, outline, wrap, hAlign, vAlign;
    std::array<float, 4> box, color, outlineColor;
  };
  // The number of a text laid out as `call` says (its font, size, boldness, outline, wrap and
  // alignment).
  int TextId(const std::string& text, const TextCall& call);
  // Past the shapes the backdrops are drawn for, a picture as wide (or as tall) as the drawn
  // part goes on to the canvas's edges, its outermost texels stretched.
  void Extend(int texture, const Vertex (&corners)[4]);

  Letterbox box_;
  std::unordered_map<std::string, int> fonts_;  // font file -> the page's number for it
  static constexpr size_t kMaxTextIds = 4096;
  std::unordered_map<std::string, int> textIds_;
  std::string textKey_;
  int nextTextId_ = 1;
  int canvasW_ = 0, canvasH_ = 0;
  bool measured_ = false;  // by the frame's loop, before the world's step draws
  // Consecutive quads on one texture (-1: none yet), drawn in one call.
  static void DrawTriangles(int texture, const std::vector<Vertex>& vertices);
  QuadBatch<int, Vertex> batch_{-1, &WebRenderDevice::DrawTriangles};
  // The stretched edges, drawn after the frame on the whole canvas: one run of vertices per
  // texture change, in the frame's order.
  std::vector<Vertex> edges_;
  std::vector<std::pair<int, int>> edgeRuns_;  // texture, vertices
};

}  // namespace engine
