#pragma once
// A network of one fake board for the modem's tests: the test plays the board's side of the
// connection, and sees what reached it and whether the modem hung up. A secure shell's board
// may ask questions first.
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/network.h"

namespace quelt::test {

// The far end of one fake connection, kept by the test after the modem lets go of the link.
struct FakeBoard {
  NetState state = NetState::Connecting;
  std::string to_send;   // what the board sends next
  std::string received;  // what reached it
  bool takes_writes = true;
  bool closed_by_modem = false;
  Wake wake;                           // what the link says to wait on
  std::deque<LinkQuestion> questions;  // asked one after the other
  std::vector<std::string> answers;    // what the user answered; "<refused>" for a refusal
  std::string failure;                 // why the connection failed, as the link says
  bool working_locally = false;        // as the link says
};

class FakeLink final : public NetLink {
 public:
  explicit FakeLink(std::shared_ptr<FakeBoard> board) : board_(std::move(board)) {}
  ~FakeLink() override { board_->closed_by_modem = true; }
  NetState State() override { return board_->state; }
  std::string Read() override { return std::exchange(board_->to_send, {}); }
  bool Write(std::string_view bytes) override {
    if (!board_->takes_writes) return false;
    board_->received += bytes;
    return true;
  }
  Wake NextWake() override { return board_->wake; }
  std::string Failure() override { return board_->failure; }
  bool WorkingLocally() override { return board_->working_locally; }
  std::optional<LinkQuestion> Question() override {
    if (board_->questions.empty()) return std::nullopt;
    return board_->questions.front();
  }
  void Answer(const SecretText& answer) override { Take(std::string(answer.View())); }
  void Refuse() override {  // a refusal ends the connection, as every real one does
    Take("<refused>");
    board_->state = NetState::Refused;
  }

 private:
  void Take(std::string answer) {
    if (board_->questions.empty()) return;
    board_->questions.pop_front();
    board_->answers.push_back(std::move(answer));
  }
  std::shared_ptr<FakeBoard> board_;
};

struct FakeNetwork final : Network {
  std::unique_ptr<NetLink> Connect(const std::string& host, std::uint16_t port) override {
    asked.push_back(host + ":" + std::to_string(port));
    return std::make_unique<FakeLink>(board);
  }
  std::unique_ptr<NetLink> ConnectSsh(const SshLogin& login) override {
    asked.push_back("ssh " + login.user + "@" + login.host + ":" + std::to_string(login.port));
    return std::make_unique<FakeLink>(board);
  }
  std::shared_ptr<FakeBoard> board = std::make_shared<FakeBoard>();
  std::vector<std::string> asked;
};

}  // namespace quelt::test
