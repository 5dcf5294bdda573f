#pragma once
// The signals that end or stop the program. Handlers only take note; the backend acts at its
// next poll, where it is safe to restore the terminal and unwind.
#include <csignal>

namespace quelt {

class SignalTraps {
 public:
  SignalTraps();   // traps SIGINT, SIGTERM, SIGHUP, SIGTSTP and SIGCONT, keeping the old actions
  ~SignalTraps();  // puts the old actions back
  SignalTraps(const SignalTraps&) = delete;
  SignalTraps& operator=(const SignalTraps&) = delete;

  int TakeEndSignal();              // the signal that asks the program to end, or 0
  bool TakeStopRequest();           // a SIGTSTP arrived
  bool TakeContinued();             // a SIGCONT arrived: whoever stopped us may have drawn over us
  void NoteEnd(int signal_number);  // Ctrl-C read as a key ends the program as SIGINT would
  bool AnyNoted() const;            // something for the backend to act on, still untaken
  bool EndNoted() const;            // a signal that ends the program, still untaken
  // Stops the process as job control does; returns once it is continued.
  void StopProcess();

 private:
  struct sigaction old_int_ {
  }, old_term_{}, old_hup_{}, old_tstp_{}, old_cont_{};
};

}  // namespace quelt
