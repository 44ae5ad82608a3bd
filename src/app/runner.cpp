#include "app/runner.hpp"

#include <cstdio>

namespace coalside {
int RunMain(int, char**) {
  std::puts("coalside");
  return 0;
}
}  // namespace coalside
