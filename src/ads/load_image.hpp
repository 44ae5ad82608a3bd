#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/data/texture.hpp"

namespace coalside {

// Fetches the promotion picture, link and switch when its scene starts: three requests in
// flight side by side, each routine waiting only for its own, none of them holding up a frame.
// What succeeds is stored in GameManager.
class LoadImage : public engine::Behaviour {
  ENGINE_COMPONENT(LoadImage)
 public:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine PictureRoutine();
  engine::Routine LinkRoutine();
  engine::Routine SwitchRoutine();
  bool Reachable() const;
  struct Reply;
  std::shared_ptr<Reply> GetText(const char* path);

  std::string base_;
  std::string WebUrl;
  std::shared_ptr<engine::Texture> tex;
  int Link = 0;                // the picture's download
  std::vector<int> requests_;  // cancelled if this object goes before they answer
};

}  // namespace coalside
