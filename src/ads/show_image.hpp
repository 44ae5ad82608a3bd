#pragma once
#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/ui/image.hpp"

namespace coalside {

class GameManager;

// The promotion pop-up of the gameplay scene. Closed, its panel waits far off-screen and the
// dimming is clear; showimage() slides the promoted picture in when the server allowed it,
// and once it is in place game time stands still until one of its two buttons is pressed.
class ShowImage : public engine::Behaviour {
  ENGINE_COMPONENT(ShowImage)
 public:
  // The app store's web site; this game's own page there is never promoted.
  static constexpr const char* kStoreWebAddress = "https://play.google.com";

  engine::Ref<engine::GameObject> imageToDisplay;
  std::string mygamelink;
  engine::Ref<engine::Image> blackTexture;

  void Update() override;
  void showimage();
  // Close (as Back does), and close and open the promoted link.
  void crossbutton();
  void adLinkbutton();

  // Why what the server sent may not be shown, or empty when it may: the switch exactly
  // "true", a link that can be opened and is not this game's own page, and a picture.
  static std::string WhyNotShown(const GameManager& promotion, const std::string& ownPage);
  bool isOpen() const { return open_; }

 private:
  bool Close();
  bool open_ = false;
};

}  // namespace coalside
