#!/usr/bin/env bash
# Builds every fuzz target of this folder (fuzz_<name>.cpp) with clang's libFuzzer and the
# address and undefined-behaviour sanitizers, and runs each for a bounded time. Fails on any
# crash, sanitizer report or broken property.
#
#   tests/fuzz/run-fuzzers.sh [SECONDS] [WORK_DIR] [NAME...]
#     SECONDS   run time per target (default 60)
#     WORK_DIR  where binaries, the growing corpora and crash files go (default build/fuzz)
#     NAME...   only these targets (default: all)
#
# A target's first comment lines say what it needs (paths relative to the project):
#   // fuzz-sources: <our .cpp files compiled into it>
#   // fuzz-includes: <include folders>
#   // fuzz-qt: <Qt6 modules, e.g. Core Gui>
#   // fuzz-flags: <further compiler flags, folders named from the project root> (optional)
# and, for a target that also compiles C code (the vendored speech engine):
#   // fuzz-c-sources: <.c files, or @LIST: the files LIST names, one a line, from LIST's folder>
#   // fuzz-c-includes: <include folders of the C files>
#   // fuzz-c-flags: <further flags for the C files>
# Seed inputs live in seeds/<name>/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds="${1:-60}"
work="${2:-$root/build/fuzz}"
shift $(( $# > 2 ? 2 : $# )) || true
only=("$@")

command -v clang++ >/dev/null || { echo "run-fuzzers: clang++ is missing (bash scripts/install-deps.sh)" >&2; exit 1; }
mkdir -p "$work"
work="$(cd "$work" && pwd)"

targets=()
for src in "$here"/fuzz_*.cpp; do
  name="$(basename "$src" .cpp)"; name="${name#fuzz_}"
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " =~ " $name " ]]; then continue; fi
  targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "run-fuzzers: no targets" >&2; exit 1; }

field() { sed -n "s|^// $1: *||p" "$2" | head -1; }

# The C files a target names (fuzz-c-sources), one absolute path a line.
c_files() {
  local s list
  for s in $(field fuzz-c-sources "$1"); do
    if [[ $s == @* ]]; then
      list="$root/${s#@}"
      sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$list" | while read -r f; do echo "$(dirname "$list")/$f"; done
    else
      echo "$root/$s"
    fi
  done
}

# Compiles a target's C files into objects of their own (kept while the file, its headers and
# the flags stay the same), at most 4 at a time; prints the objects.
build_c() {
  local name="$1" src="$here/fuzz_$1.cpp" odir="$work/obj_$1"
  local cflags=(-g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                -fno-omit-frame-pointer)
  local inc headers=()
  for inc in $(field fuzz-c-includes "$src"); do
    cflags+=("-I$root/$inc")
    while IFS= read -r h; do headers+=("$h"); done < <(find "$root/$inc" -name '*.h')
  done
  read -r -a extra <<< "$(field fuzz-c-flags "$src")"
  cflags+=("${extra[@]}")
  mkdir -p "$odir"
  [ "$(cat "$odir/flags" 2>/dev/null)" = "${cflags[*]}" ] || { rm -f "$odir"/*.o; echo "${cflags[*]}" > "$odir/flags"; }
  local newest=""
  for h in "${headers[@]}"; do [ -z "$newest" ] || [ "$h" -nt "$newest" ] && newest="$h"; done
  local c obj pids=()
  while IFS= read -r c; do
    obj="$odir/$(echo "${c#"$root"/}" | tr '/' '_').o"
    echo "$obj"
    if [ "$obj" -nt "$c" ] && { [ -z "$newest" ] || [ "$obj" -nt "$newest" ]; }; then continue; fi
    clang "${cflags[@]}" -c "$c" -o "$obj.tmp" >&2 && mv "$obj.tmp" "$obj" &
    pids+=($!)
    while [ "$(jobs -rp | wc -l)" -ge 4 ]; do sleep 0.2; done
  done < <(c_files "$src")
  local p ok=0
  for p in "${pids[@]}"; do wait "$p" || ok=1; done
  return $ok
}

build() {
  cd "$root" # flags name folders from the project root
  local name="$1" src="$here/fuzz_$1.cpp"
  local sources includes qt flags=() files=() objects=()
  sources="$(field fuzz-sources "$src")"; includes="$(field fuzz-includes "$src")"; qt="$(field fuzz-qt "$src")"
  for s in $sources; do files+=("$root/$s"); done
  if [ -n "$(field fuzz-c-sources "$src")" ]; then
    local listing
    listing="$(build_c "$name")" || return 1
    while IFS= read -r o; do objects+=("$o"); done <<< "$listing"
  fi
  read -r -a more <<< "$(field fuzz-flags "$src")"
  flags+=("${more[@]}")
  # Includes name their folder ("text/TextCodec8.h", "language/LQNPLang.h").
  flags+=("-I$root" "-I$root/platform")
  local mods=()
  for m in ${qt:-Core}; do mods+=("Qt6$m"); done
  # Only rebuild when a source is newer than the binary.
  local bin="$work/fuzz_$name"
  if [ -x "$bin" ]; then
    local stale=0
    for f in "$src" "${files[@]}" "${objects[@]}" $(for i in $includes; do ls "$root/$i"/*.h 2>/dev/null; done); do
      [ "$f" -nt "$bin" ] && stale=1
    done
    [ $stale -eq 0 ] && return 0
  fi
  clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -fno-omit-frame-pointer "${flags[@]}" $(pkg-config --cflags "${mods[@]}") \
    "$src" "${files[@]}" "${objects[@]}" -o "$bin.tmp" $(pkg-config --libs "${mods[@]}") \
    && mv "$bin.tmp" "$bin"
}

# Build in parallel (at most 4 at a time), then run one after the other.
pids=(); names=()
for t in "${targets[@]}"; do
  build "$t" > "$work/build_$t.log" 2>&1 & pids+=($!); names+=("$t")
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do sleep 0.2; done
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "run-fuzzers: building ${names[$i]} failed:" >&2; cat "$work/build_${names[$i]}.log" >&2; failed=1
  fi
done
[ $failed -eq 0 ] || exit 1

for t in "${targets[@]}"; do
  corpus="$work/corpus_$t"; mkdir -p "$corpus" "$work/crashes"
  seeds=(); [ -d "$here/seeds/$t" ] && seeds=("$here/seeds/$t")
  echo "run-fuzzers: $t for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
       QT_QPA_PLATFORM=offscreen "$work/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=2048 \
       -timeout=10 -max_len=65536 -print_final_stats=0 -artifact_prefix="$work/crashes/${t}-" \
       "$corpus" "${seeds[@]}" > "$work/run_$t.log" 2>&1; then
    echo "run-fuzzers: $t FAILED (crash file in $work/crashes):" >&2
    tail -40 "$work/run_$t.log" >&2
    failed=1
  else
    grep -E '^Done|#[0-9]+.*DONE' "$work/run_$t.log" | tail -1 || true
  fi
done
exit $failed
