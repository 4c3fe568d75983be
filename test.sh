#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
. .ci/common.sh
install_packages $TEST_PACKAGES
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON >/dev/null
cmake --build build/test -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build/test
status=0
ctest --output-on-failure -j "$(nproc)" || status=$?
# CTest lists the tests it skipped; each one's own reason follows.
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3; reason = "" }
     take { reason = $0; take = 0 }
     /: Skipped$/ { take = 1 }
     /^Skip regular expression found in output/ {
         print "Skipped " name ": " (reason != "" ? reason : "see its output in Testing/Temporary/LastTest.log") }' \
    Testing/Temporary/LastTest.log 2>/dev/null || true
exit "$status"
