// Placeholder terminal: plain bytes in, plain text out.
#include "platform/posix_terminal.hpp"

#include <unistd.h>

#include <string>

#include "job/runtime_error.hpp"
#include "job/screen.hpp"

namespace regstep {

// Reads keys byte by byte from standard input and writes the screen's transcript to standard
// output without its carriage returns. pendingCr lasts between readKey calls, so that CR LF counts
// as one Enter.
struct PosixTerminal::Impl {
  bool pendingCr = false;
};

PosixTerminal::PosixTerminal() : impl_(std::make_unique<Impl>()) {}
PosixTerminal::~PosixTerminal() = default;

int PosixTerminal::readKey() {
  for (;;) {
    unsigned char byte = 0;
    ssize_t got = ::read(0, &byte, 1);
    // End of input (0) throws as well as a read error.
    if (got <= 0) throw RuntimeError(kDeviceReadFault, "keyboard read");
    if (byte == '\n') {
      if (impl_->pendingCr) {
        impl_->pendingCr = false;
        continue;
      }
      return kKeyEnter;
    }
    impl_->pendingCr = byte == '\r';
    return byte;
  }
}

void PosixTerminal::show(Screen& screen) {
  std::string text = screen.takeTranscript();
  std::string out;
  for (char ch : text)
    if (ch != '\r') out += ch;
  size_t done = 0;
  // write may take only part of the text; done marks where the next call resumes.
  while (done < out.size()) {
    ssize_t n = ::write(1, out.data() + done, out.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

bool PosixTerminal::keysFromPerson() const { return ::isatty(0) != 0; }

}  // namespace regstep
