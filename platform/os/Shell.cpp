#include "platform/os/Shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/os/Paths.h"

extern char** environ;

namespace os {

namespace {

bool Spawn(const std::string& file, const std::vector<std::string>& args, const std::string& cwd, bool search) {
  // A child that only sets its folder and execs; a double fork leaves no zombie.
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (::fork() != 0) ::_exit(0);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(file.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (search)
      ::execvp(file.c_str(), argv.data());
    else
      ::execv(file.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
