#include "support/run_game.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace testing_support {

GameRun RunGame(const std::vector<std::string>& args) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    close(pipefd[1]);
    // The game follows the system's language: the runs of the tests read English.
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    std::vector<char*> argv;
    std::string binary = COALSIDE_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(pipefd[1]);
  GameRun r;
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
