#include "platform/backend/web/web_render_device.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iterator>

#include "platform/backend/headless/headless_devices.hpp"
#include "platform/data/assets.hpp"
#include "platform/sys/log.hpp"

extern "C" {
int web_render_init();
void web_render_canvas_size(int* width, int* height, float* insets);
void web_render_begin(int w, int h, int px, int py, int pw, int ph, float r, float g, float b);
void web_render_triangles(int texture, const float* vertices, int count);
void web_render_whole_canvas();
int web_render_load_texture(const char* path, const char* bytes, int length);
void web_render_free_texture(int texture);
int web_render_font(const char* file);
void web_render_text_string(int id, const char* text);
void web_render_forget_texts();
void web_render_text(const void* call);
void web_render_end();
}

namespace engine {
namespace {

// The page's texture; freed with the last sprite that holds it.
struct WebTexture {
  int id;
  explicit WebTexture(int texture) : id(texture) {}
  ~WebTexture() { web_render_free_texture(id); }
};

std::shared_ptr<void> Adopt(int id) {
  return std::make_shared<WebTexture>(id);
}

}  // namespace

bool WebRenderDevice::Init() {
  if (web_render_init()) return true;
  Log::Error("Display: this browser gives the page no WebGL");
  return false;
}

bool WebRenderDevice::LoadTexture(Texture& texture, const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (!HeadlessRenderDevice::ReadImageSize(bytes, texture.width, texture.height)) return false;
  texture.native = Adopt(web_render_load_texture(file.c_str(), nullptr, 0));
  return true;
}

bool WebRenderDevice::LoadTextureFromMemory(Texture& texture, const std::string& bytes) {
  if (!HeadlessRenderDevice::ReadImageSize(bytes, texture.width, texture.height)) return false;
  texture.encoded = bytes;
  texture.native =
      Adopt(web_render_load_texture(nullptr, bytes.data(), static_cast<int>(bytes.size())));
  return true;
}

// A texture loaded while another device was in place gets its pixels on first draw.
int WebRenderDevice::Resolve(Texture& texture) {
  if (!texture.native) {
    if (!texture.encoded.empty())
      LoadTextureFromMemory(texture, texture.encoded);
    else if (!texture.path.empty())
      LoadTexture(texture, texture.path);
  }
  if (!texture.native) return -1;
  return static_cast<WebTexture*>(texture.native.get())->id;
}

void WebRenderDevice::DrawTriangles(int texture, const std::vector<Vertex>& vertices) {
  web_render_triangles(texture, vertices.front().data(), static_cast<int>(vertices.size()));
}

void WebRenderDevice::DrawQuad(const DrawCommand& c) {
  int texture = 0;  // the white pixel under flat colours
  float tw = 1, th = 1;
  Rect src = c.src;
  if (c.texture) {
    texture = Resolve(*c.texture);
    if (texture < 0 || c.texture->width <= 0 || c.texture->height <= 0) return;
    tw = static_cast<float>(c.texture->width);
    th = static_cast<float>(c.texture->height);
    if (src.w == 0 && src.h == 0) src = {0, 0, tw, th};
  } else {
    src = {0, 0, 1, 1};
  }
  const float u0 = src.x / tw, v0 = src.y / th, u1 = (src.x + src.w) / tw,
              v1 = (src.y + src.h) / th;
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  Vertex corners[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = box_.ToDrawable(c.corners[i]);
    corners[i] = {p.x, p.y, uv[i][0], uv[i][1], c.color.r, c.color.g, c.color.b, c.color.a};
  }
  batch_.Add(texture, corners);
  if (box_.viewW < canvasW_ || box_.viewH < canvasH_) Extend(texture, corners);
}

void WebRenderDevice::Extend(int texture, const Vertex (&corners)[4]) {
  const Vertex &tl = corners[0], &tr = corners[1], &br = corners[2], &bl = corners[3];
  // Only an upright picture (corners top-left, top-right, bottom-right, bottom-left).
  if (tl[1] != tr[1] || bl[1] != br[1] || tl[0] != bl[0] || tr[0] != br[0]) return;
  const float x0 = tl[0], x1 = tr[0], y0 = tl[1], y1 = bl[1];
  if (x1 <= x0 || y1 <= y0) return;
  const float left = static_cast<float>(box_.viewX), right = left + box_.viewW;
  const float top = static_cast<float>(box_.viewY), bottom = top + box_.viewH;
  // A pixel's slack: the backdrops end on the drawn part's edge, rounded.
  constexpr float kSlack = 1.5f;
  auto strip = [&](float sx0, float sy0, float sx1, float sy1, float su0, float sv0, float su1,
                   float sv1) {
    if (edgeRuns_.empty() || edgeRuns_.back().first != texture) edgeRuns_.push_back({texture, 0});
    const float k[6][4] = {{sx0, sy0, su0, sv0}, {sx1, sy0, su1, sv0}, {sx1, sy1, su1, sv1},
                           {sx0, sy0, su0, sv0}, {sx1, sy1, su1, sv1}, {sx0, sy1, su0, sv1}};
    for (const auto& q : k) edges_.push_back({q[0], q[1], q[2], q[3], tl[4], tl[5], tl[6], tl[7]});
    edgeRuns_.back().second += 6;
  };
  // The texture coordinate where the picture meets the drawn part's edge, on each axis.
  auto uAt = [&](float x) { return tl[2] + (tr[2] - tl[2]) * (x - x0) / (x1 - x0); };
  auto vAt = [&](float y) { return tl[3] + (bl[3] - tl[3]) * (y - y0) / (y1 - y0); };
  if (box_.viewW < canvasW_ && x0 <= left + kSlack && x1 >= right - kSlack) {
    const float ul = uAt(left), ur = uAt(right);
    strip(0, y0, left, y1, ul, tl[3], ul, bl[3]);
    strip(right, y0, static_cast<float>(canvasW_), y1, ur, tl[3], ur, bl[3]);
  }
  if (box_.viewH < canvasH_ && y0 <= top + kSlack && y1 >= bottom - kSlack) {
    const float vt = vAt(top), vb = vAt(bottom);
    strip(x0, 0, x1, top, tl[2], vt, tr[2], vt);
    strip(x0, bottom, x1, static_cast<float>(canvasH_), tl[2], vb, tr[2], vb);
  }
}

void WebRenderDevice::DrawText(const DrawCommand& c) {
  if (c.text.empty() || c.color.a <= 0) return;
  const std::string fontFile = FontFileOf(c);
  if (fontFile.empty()) return;
  // The page knows each font file by a number: its path is not sent again every frame.
  auto font = fonts_.find(fontFile);
  if (font == fonts_.end())
    font = fonts_.emplace(fontFile, web_render_font(fontFile.c_str())).first;
  TextCall call;
  call.font = font->second;
  call.size = box_.PixelSize(c.fontSize);
  // The outline grows with the text so it reads the same at every size, as in the window.
  call.outline =
      c.outline.a > 0 ? std::max(1, static_cast<int>(std::lround(call.size * 0.07f))) : 0;
  call.wrap = c.box.w > 0 ? static_cast<int>(c.box.w * box_.sx) + 1 : 0;
  call.bold = c.bold ? 1 : 0;
  call.hAlign = std::clamp(c.hAlign, 0, 2);
  call.vAlign = c.vAlign;
  call.id = TextId(c.text, call);
  Vec2 at = box_.ToDrawable({c.box.x, c.box.y});
  call.box = {at.x, at.y, c.box.w * box_.sx, c.box.h * box_.sy};
  call.color = {c.color.r, c.color.g, c.color.b, c.color.a};
  call.outlineColor = {c.outline.r, c.outline.g, c.outline.b, c.outline.a};
  web_render_text(&call);
}

int WebRenderDevice::TextId(const std::string& text, const TextCall& call) {
  // web_render.js reads a call as 8 ints, then 12 floats.
  static_assert(sizeof(TextCall) == 20 * 4 && offsetof(TextCall, box) == 8 * 4);
  // The text and everything its layout depends on, in one reused key.
  const int layout[] = {call.font, call.size, call.bold, call.outline, call.wrap, call.hAlign};
  textKey_.assign(text);
  textKey_.append(reinterpret_cast<const char*>(layout), sizeof(layout));
  auto it = textIds_.find(textKey_);
  if (it != textIds_.end()) return it->second;
  // A long session shows many clock and counter values: now and then the table is emptied and
  // the texts drawn from then on are numbered anew (a number is never given twice, so an old
  // layout cannot be taken for another text).
  if (textIds_.size() >= kMaxTextIds) {
    textIds_.clear();
    web_render_forget_texts();
  }
  const int id = nextTextId_++;
  textIds_.emplace(textKey_, id);
  web_render_text_string(id, text.c_str());
  return id;
}

const Letterbox& WebRenderDevice::Measure() {
  float insets[4] = {};  // left, top, right, bottom
  web_render_canvas_size(&canvasW_, &canvasH_, insets);
  box_ = Letterbox::Fit(canvasW_, canvasH_, {insets[0], insets[1], insets[2], insets[3]});
  measured_ = true;
  return box_;
}

void WebRenderDevice::Draw(const DrawList& list) {
  // The frame's loop measured the canvas already; a draw outside it measures again.
  if (!measured_) Measure();
  measured_ = false;
  web_render_begin(canvasW_, canvasH_, box_.viewX, box_.viewY, box_.viewW, box_.viewH,
                   list.clearColor.r, list.clearColor.g, list.clearColor.b);
  if (box_.empty()) return;
  batch_.Begin();
  edges_.clear();
  edgeRuns_.clear();
  for (const DrawCommand& c : list.commands) {
    if (c.type == DrawCommand::Type::Quad) {
      DrawQuad(c);
    } else {
      batch_.Flush();
      DrawText(c);
    }
  }
  batch_.Flush();
  if (!edgeRuns_.empty()) {
    web_render_whole_canvas();
    const Vertex* at = edges_.data();
    for (const auto& [texture, count] : edgeRuns_) {
      web_render_triangles(texture, at->data(), count);
      at += count;
    }
  }
  web_render_end();
}

}  // namespace engine
