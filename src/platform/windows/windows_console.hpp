// The Windows host terminal: keys from the console's input records, the
// screen drawn through the console API; or, when stdin/stdout are not a
// console (a pipe, a file), keys as plain bytes and the plain text stream,
// byte for byte as on every host.
#pragma once

#include <memory>

#include "console/terminal.hpp"

namespace regstep {

class WindowsConsole : public Terminal {
 public:
  WindowsConsole();            // stdin and stdout, each taken as the console when it is one
  ~WindowsConsole() override;  // hands the console back as it was
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  int readKey() override;
  void show(const Screen& screen) override;
  bool keysFromPerson() const;  // the keys come from the console
  // Keys and screen are a console no other process shares: the one Windows
  // opened for this program (a double click), which closes as it ends.
  bool windowClosesAtExit() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace regstep
