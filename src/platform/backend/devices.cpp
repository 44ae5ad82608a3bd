/*
 * Holds the render and audio device in use, each in a slot that starts with a headless device.
 * Callers get references into the slots, good only until the slot's device is replaced. The
 * default RenderDevice methods serve a device that draws nothing: the decoder checks the bytes and
 * keeps them encoded, and AdoptPicture hands them to a texture.
 */
#include "platform/backend/backend.hpp"

#include <utility>

#include "platform/backend/headless/headless_devices.hpp"
#include "platform/backend/picture_check.hpp"
#include "platform/data/assets.hpp"
#include "platform/sys/log.hpp"
#include "platform/sys/process_state.hpp"

namespace engine {
namespace {
// Built on first use, so the slot works even while other static data is still being made. The
// registered callback puts a fresh headless device in it.
std::unique_ptr<RenderDevice>& RenderSlot() {
  static std::unique_ptr<RenderDevice> device = std::make_unique<HeadlessRenderDevice>();
  [[maybe_unused]] static const bool registered = ProcessState::Register(
      "Devices render device", [] { device = std::make_unique<HeadlessRenderDevice>(); });
  return device;
}
std::unique_ptr<AudioDevice>& AudioSlot() {
  static std::unique_ptr<AudioDevice> device = std::make_unique<HeadlessAudioDevice>();
  [[maybe_unused]] static const bool registered = ProcessState::Register(
      "Devices audio device", [] { device = std::make_unique<HeadlessAudioDevice>(); });
  return device;
}
// The content cache reads pictures through whichever render device is in use.
[[maybe_unused]] const bool g_readsPictures = [] {
  // Looks the device up at each call, so pictures follow a later SetRender.
  Assets::SetPictureReader([](Texture& texture, const std::string& file) {
    return Devices::Render().LoadTexture(texture, file);
  });
  return true;
}();
}  // namespace

PictureDecoder RenderDevice::MakePictureDecoder() const {
  return [](const std::string& bytes, int maxSide, DecodedPicture& out) {
    std::string refused = RefusedDownload(bytes, maxSide, out.width, out.height);
    if (refused.empty()) out.encoded = bytes;
    return refused;
  };
}

bool RenderDevice::SaveScreenshot(const std::string& pngPath) {
  Log::Error("Display: this device draws no picture to save as " + pngPath);
  return false;
}

bool RenderDevice::AdoptPicture(Texture& texture, DecodedPicture& picture) {
  texture.width = picture.width;
  texture.height = picture.height;
  // Moved, not copied: the picture gives up its bytes here.
  texture.encoded = std::move(picture.encoded);
  return texture.width > 0 && texture.height > 0;
}

std::string RenderDevice::FontFileOf(const DrawCommand& c) {
  if (c.font) return c.font->path;
  try {
    if (auto f = Assets::DefaultFont()) return f->path;
  } catch (const std::exception& e) {
    if (!warnedFont_) {
      warnedFont_ = true;
      Log::Warning(std::string("Text: no default font: ") + e.what());
    }
  }
  // Reached when the default font is null or could not be had; only the exception is logged.
  return {};
}

RenderDevice& Devices::Render() {
  return *RenderSlot();
}
AudioDevice& Devices::Audio() {
  return *AudioSlot();
}
// The old device lives on in the result; a caller that ignores it destroys the device at once.
std::unique_ptr<RenderDevice> Devices::SetRender(std::unique_ptr<RenderDevice> device) {
  return std::exchange(RenderSlot(), std::move(device));
}
void Devices::SetAudio(std::unique_ptr<AudioDevice> device) {
  AudioSlot() = std::move(device);
}

}  // namespace engine
