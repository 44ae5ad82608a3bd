#pragma once
// Two engine interfaces this backend fills grew once: the HTTP client's Prepare step and
// reachability answer, and the store's Save. The grown forms came with the shared picture
// check, so its header tells them apart; both forms are filled until the older one is gone.
#if __has_include("platform/backend/picture_check.hpp")
#define COALSIDE_WEB_GROWN_INTERFACES 1
#endif
