#include "platform/backend/backend.hpp"
#include "platform/backend/headless/headless_devices.hpp"

namespace engine {
namespace {
std::unique_ptr<RenderDevice>& RenderSlot() {
  static std::unique_ptr<RenderDevice> device = std::make_unique<HeadlessRenderDevice>();
  return device;
}
std::unique_ptr<AudioDevice>& AudioSlot() {
  static std::unique_ptr<AudioDevice> device = std::make_unique<HeadlessAudioDevice>();
  return device;
}
}  // namespace

RenderDevice& Devices::Render() { return *RenderSlot(); }
AudioDevice& Devices::Audio() { return *AudioSlot(); }
void Devices::SetRender(std::unique_ptr<RenderDevice> device) { RenderSlot() = std::move(device); }
void Devices::SetAudio(std::unique_ptr<AudioDevice> device) { AudioSlot() = std::move(device); }

}  // namespace engine
