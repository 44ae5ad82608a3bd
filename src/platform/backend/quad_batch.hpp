#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The quads of a draw list gathered into one draw call for as long as they share a texture: a
// quad on another texture first sends what came before. A quad is two triangles over its
// corners, 0-1-2 and 0-2-3: six vertices. Each render device says what a vertex and a texture
// are to it, and how a batch is drawn.
template <class TextureId, class Vertex>
class QuadBatch {
 public:
  using Draw = std::function<void(TextureId texture, const std::vector<Vertex>& vertices)>;
  QuadBatch(TextureId none, Draw draw) : none_(none), texture_(none), draw_(std::move(draw)) {}

  // A new frame: nothing gathered and no texture yet.
  void Begin() {
    vertices_.clear();
    texture_ = none_;
  }
  void Add(TextureId texture, const Vertex (&corners)[4]) {
    if (texture != texture_) Flush();
    texture_ = texture;
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[i]);
  }
  // Draws what is gathered; whatever the device draws next goes on top of it.
  void Flush() {
    if (!vertices_.empty()) draw_(texture_, vertices_);
    vertices_.clear();
  }

 private:
  TextureId none_;
  TextureId texture_;
  Draw draw_;
  std::vector<Vertex> vertices_;
};

}  // namespace engine
