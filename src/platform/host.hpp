// The host this program is built for: its terminal and printer types. The
// one place that tells the hosts apart by name; main.cpp builds these.
#pragma once

#ifdef _WIN32
#include "platform/windows/windows_console.hpp"
#include "platform/windows/windows_printer.hpp"
#else
#include "platform/posix/posix_terminal.hpp"
#include "platform/posix/printer_file.hpp"
#endif

namespace regstep {

#ifdef _WIN32
using HostTerminal = WindowsConsole;
using HostPrinter = WindowsPrinter;
constexpr bool kWindowsHost = true;
#else
using HostTerminal = PosixTerminal;
using HostPrinter = PrinterFile;
constexpr bool kWindowsHost = false;
#endif

}  // namespace regstep
