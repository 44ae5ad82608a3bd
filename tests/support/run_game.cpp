#include "support/run_game.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

namespace testing_support {

// Spawned, not forked by hand: a test may have a server thread running, and a forked child
// that allocates or touches the environment before exec can wait for ever on a lock that
// thread held at the fork.
GameRun RunGame(const std::vector<std::string>& args) {
  std::string binary = COALSIDE_BINARY;
  std::vector<std::string> copy = args;
  std::vector<char*> argv{binary.data()};
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The game follows the system's language: the runs of the tests read English.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const bool language = entry.starts_with("LANG=") || entry.starts_with("LC_ALL=") ||
                          entry.starts_with("LC_MESSAGES=");
    if (!language) env.emplace_back(entry);
  }
  env.emplace_back("LANG=C.UTF-8");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int pipefd[2];
  if (pipe(pipefd) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipefd[0]);
  posix_spawn_file_actions_addclose(&actions, pipefd[1]);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipefd[1]);
  GameRun r;
  if (spawned != 0) {
    close(pipefd[0]);
    r.status = 127;
    return r;
  }
  char buf[4096];
  for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;)
    r.output.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::filesystem::path CopyContent(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  const fs::path source = fs::canonical(COALSIDE_ASSET_DIR);
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    const fs::path to = root / "assets" / fs::relative(entry.path(), source);
    if (entry.is_directory())
      fs::create_directories(to);
    else if (entry.path().extension() == ".json")
      fs::copy_file(entry.path(), to);
    else
      fs::create_symlink(entry.path(), to);
  }
  return root / "assets";
}

}  // namespace testing_support
