#!/usr/bin/env bash
# tools/check-includes on small planted trees: each case is one file under
# src/ with one include, and whether the check lets it through. A wrong
# include must fail the check and be named (file and line) in its output; a
# right one must pass.
set -u
check="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failed=0

# expected | file under src/ | its include
cases=(
  'pass|console/screen.hpp|#include "numbers/number_text.hpp"'
  'pass|job/job_start.cpp|#include "files/text_file.hpp"'
  'pass|results/a.cpp|#include "engine/report.hpp"'
  'pass|platform/posix/a.cpp|#include <unistd.h>'
  'pass|platform/posix/a.cpp|#include "platform/terminal/a.hpp"'
  'pass|platform/windows/a.cpp|#include <windows.h>'
  'pass|platform/host.hpp|#include "platform/posix/a.hpp"'
  'pass|main.cpp|#include "platform/host.hpp"'
  'pass|base/a.hpp|#include <cstdio>'
  'fail|console/screen.hpp|#include "job/job_start.hpp"'
  'fail|files/text_file.cpp|#include "console/console.hpp"'
  'fail|console/console.cpp|#include "files/text_file.hpp"'
  'fail|numbers/number_text.cpp|#include "files/text_file.hpp"'
  'fail|base/runtime_error.cpp|#include "numbers/number_text.hpp"'
  'fail|model/a.cpp|#include "engine/report.hpp"'
  'fail|engine/a.cpp|#include "app/program.hpp"'
  'fail|files/temporaries.cpp|#include <unistd.h>'
  'fail|app/a.cpp|#include <windows.h>'
  'fail|app/a.cpp|#include "platform/host.hpp"'
  'fail|console/a.cpp|#include "platform/terminal/a.hpp"'
  'fail|platform/terminal/a.cpp|#include "platform/posix/a.hpp"'
  'fail|platform/terminal/a.cpp|#include <termios.h>'
  'fail|platform/posix/a.cpp|#include "platform/windows/a.hpp"'
  'fail|platform/posix/a.cpp|#include <windows.h>'
  'fail|platform/windows/a.cpp|#include <sys/stat.h>'
  'fail|job/a.cpp|#include "a.hpp"'
  'fail|job/a.cpp|#include "support/session.hpp"'
  'fail|extra/a.cpp|#include <string>'
)

for entry in "${cases[@]}"; do
  IFS='|' read -r expected file line <<<"$entry"
  tree="$tmp/case/src"
  rm -rf "$tmp/case"
  mkdir -p "$tree/$(dirname "$file")"
  # A right include before the planted one, so the check reads past it.
  printf '#include <string>\n%s\n' "$line" >"$tree/$file"
  out="$("$check" "$tree")"
  status=$?
  if [ "$expected" = pass ]; then
    if [ "$status" -ne 0 ]; then
      echo "FAILED: $file with $line was refused: $out"
      failed=1
    fi
  elif [ "$status" -ne 1 ] || ! grep -qF "src/$file:" <<<"$out"; then
    echo "FAILED: $file with $line was let through (status $status): $out"
    failed=1
  fi
done
exit "$failed"
