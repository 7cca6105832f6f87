#include "pc/dos/program_runner.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>

#include "pc/dos/line_ends.h"
#include "pc/dos/program_keys.h"
#include "pc/dos/program_leftovers.h"
#include "pc/dos/program_output.h"
#include "pc/dos/program_session.h"
#include "pc/dos/program_spawn.h"
#include "pc/machine.h"

namespace pc {
namespace {

// How long one wait for output lasts, and how often the host gets a tick while
// output keeps flowing: short enough for a live window, long enough not to spin.
constexpr int kPollMs = 10;
constexpr Millis kTickEveryMs = 15;
// How long the rounds of killing what a program left may take before the run
// gives up on what is out of reach (a process blocked in the kernel).
constexpr Millis kKillBoundMs = 2000;

// What an EXIT line becomes: the line's kill character (Ctrl-U), then the
// command in lower case.
constexpr char kExitLine[] = {'\x15', 'e', 'x', 'i', 't', '\r', '\0'};

Millis RealNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// One run of a program: the loop that watches it, and the port the host types to.
class RunningProgram : public ProgramPort {
 public:
  RunningProgram(Machine& machine, const ProgramCall& call, const SpawnedProgram& program,
                 Leftovers& leftovers, const ProcFiles& files)
      : machine_(machine),
        call_(call),
        pid_(program.pid),
        master_(program.master),
        leftovers_(leftovers),
        files_(files),
        // Readable once the program has ended, so the watch wakes for its end at
        // once; without it (an older kernel) the end is asked after each poll.
        exit_fd_(static_cast<int>(syscall(SYS_pidfd_open, program.pid, 0))),
        output_(program.master) {}
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Whatever way the run is left (also by an exception from the output sink or the
  // host), nothing of the program outlives it.
  ~RunningProgram() override {
    output_.Stop();
    if (!exited_) kill(pid_, SIGKILL);
    leftovers_.EndAll(kKillBoundMs);
    if (exit_fd_ >= 0) close(exit_fd_);
    close(master_);
  }

  void Watch();

  void TypeKey(std::uint16_t key_word) override {
    if (IsBreakKey(key_word) && (call_.break_mode == BreakMode::kDos || key_word == 0)) {
      Break();
      return;
    }
    Typed(TerminalBytesForKey(key_word));
  }

  void TypeText(std::string_view text) override { Typed(text); }

  void Break() override {
    if (exited_) return;
    if (call_.break_mode == BreakMode::kTerminal) {
      termios modes{};
      // The termios calls on the master side reach the program's side.
      if (tcgetattr(master_, &modes) == 0) {
        Send(std::string(1, static_cast<char>(modes.c_cc[VINTR])));
      }
      return;
    }
    // DOS echoed "^C" and a line end first, whoever handles the break; what the
    // program wrote before it comes first.
    TakeOutput();
    Deliver("^C\r\n");
    if (ProcessCatchesSignal(files_, pid_, SIGINT)) {
      // As a terminal would: the foreground group, so helpers it started hear it too.
      // The echo stays: the program was broken off.
      const pid_t group = tcgetpgrp(master_);
      if (group <= 0 || killpg(group, SIGINT) != 0) kill(pid_, SIGINT);
      return;
    }
    // The shell's break handler lets the program go on.
    if (call_.on_break) call_.on_break();
  }

  void End() override {
    if (end_requested_) return;
    end_requested_ = true;
    end_deadline_ = RealNow() + call_.end_grace_ms;
    SignalProgram({SIGHUP, SIGCONT});  // a stopped program must see its hang-up
  }

  // What the user typed: sent on, the line followed for EXIT.
  void Typed(std::string_view bytes) {
    if (!call_.exit_in_any_case) {
      Send(bytes);
      return;
    }
    for (const char c : bytes) {
      if (c == '\r' || c == '\n') {
        Send(ExitLine() ? std::string_view(kExitLine) : std::string_view(&c, 1));
        typed_line_.clear();
        line_followed_ = true;
        continue;
      }
      if (c == '\x7f' || c == '\b') {
        if (!typed_line_.empty()) typed_line_.pop_back();
      } else if (c == '\x15') {
        typed_line_.clear();
      } else if (static_cast<unsigned char>(c) < 0x20) {
        line_followed_ = false;  // cursor keys and the like: the line is no longer known
      } else {
        typed_line_.push_back(c);
      }
      Send(std::string_view(&c, 1));
    }
  }

  // The line typed so far is EXIT in some case, and the interpreter itself (no
  // program it started) reads it.
  bool ExitLine() const {
    if (!line_followed_ || tcgetpgrp(master_) != pid_) return false;
    const auto first = typed_line_.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    const auto last = typed_line_.find_last_not_of(' ');
    const std::string_view word = std::string_view(typed_line_).substr(first, last - first + 1);
    if (word.size() != 4 || word == "exit") return false;
    for (std::size_t i = 0; i < 4; ++i) {
      if (std::tolower(static_cast<unsigned char>(word[i])) != "exit"[i]) return false;
    }
    return true;
  }

  void Send(std::string_view bytes) {
    if (exited_ || eof_) return;
    pending_input_.append(bytes);
    FlushInput();
  }

 private:
  void Deliver(std::string_view bytes) {
    if (bytes.empty()) return;
    if (call_.output) {
      call_.output(bytes);
    } else {
      machine_.ConsoleWrite(bytes);
    }
    after_cr_ = bytes.back() == '\r';
  }

  // What the program wrote, with its line ends as DOS delivered them: a lone LF
  // becomes CR LF, a CR LF it wrote itself stays one.
  void DeliverOutput(std::string_view bytes) {
    std::size_t lone = call_.break_mode == BreakMode::kTerminal
                           ? std::string_view::npos
                           : NextLoneLineFeed(bytes, 0, after_cr_);
    // Every LF came after a CR: the bytes go on as they were read, uncopied.
    if (lone == std::string_view::npos) {
      Deliver(bytes);
      return;
    }
    converted_.clear();
    std::size_t from = 0;
    for (; lone != std::string_view::npos; lone = NextLoneLineFeed(bytes, lone + 1, after_cr_)) {
      converted_.append(bytes.substr(from, lone - from));
      converted_.push_back('\r');
      from = lone;
    }
    converted_.append(bytes.substr(from));
    Deliver(converted_);
  }

  // What was read since the last round, delivered: at most the two pieces the
  // ring holds it in, so that a program that never pauses still lets the loop
  // go round.
  void TakeOutput() {
    if (eof_) return;
    for (int piece = 0; piece < 2; ++piece) {
      const std::string_view bytes = output_.Waiting();
      if (bytes.empty()) break;
      DeliverOutput(bytes);
      output_.Taken(bytes.size());
      // Quiet is counted from when the shell has taken the output, so that slow
      // handling of a large block never looks like a program gone quiet.
      last_output_ = RealNow();
    }
    eof_ = output_.Ended();
  }

  void FlushInput() {
    while (!pending_input_.empty()) {
      const ssize_t n = write(master_, pending_input_.data(), pending_input_.size());
      if (n > 0) {
        pending_input_.erase(0, static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        if (n < 0 && errno != EAGAIN) pending_input_.clear();
        return;
      }
    }
  }

  bool LeaderExited() const {
    siginfo_t info{};
    // Not reaped yet: the process id (and so the session id) stays ours until the
    // leftovers of the session are dealt with.
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
  }

  // The running program: its group and the terminal's foreground group (a job
  // it started), and anything it left so far.
  void SignalProgram(std::initializer_list<int> signals) const {
    leftovers_.Signal(signals);
    const pid_t group = tcgetpgrp(master_);
    if (group <= 0 || group == pid_) return;
    for (const int signo : signals) killpg(group, signo);
  }

  // The program has ended: what it left running is hung up, and killed after the
  // grace period. Returns whether the run is over.
  bool AfterExit(Millis now) {
    // What has ended is reaped first: with nothing left, the hang-up reaches the
    // program's own group only, and no list is read for it.
    const bool remain = leftovers_.Remain();
    if (!hung_up_leftovers_) {
      hung_up_leftovers_ = true;
      leftover_deadline_ = now + call_.end_grace_ms;
      leftovers_.Signal({SIGHUP, SIGCONT});
    }
    if (eof_ && !remain) return true;
    if (!killing_leftovers_) {
      if (now < leftover_deadline_) return false;
      killing_leftovers_ = true;
      leftover_deadline_ = now + kKillBoundMs;
    }
    // A round: each process killed hands its children on to this process, for the
    // next round, until none is left.
    leftovers_.Signal({SIGKILL});
    // Past the bound, whatever still holds the terminal is out of reach.
    return now >= leftover_deadline_;
  }

  Machine& machine_;
  const ProgramCall& call_;
  const pid_t pid_;
  const int master_;
  Leftovers& leftovers_;
  const ProcFiles& files_;
  const int exit_fd_;
  std::string pending_input_;
  std::string typed_line_;     // typed since the last line end
  bool line_followed_ = true;  // typed_line_ is what the interpreter's line holds
  bool after_cr_ = false;      // the last byte delivered was a CR
  std::string converted_;
  ProgramOutput output_;
  bool exited_ = false;
  bool eof_ = false;
  bool end_requested_ = false;
  bool killed_ = false;
  bool hung_up_leftovers_ = false;
  bool killing_leftovers_ = false;
  Millis end_deadline_ = 0;
  Millis leftover_deadline_ = 0;
  Millis last_output_ = RealNow();
  Millis last_tick_ = RealNow();
  Millis last_exit_check_ = RealNow();
};

void RunningProgram::Watch() {
  Host& host = machine_.host();
  for (;;) {
    if (!end_requested_ && host.CloseRequested()) End();
    if (end_requested_ && !killed_ && !exited_ && RealNow() >= end_deadline_) {
      killed_ = true;
      SignalProgram({SIGKILL});
      kill(pid_, SIGKILL);
    }
    // Once the terminal is closed there is nothing to read; only the end is awaited.
    std::array<pollfd, 3> fds{};
    nfds_t count = 0;
    if (!eof_) fds[count++] = {output_.Ready(), POLLIN, 0};
    const bool watch_input = !eof_ && !pending_input_.empty();
    const nfds_t input_at = count;
    if (watch_input) fds[count++] = {master_, POLLOUT, 0};
    const bool watch_end = !exited_ && exit_fd_ >= 0;
    const nfds_t end_at = count;
    if (watch_end) fds[count++] = {exit_fd_, POLLIN, 0};
    const int ready = poll(fds.data(), count, kPollMs);
    bool ask_end = !watch_end;  // without the descriptor, after every poll
    // A reading thread's output is taken every round (less than a large block
    // wakes no one); the shell reads the terminal only when it has something.
    if (output_.Threaded() || (ready > 0 && !eof_ && fds[0].revents != 0)) TakeOutput();
    if (ready > 0) {
      if (watch_input && (fds[input_at].revents & POLLOUT)) FlushInput();
      if (watch_end && fds[end_at].revents != 0) ask_end = true;
    }
    const Millis now = RealNow();
    machine_.speaker().Update(machine_.clock().Now());  // a bell the output rang ends in time
    // While output flows the program's end is asked after once a tick, not once a read.
    if (!exited_ && (ask_end || ready <= 0 || now - last_exit_check_ >= kTickEveryMs)) {
      last_exit_check_ = now;
      exited_ = LeaderExited();
    }
    if (exited_ && AfterExit(now)) return;
    if (ready == 0 || now - last_tick_ >= kTickEveryMs) {
      last_tick_ = now;
      host.ProgramTick(*this, now - last_output_);
    }
  }
}

std::uint16_t ProgramRunner::Run(const ProgramCall& call) {
  return_code_ = 0;
  SpawnRequest request;
  request.path = call.path;
  request.args.push_back(call.path);
  for (auto& word : SplitCommandTail(call.tail)) request.args.push_back(std::move(word));
  request.environment =
      MergeEnvironment(MergeEnvironment(ProcessEnvironment(), {"TERM=dumb"}), call.environment);
  request.directory = call.directory;
  request.columns = call.columns;
  request.rows = call.rows;
  request.terminal_signals = call.break_mode == BreakMode::kTerminal;
  // A program of the shell's gets its line ends made here, so that a CR LF it
  // writes itself arrives once; an interpreter's terminal keeps its own rules.
  request.line_feed_as_crlf = call.break_mode == BreakMode::kTerminal;

  // What a program starts and leaves behind (in a session of its own too) comes
  // to this process, to be ended with the program's run.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  Leftovers leftovers(files_);
  SpawnedProgram spawned;
  if (const std::uint16_t code = SpawnOnTerminal(request, spawned); code != 0) return code;
  leftovers.Started(spawned.pid);
  {
    RunningProgram program(machine_, call, spawned, leftovers, files_);
    running_ = &program;
    struct Forget {
      RunningProgram*& running;
      ~Forget() { running = nullptr; }
    } forget{running_};
    program.Watch();
  }
  return_code_ = leftovers.ReturnCode();
  return 0;
}

std::uint16_t ProgramRunner::RunDos(std::string_view dos_path, std::string_view tail,
                                    ProgramCall call) {
  const Dos& dos = machine_.dos();
  const auto host = dos.HostPathOf(dos_path);
  if (!host) {
    const auto cut = dos_path.find_last_of("\\/:");
    const auto name = cut == std::string_view::npos ? dos_path : dos_path.substr(cut + 1);
    return DeviceOf(name) != DosDevice::kNone ? dos_error::kAccessDenied : dos_error::kPathNotFound;
  }
  call.path = *host;
  call.tail = std::string(tail);
  if (const auto current = dos.CurrentDirectory(); current.ok()) {
    call.directory = dos.HostPathOf(current.value).value_or(std::string());
  }
  call.environment.insert(call.environment.begin(),
                          "KORVANE_DRIVES=" + dos.DrivesEnvironmentText());
  return Run(call);
}

void ProgramRunner::SendInput(std::string_view bytes) {
  if (running_) running_->Send(bytes);
}

}  // namespace pc
