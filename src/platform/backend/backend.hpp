#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/draw_list.hpp"

namespace engine {

class AudioClip;

// A downloaded picture checked, and decoded as far as a device wants, away from the main
// thread; it becomes a texture on the main thread.
struct DecodedPicture {
  int width = 0, height = 0;
  std::string encoded;           // the file itself
  std::shared_ptr<void> pixels;  // ready for the device that decoded it; null if it keeps sizes
};
// Checks and decodes one file on any thread; returns why it was refused, or empty.
using PictureDecoder =
    std::function<std::string(const std::string& bytes, int maxSide, DecodedPicture& out)>;

// What the engine asks of whatever draws the frames. The headless device knows texture sizes
// only; the windowed one draws.
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // Fills width and height (and native, for a device that draws). False when unreadable.
  virtual bool LoadTexture(Texture& texture, const std::string& file) = 0;
  virtual bool LoadTextureFromMemory(Texture& texture, const std::string& bytes) = 0;
  // A decoder that reads no state of this device once made, so it may run on another thread.
  // This one only checks the header (RefusedDownload in picture_check.hpp).
  virtual PictureDecoder MakePictureDecoder() const;
  // On the main thread: makes the texture of a picture that some device's decoder accepted.
  virtual bool AdoptPicture(Texture& texture, DecodedPicture& picture);
  virtual void Draw(const DrawList& list) = 0;
  // A device that would throw every frame away: the engine then builds no draw list at all.
  virtual bool drawsNothing() const { return false; }
  // Writes the last drawn frame as a PNG; false (with one line saying why) when it cannot.
  virtual bool SaveScreenshot(const std::string& pngPath);

 protected:
  // The font file a text command is drawn with: its own, else the content's default (a missing
  // default is said once); empty when there is none.
  std::string FontFileOf(const DrawCommand& c);

 private:
  bool warnedFont_ = false;
};

// What the engine asks of whatever plays sound. Voices are looping or single sources;
// one-shots overlap freely.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void PlayOneShot(AudioClip& clip, float volume) = 0;
  // Returns a voice id (> 0), or 0 when nothing could play.
  virtual int StartVoice(AudioClip& clip, float volume, bool loop) = 0;
  virtual void SetVoiceVolume(int voice, float volume) = 0;
  virtual void StopVoice(int voice) = 0;
  virtual bool VoicePlaying(int voice) = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

// The devices in use; headless ones until a backend installs its own.
class Devices {
 public:
  static RenderDevice& Render();
  static AudioDevice& Audio();
  // Puts a device in use and hands back the one it replaces.
  static std::unique_ptr<RenderDevice> SetRender(std::unique_ptr<RenderDevice> device);
  static void SetAudio(std::unique_ptr<AudioDevice> device);
};

// Made by the backend the game is built with (the window's, or the browser's).
// A render device with no window, for screenshots of headless runs: the software renderer
// into a picture of that size. Null (after an error in the log) when it cannot start, and
// always in the browser.
std::unique_ptr<RenderDevice> MakeOffscreenRenderDevice(int width = 960, int height = 640);

// The mixer when an output device opens, else the silent device, with one warning in the log
// per process.
std::unique_ptr<AudioDevice> MakeAudioDevice();

}  // namespace engine
