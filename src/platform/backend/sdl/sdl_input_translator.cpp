/*
 * Converts SDL events into Down, Move, Up, BackDown and BackUp entries for Input. Positions go
 * through the pixel sizes and letterbox kept by SetSizes, so that has to run again whenever the
 * window or drawable changes. Handle decides whether the mouse or one finger owns the pointer.
 * Presses and releases are queued at once, while a move waits in move_ until Flush.
 */
#include "platform/backend/sdl/sdl_input_translator.hpp"

#include "platform/backend/sdl/sdl_libraries.hpp"
#include "platform/input/input.hpp"

namespace engine {

void SdlInputTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth,
                                  int drawableHeight) {
  // Sizes are kept at 1 or more, so the divisions below never divide by zero.
  windowW_ = std::max(1, windowWidth);
  windowH_ = std::max(1, windowHeight);
  drawableW_ = std::max(1, drawableWidth);
  drawableH_ = std::max(1, drawableHeight);
  // High-density screens have more drawable pixels than window points.
  pixelsPerPointX_ = static_cast<float>(drawableW_) / windowW_;
  // A 960-point window with a 1920-pixel drawable gives 2, so a mouse at point 100 maps to pixel
  // 200 before the letterbox is applied.
  pixelsPerPointY_ = static_cast<float>(drawableH_) / windowH_;
  box_ = Letterbox::Fit(drawableW_, drawableH_);
}

Vec2 SdlInputTranslator::FromWindow(float x, float y) const {
  return box_.ToScreen({x * pixelsPerPointX_, y * pixelsPerPointY_});
}

Vec2 SdlInputTranslator::FromTouch(float x, float y) const {
  return box_.ToScreen({x * drawableW_, y * drawableH_});
}

void SdlInputTranslator::Press(Vec2 p) {
  // The waiting move is dropped, not queued: Down carries its own, newer position.
  move_.reset();
  Input::Queue({Input::EventType::Down, p});
}

void SdlInputTranslator::Move(Vec2 p) {
  move_ = p;
}

void SdlInputTranslator::Release(Vec2 p) {
  move_.reset();
  Input::Queue({Input::EventType::Up, p});
}

void SdlInputTranslator::Flush() {
  if (move_) Input::Queue({Input::EventType::Move, *move_});
  move_.reset();
}

bool SdlInputTranslator::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      Vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Refuses a second press, a release whose press was not taken, and the mouse while a finger
      // owns the pointer.
      if (down == mouseDown_ || fingerDown_) return false;
      mouseDown_ = down;
      down ? Press(p) : Release(p);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) return false;
      Move(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Trackpads report fingers too, alongside the mouse they move.
      // (SDL looks the device up through the video driver, so only ask while one runs.)
      SDL_TouchDeviceType kind =
          SdlLibraries::Open(SdlLibraries::Part::Core) && SDL_WasInit(SDL_INIT_VIDEO)
              ? SDL_GetTouchDeviceType(e.tfinger.touchId)
              : SDL_TOUCH_DEVICE_INVALID;
      if (kind == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || kind == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE)
        return false;
      Vec2 p = FromTouch(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN) {
        if (fingerDown_ || mouseDown_) return false;
        fingerDown_ = true;
        touch_ = e.tfinger.touchId;
        finger_ = e.tfinger.fingerId;
        Press(p);
        return true;
      }
      // Only the finger that made the press may move or release it; both ids must match.
      if (!fingerDown_ || e.tfinger.touchId != touch_ || e.tfinger.fingerId != finger_)
        return false;
      if (e.type == SDL_FINGERMOTION) {
        Move(p);
      } else {
        fingerDown_ = false;
        Release(p);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      SDL_Scancode key = e.key.keysym.scancode;
      if (key != SDL_SCANCODE_ESCAPE && key != SDL_SCANCODE_AC_BACK) return false;
      bool down = e.type == SDL_KEYDOWN;
      // The repeat is still reported as handled, but nothing is queued.
      if (down == backHeld_) return true;  // key repeat
      backHeld_ = down;
      // The waiting move goes in first, so the queue keeps the order in which things happened.
      Flush();
      Input::Queue({down ? Input::EventType::BackDown : Input::EventType::BackUp, {}});
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
