// The host terminal: raw keys from a tty (escape sequences decoded into the
// two-code form) and ANSI output rendered from the screen model; or, when
// stdin/stdout are not terminals, keys as plain bytes and the plain text stream.
#pragma once

#include <memory>

#include "console/terminal.hpp"

namespace regstep {

class PosixTerminal : public Terminal {
 public:
  struct Options {
    int inputFd = 0;
    int outputFd = 1;
    bool keysFromTerminal = false;  // decode escape sequences (raw mode too, when a tty)
    bool screenIsTerminal = false;  // ANSI rendering instead of the plain text stream
    int rows = 0;                   // the terminal's size; 0: asked of outputFd
    int columns = 0;
  };

  PosixTerminal();  // stdin and stdout, each taken as a terminal when it is a tty
  explicit PosixTerminal(const Options& options);
  ~PosixTerminal() override;  // restores the terminal
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  int readKey() override;
  void show(const Screen& screen) override;
  bool keysAreUtf8() const override { return true; }
  bool keysFromPerson() const;  // the keys come from a tty

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace regstep
