#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine::ads {

// Extras for a mediation adapter: the list of all its placements.
struct MediationExtras {
  std::vector<std::string> allPlacements;
  bool operator==(const MediationExtras&) const = default;
};

// What a load asks the first network for. Built afresh for every load:
//   AdRequest().AddKeyword("game").AddMediationExtras(extras)
struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<MediationExtras> mediationExtras;

  AdRequest& AddKeyword(std::string keyword) {
    keywords.push_back(std::move(keyword));
    return *this;
  }
  AdRequest& AddMediationExtras(MediationExtras extras) {
    mediationExtras.push_back(std::move(extras));
    return *this;
  }
  bool operator==(const AdRequest&) const = default;
};

}  // namespace engine::ads
