// A page starts no programs: links go through the opener the page installs (a new tab), so
// the desktop opener is never asked for. Should anything try, it fails as a missing program.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[]) {
  return ENOSYS;
}
