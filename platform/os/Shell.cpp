#include "platform/os/Shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/os/Paths.h"

extern char** environ;

namespace os {

namespace {

// posix_spawn does the fork and exec without running our code in between, so
// a game with many threads cannot deadlock in the child, and it reports a
// failed exec (missing file, not executable, bad folder) as its result.
bool Spawn(const std::string& file, const std::vector<std::string>& args, const std::string& cwd, bool search) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(file.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawnattr_t attr;
  if (::posix_spawnattr_init(&attr) != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  // The program keeps no descriptor of ours beyond the standard three (a
  // listening socket it held would keep the game's port busy after the game
  // ends), and gets default handling of the signals a game tends to ignore.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  bool ok = ::posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 &&
            (cwd.empty() || ::posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str()) == 0) &&
            ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
            ::posix_spawnattr_setsigmask(&attr, &none) == 0 && ::posix_spawnattr_setsigdefault(&attr, &defaults) == 0;
  pid_t pid = -1;
  if (ok) {
    int rc = search ? ::posix_spawnp(&pid, file.c_str(), &actions, &attr, argv.data(), environ)
                    : ::posix_spawn(&pid, file.c_str(), &actions, &attr, argv.data(), environ);
    ok = rc == 0;
  }
  ::posix_spawnattr_destroy(&attr);
  ::posix_spawn_file_actions_destroy(&actions);
  if (!ok) return false;
  // The program is our child: a waiter of its own collects it when it ends,
  // so no zombie is left and the game never blocks on it.
  try {
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the program still runs and is collected at exit.
  }
  return true;
}

}  // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingFolder) {
  std::error_code ec;
  std::string path = std::filesystem::absolute(ResolvePath(program), ec).string();
  if (ec || ::access(path.c_str(), X_OK) != 0) return false;
  std::string cwd = workingFolder.empty() ? std::string() : ResolvePath(workingFolder);
  return Spawn(path, args, cwd, false);
}

bool OpenDocument(const std::string& target) {
  if (target.empty()) return false;
  return Spawn("xdg-open", {target}, std::string(), true);
}

}  // namespace os
