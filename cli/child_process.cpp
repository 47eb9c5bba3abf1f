#include "cli/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace glyphora::cli {

namespace {

// The pipe's two ends, closed when the run is over however it went.
struct Pipe {
  int read_end = -1;
  int write_end = -1;
  ~Pipe() {
    if (read_end >= 0) ::close(read_end);
    if (write_end >= 0) ::close(write_end);
  }
};

std::string Read_All(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return text;
    }
  }
}

int Spawn(const std::vector<std::string>& argv, int stdout_fd, pid_t& pid) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, stdout_fd, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int error = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

}  // namespace

Child_Output Run_Child(const std::vector<std::string>& argv) {
  Child_Output result;
  Pipe pipe;
  int ends[2];
  // Close-on-exec, so that the child holds no copy of the read end and the
  // write end it gets is only its standard output: the read below then ends
  // when the child does.
  if (argv.empty() || ::pipe2(ends, O_CLOEXEC) != 0) {
    result.start_error = argv.empty() ? EINVAL : errno;
    return result;
  }
  pipe.read_end = ends[0];
  pipe.write_end = ends[1];
  pid_t pid = 0;
  result.start_error = Spawn(argv, pipe.write_end, pid);
  if (result.start_error != 0) return result;
  result.started = true;
  ::close(pipe.write_end);
  pipe.write_end = -1;
  result.out = Read_All(pipe.read_end);
  int status = 0;
  pid_t waited = 0;
  do {
    waited = ::waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  result.exited = waited == pid && WIFEXITED(status);
  if (result.exited) result.exit_code = WEXITSTATUS(status);
  return result;
}

}  // namespace glyphora::cli
