#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every target for SECONDS seconds,
# two at a time.
#   fuzz.sh [SECONDS] [TARGET...]     (default 600 seconds, every target)
#
# The readers' targets (fuzz_bmp, fuzz_gif, fuzz_jpeg, fuzz_jpeg_dc, fuzz_png,
# fuzz_webp, and fuzz_webp_frames for an animation's every frame; fuzz_animation
# for the frames of an animated GIF or WebP composed) are built in
# pictures/fuzz and start from the seed pictures in pictures/fuzz/seeds; the
# whole path's (fuzz_text_art) in cli/fuzz, from cli/fuzz/seeds/text_art;
# the Exif orientation's (fuzz_exif) in pictures/fuzz, from
# pictures/fuzz/exif_seeds.
# Each keeps what it learns in build/fuzz/corpus/TARGET. A crash, a leak, an
# input slower than the time limit or one that takes more memory than the
# limit is written to build/fuzz/findings/ and reported at the end; copy each
# one into pictures/tests/regression/ once it is fixed (a whole-path input
# named text_art-...), where the native tests of the readers and of the front
# end read it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${1:-600}
shift || true
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(fuzz_bmp fuzz_gif fuzz_jpeg fuzz_jpeg_dc fuzz_png fuzz_webp fuzz_webp_frames fuzz_animation fuzz_exif
                                        fuzz_text_art)
parallel=${GLYPHORA_FUZZ_JOBS:-2}
# Per input. The largest picture the front end accepts, 8192 x 8192 pixels,
# fits in a 64 KB PNG and takes about 15 s to decode under the sanitizers on a
# busy machine: an input slower than the limit is a finding.
time_limit=${GLYPHORA_FUZZ_TIMEOUT:-25}
memory_limit_mb=${GLYPHORA_FUZZ_RSS_MB:-2048}

bash scripts/setup.sh --fuzz

build=build/fuzz
# FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION, as OSS-Fuzz names it: the PNG
# reader then lets wrong chunk checksums through.
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link -fno-omit-frame-pointer"
sanitizers+=" -DFUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION"
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHORA_FUZZ=ON \
  -DCMAKE_C_FLAGS="$sanitizers" -DCMAKE_CXX_FLAGS="$sanitizers" >/dev/null
cmake --build "$build" -j"$parallel" --target "${targets[@]}"

# The folder of the target's sources, as of its program in the build tree.
folder_of() {
  case "$1" in
    fuzz_text_art) echo cli/fuzz ;;
    *) echo pictures/fuzz ;;
  esac
}
seeds_of() {
  case "$1" in
    fuzz_bmp) echo pictures/fuzz/seeds/bmp ;;
    fuzz_gif | fuzz_animation) echo pictures/fuzz/seeds/gif ;;
    fuzz_jpeg) echo pictures/fuzz/seeds/jpeg ;;
    fuzz_jpeg_dc) echo pictures/fuzz/seeds/jpeg_dc ;;
    fuzz_png) echo pictures/fuzz/seeds/png ;;
    fuzz_exif) echo pictures/fuzz/exif_seeds ;;
    fuzz_webp | fuzz_webp_frames) echo pictures/fuzz/seeds/webp ;;
    fuzz_text_art) echo cli/fuzz/seeds/text_art ;;
  esac
}

mkdir -p "$build/findings" "$build/logs"
run_target() {
  local target=$1 corpus="$build/corpus/$1"
  mkdir -p "$corpus"
  echo "fuzz: $target for $seconds s" >&2
  local status=0
  "$build/$(folder_of "$target")/$target" "$corpus" "$(seeds_of "$target")" \
    -max_total_time="$seconds" -timeout="$time_limit" -rss_limit_mb="$memory_limit_mb" \
    -malloc_limit_mb="$memory_limit_mb" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" >"$build/logs/$target.log" 2>&1 || status=$?
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^Done ' "$build/logs/$target.log" | sed "s/^/fuzz: $target: /" >&2 || true
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $target stopped on a finding (exit $status); see $build/logs/$target.log" >&2
  fi
  return "$status"
}

failed=0
pids=()
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$parallel" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

if compgen -G "$build/findings/*" >/dev/null; then
  echo "fuzz: findings:" >&2
  ls -l "$build/findings" >&2
  failed=1
fi
exit "$failed"
