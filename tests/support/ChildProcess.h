/*
 * The constructor starts a thread that spawns the program with two pipes as its standard input and
 * output, writes the input, reads until end of file and waits for the exit. The owner polls
 * IsDone, and reads the output and status only once it returns true. Destruction joins the thread,
 * so it blocks until the child has finished.
 */
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// Runs the program with its arguments (no shell), feeds it the input and gathers what it writes,
// on a thread of its own, so that the GUI thread can keep answering the selection meanwhile.
class ChildProcess {
 public:
  ChildProcess(std::vector<std::string> arguments, std::string input)
      : thread([this, arguments = std::move(arguments), input = std::move(input)] { Run(arguments, input); }) {}
  ~ChildProcess() { thread.join(); }
  bool IsDone() const { return done.load(); }
  const std::string& GetOutput() const { return output; }
  // The raw status from waitpid, to be taken apart with WIFEXITED and WEXITSTATUS; -1 when a pipe
  // or the spawn failed.
  int GetStatus() const { return status; }

 private:
  void Run(const std::vector<std::string>& arguments, const std::string& input) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return Finish(-1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // File actions run in the order added, so the pipe ends are closed after their duplicates are
    // in place.
    for (int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) posix_spawn_file_actions_addclose(&actions, end);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    // While the parent held this write end, the read loop would never see end of file.
    close(fromChild[1]);
    if (spawned == 0 && !input.empty()) {
      const ssize_t written = write(toChild[1], input.data(), input.size());
      (void)written;
    }
    close(toChild[1]);
    char buffer[4096];
    for (ssize_t got; (got = read(fromChild[0], buffer, sizeof buffer)) > 0;) output.append(buffer, std::size_t(got));
    close(fromChild[0]);
    int result = -1;
    if (spawned == 0) waitpid(pid, &result, 0);
    Finish(result);
  }
  void Finish(int result) {
    status = result;
    // Set last: a reader that sees true also sees the finished output and status.
    done.store(true);
  }

  std::string output;
  int status = -1;
  std::atomic<bool> done{false};
  // Declared last, so the members that Run uses are initialized before the thread starts.
  std::thread thread;
};
