/*
 * The handlers do nothing but store into three process-wide flags, and the Take methods hand each
 * note over once, clearing it as they do. The constructor installs the handlers and the destructor
 * puts the former actions back. StopProcess has to step round its own SIGTSTP handler to stop for
 * real, and then drops the notes that stop left behind.
 */
#include "platform/terminal/terminal_signals.h"

namespace quelt {
namespace {

// A signal handler can only reach process-wide state; one terminal exists per process.
volatile std::sig_atomic_t g_end_signal = 0;
volatile std::sig_atomic_t g_stop_requested = 0;
volatile std::sig_atomic_t g_continued = 0;

// The latest signal wins here: SIGINT and then SIGTERM, both untaken, leave 15.
extern "C" void NoteEndSignal(int signal_number) { g_end_signal = signal_number; }
extern "C" void NoteStopSignal(int) { g_stop_requested = 1; }
extern "C" void NoteContinueSignal(int) { g_continued = 1; }

void Trap(int signal_number, void (*handler)(int), struct sigaction& old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait in poll() wakes up at once
  sigaction(signal_number, &action, &old);
}

}  // namespace

SignalTraps::SignalTraps() {
  // Cleared before the traps go in, so a signal that arrives during the set-up keeps its note.
  g_end_signal = 0;
  g_stop_requested = 0;
  g_continued = 0;
  Trap(SIGINT, NoteEndSignal, old_int_);
  Trap(SIGTERM, NoteEndSignal, old_term_);
  Trap(SIGHUP, NoteEndSignal, old_hup_);
  Trap(SIGTSTP, NoteStopSignal, old_tstp_);
  Trap(SIGCONT, NoteContinueSignal, old_cont_);
}

SignalTraps::~SignalTraps() {
  sigaction(SIGINT, &old_int_, nullptr);
  sigaction(SIGTERM, &old_term_, nullptr);
  sigaction(SIGHUP, &old_hup_, nullptr);
  sigaction(SIGTSTP, &old_tstp_, nullptr);
  sigaction(SIGCONT, &old_cont_, nullptr);
}

int SignalTraps::TakeEndSignal() {
  const int signal_number = g_end_signal;
  if (signal_number == 0) return 0;
  g_end_signal = 0;
  return signal_number;
}

bool SignalTraps::TakeStopRequest() {
  if (g_stop_requested == 0) return false;
  g_stop_requested = 0;
  return true;
}

bool SignalTraps::TakeContinued() {
  if (g_continued == 0) return false;
  g_continued = 0;
  return true;
}

bool SignalTraps::AnyNoted() const {
  return g_end_signal != 0 || g_stop_requested != 0 || g_continued != 0;
}

bool SignalTraps::EndNoted() const { return g_end_signal != 0; }

// Unlike the handler, this keeps an end signal already noted, so a typed Ctrl-C does not change
// the exit status.
void SignalTraps::NoteEnd(int signal_number) {
  if (g_end_signal == 0) g_end_signal = signal_number;
}

void SignalTraps::StopProcess() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &default_action, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  // While blocked, SIGTSTP would only stay pending and raise would return without stopping.
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  // Stops here until SIGCONT; in an orphaned process group the kernel drops it instead.
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  g_stop_requested = 0;
  // The SIGCONT that woke the process also ran our handler; its note belongs to this stop.
  g_continued = 0;
}

}  // namespace quelt
