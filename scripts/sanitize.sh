#!/usr/bin/env bash
# Builds the whole game and its tests with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer into their own folder and runs the whole test suite there. Any sanitizer
# report fails the test that caused it (UBSan does not recover; LSan fails at exit).
#
#   scripts/sanitize.sh [BUILD_DIR] [ctest arguments...]
#     BUILD_DIR  default /tmp/build-asan
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-/tmp/build-asan}"
shift || true
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIMBROOK_SANITIZE=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900 "$@"
