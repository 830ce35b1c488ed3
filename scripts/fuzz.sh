#!/usr/bin/env bash
# Fuzzes one reader of Corvane with libFuzzer under AddressSanitizer and UBSan (clang):
#   scripts/fuzz.sh TARGET SECONDS   builds build/fuzz and fuzzes TARGET for SECONDS seconds
#   scripts/fuzz.sh [--list]         lists the targets
# The corpus grows in build/fuzz/corpus/TARGET across runs; it is seeded from examples/, from
# fuzz/regressions/TARGET and from the OBJ models of Debian's assimp-testmodels. Inputs that
# crash, hang or run out of memory land in build/fuzz/findings/TARGET; replay one with
#   build/fuzz/fuzz/fuzz_TARGET FILE   (CORVANE_FUZZ_VERBOSE=1 shows the readers' messages)
# and, once the reader is fixed, add it to fuzz/regressions/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."

# name|what the input is|dictionary in fuzz/dictionaries|max input bytes|per-input timeout (s)|memory limit (MiB)
# The targets bound their own meshing work (fuzz_support.h), so an input takes milliseconds;
# the timeouts leave room for the slowest legitimate input under the sanitizers, not for a hang.
target_table=(
  "project|a project file followed by its shape2d files (=== NAME lines)|project|16384|30|3072"
  "sketch|a sketch file (.skt)|numbers|16384|30|3072"
  "base_grid|a base grid file (.base)|numbers|16384|10|2048"
  "mesh_file|a per-patch mesh file (OBJ subset)|obj|16384|10|2048"
  "gridize_obj|the textured OBJ of loadRelaxGridize|obj|16384|30|3072"
  "design_steps|a script of design steps (--script)|design_steps|4096|30|3072"
  "save_target|a project name after two bytes that choose what stands at the target and at shape2d|save_target|252|30|2048"
  "point_set|a point-set file after one byte that chooses the reader (odd: x y z s)|numbers|16384|30|2048"
  "fold_file|a FOLD file (ImportFOLD)|fold|16384|30|3072"
)

field() { local IFS='|'; read -r -a parts <<<"$1"; echo "${parts[$2]}"; }

list_targets() {
  echo "usage: scripts/fuzz.sh TARGET SECONDS"
  echo "targets:"
  for row in "${target_table[@]}"; do printf '  %-14s %s\n' "$(field "$row" 0)" "$(field "$row" 1)"; done
}

if [ $# -eq 0 ] || [ "$1" = "--list" ] || [ "$1" = "-l" ]; then
  list_targets
  exit 0
fi
if [ $# -ne 2 ] || ! [[ "$2" =~ ^[1-9][0-9]*$ ]]; then
  list_targets >&2
  exit 2
fi
target=$1 seconds=$2
row=""
for candidate in "${target_table[@]}"; do
  [ "$(field "$candidate" 0)" = "$target" ] && row=$candidate
done
if [ -z "$row" ]; then
  echo "fuzz.sh: unknown target \"$target\"" >&2
  list_targets >&2
  exit 2
fi
dict=$(field "$row" 2) max_len=$(field "$row" 3) timeout=$(field "$row" 4) rss=$(field "$row" 5)

# clang and its libFuzzer and OpenMP runtimes only serve fuzzing: installed here, not for every build.
scripts/install-deps.sh clang libclang-rt-14-dev libomp-14-dev

build=$PWD/build/fuzz  # absolute: a target may change the current folder (loading a project does)
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCORVANE_FUZZ=ON -DCORVANE_BUILD_TESTS=OFF \
    -DCORVANE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1"
fi
cmake --build "$build" -j1 --target "fuzz_$target"

# Seeds: rebuilt every run from what the repository and Debian hold.
seeds=$build/seeds/$target corpus=$build/corpus/$target findings=$build/findings/$target
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$findings"
cp fuzz/regressions/"$target"/* "$seeds"/ 2>/dev/null || true
obj_models() {
  dpkg -L assimp-testmodels 2>/dev/null | grep -i '\.obj$' | while read -r f; do [ -f "$f" ] && echo "$f"; done
}
case $target in
  project)
    # Each example project with its shape2d files appended, as the target splits them.
    for xml in examples/*/*.xml; do
      seed="$seeds/example_$(basename "$xml" .xml)"
      cat "$xml" >"$seed"
      for f in "$(dirname "$xml")"/shape2d/*; do
        [ -f "$f" ] || continue
        printf '=== %s\n' "$(basename "$f")" >>"$seed"
        sed -e '$a\' "$f" >>"$seed"  # a part mark starts a line
      done
    done ;;
  sketch) for f in examples/*/shape2d/*.skt; do cp "$f" "$seeds/example_$(basename "$f")"; done ;;
  base_grid) for f in examples/*/shape2d/*.base; do cp "$f" "$seeds/example_$(basename "$f")"; done ;;
  mesh_file | gridize_obj) obj_models | while read -r f; do cp "$f" "$seeds/assimp_$(basename "$f")"; done ;;
  design_steps) for f in examples/*/*.cvs; do cp "$f" "$seeds/example_$(basename "$f")"; done ;;
  fold_file) for f in examples/*/*.fold; do cp "$f" "$seeds/example_$(basename "$f")"; done ;;
esac

log=$build/fuzz_$target.log
started=$build/fuzz_$target.started
touch "$started"
echo "fuzz.sh: fuzzing $target for $seconds s (inputs up to $max_len bytes, $timeout s, $rss MiB each)"
status=0
SECONDS=0
# One thread for the folding solves: the machine is shared, and a finding must replay the same.
OMP_NUM_THREADS=1 UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz/fuzz_$target" "$corpus" "$seeds" \
  -max_total_time="$seconds" -max_len="$max_len" -timeout="$timeout" -rss_limit_mb="$rss" \
  -artifact_prefix="$findings/" -print_final_stats=1 -dict="$PWD/fuzz/dictionaries/$dict.dict" 2>&1 | tee "$log" || status=$?

executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
echo "fuzz.sh: $target: ${executions:-?} executions in $SECONDS s; corpus $(ls "$corpus" | wc -l) inputs in $corpus"
new_findings=$(find "$findings" -type f -newer "$started")
if [ -n "$new_findings" ]; then
  echo "fuzz.sh: findings of this run:"
  echo "$new_findings"
else
  echo "fuzz.sh: no findings in this run"
fi
exit "$status"
