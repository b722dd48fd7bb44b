#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time, starting
# from the real files kept under tests/fuzz/<target>/corpus/ (a saved record, the
# generated atlases and fonts, the level table).
# Usage: scripts/fuzz.sh [build-dir] [seconds per target]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build-fuzz}
seconds=${2:-60}
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUIBLO_BUILD_FUZZ=ON -DQUIBLO_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# Each target and the folder of its seeds.
declare -A seeds=(
  [fuzz_playerdata]=playerdata
  [fuzz_descriptors]=descriptors
  [fuzz_leveltable]=leveltable
)
targets=(fuzz_playerdata fuzz_descriptors fuzz_leveltable)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
export ASAN_OPTIONS=detect_leaks=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for t in "${targets[@]}"; do
  seed="$here/tests/fuzz/${seeds[$t]}/corpus"
  if [ ! -d "$seed" ] || [ -z "$(ls -A "$seed")" ]; then
    echo "no seeds for $t in $seed" >&2
    exit 1
  fi
  # New finds go to the build's corpus; the seeds in the source tree are only read.
  corpus="$build/corpus-$t"
  mkdir -p "$corpus"
  echo "fuzzing $t for ${seconds}s from $(ls "$seed" | wc -l) seeds"
  "$build/bin/$t" -max_total_time="$seconds" -max_len=131072 -print_final_stats=1 "$corpus" "$seed" 2>&1 | tail -n 12
done
