#!/usr/bin/env bash
# Builds the fuzz targets with clang 16 (libFuzzer, AddressSanitizer, UBSan) in build/fuzz
# and runs them. The build is also the tree's clang build: the project's warnings are errors
# here as in ./test's gcc build, over every library the game links and the game itself.
#   tools/fuzz.sh                  each target over 2000 inputs (what ./test runs)
#   tools/fuzz.sh --long [SECS]    each target for SECS seconds (default 600), in turn
#   tools/fuzz.sh --long SECS NAME one target (prefs, content, mesh, scenario)
# Crashing inputs land in build/fuzz/fuzz_found/NAME-crash-*; new inputs that reach new code
# in build/fuzz/fuzz_found/NAME (copy the telling ones into tests/fuzz/NAME/corpus). A target
# that crashes does not stop the others: every failed target and the inputs it left are listed
# at the end, and the exit status is 1.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh clang-16 libclang-rt-16-dev >&2
build=build/fuzz
jobs=${CP_JOBS:-$(nproc)}
CC=clang-16 CXX=clang++-16 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCP_FUZZ=ON \
  -DCP_BUILD_TESTS=OFF -DCP_BUILD_BENCH=OFF -DCP_WERROR=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
cmake --build "$build" -j"$jobs" --target fuzzers citypatrol
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
mkdir -p "$build/fuzz_found"
start="$build/fuzz_found/.started"
touch "$start"
if [ "${1:-}" = "--long" ]; then
  secs=${2:-600}
  names=("${@:3}")
  [ ${#names[@]} -eq 0 ] && names=(prefs content mesh scenario)
  for n in "${names[@]}"; do
    mkdir -p "$build/fuzz_found/$n"
    if ! "$build/tests/fuzz/${n}_fuzz" -max_total_time="$secs" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
      -artifact_prefix="$build/fuzz_found/$n-" "$build/fuzz_found/$n" "tests/fuzz/$n/corpus"; then
      failed+=("$n")
    fi
  done
else
  # ctest runs every target whatever the others do; its summary names the failed ones.
  ctest --test-dir "$build" -L fuzz --output-on-failure -j"$jobs" || failed+=("(see the ctest summary above)")
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  # The inputs this run left (crash, leak, oom, timeout), each to be fixed and kept in the corpus.
  find "$build/fuzz_found" -maxdepth 1 -type f -newer "$start" -name '*-*-*' -printf 'fuzz: input left: %p\n' >&2
  exit 1
fi
