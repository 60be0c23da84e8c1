// The host terminal: raw keys from a tty (escape sequences decoded into the
// two-code form) and ANSI output rendered from the screen model; or, when
// stdin/stdout are not terminals, keys as plain bytes and the plain text stream.
#pragma once

#include <memory>

#include "job/terminal.hpp"

namespace regstep {

class PosixTerminal : public Terminal {
 public:
  PosixTerminal();
  ~PosixTerminal() override;  // restores the terminal
  int readKey() override;
  void show(Screen& screen) override;
  bool keysFromPerson() const;  // stdin is a terminal

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace regstep
