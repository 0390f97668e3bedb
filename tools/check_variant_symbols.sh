#!/usr/bin/env bash
# Fails when code compiled for one vector variant can be linked in place of
# code of another variant. Every source of every module in sources.txt is
# compiled at -O0 and -O2 with g++ and with clang++ (each with the list's
# flags for its variant where the variant's target is this machine's), and
# every global function that an object of a vector variant defines, weak and
# COMDAT ones included (inline functions, template instances), must be
# defined by no object of another variant of the same module: the linker
# keeps one copy of such a symbol, and if it kept the AVX2 one, a processor
# without AVX2 would run AVX2 instructions. Data (a shared constant table)
# holds no instructions and is not counted.
# Every object is also disassembled: none may hold a fused multiply-add,
# which would round once where the plain kernels round twice (Clang's
# -mavx512f turns FMA on, so only -ffp-contract=off keeps it out).
#   tools/check_variant_symbols.sh [output folder, default build-variant-check]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build-variant-check}"
rm -rf "$out"
mkdir -p "$out"
jobs="${NOISE_JOBS:-$(nproc)}"
. tools/sources_list.sh

all_flags="$(listed_flags all)"
case "$(uname -m)" in
  x86_64 | amd64) arch=x86_64 ;;
  aarch64 | arm64) arch=aarch64 ;;
  *) arch="$(uname -m)" ;;
esac
# The variants built here, and the vector ones among them.
on_target="$(listed_variants | awk -v t="$arch" '$2 == "any" || $2 == t { print $1 }')"
vector_variants="$(listed_variants | awk '$2 != "any" { print $1 }')"
variant_flags() {  # a variant's flags where its target is this machine's
  if grep -qx "$1" <<< "$on_target"; then listed_flags "$1"; fi
}

# One compile per line: compiler, level, module, variant, source.
while read -r module file variant; do
  [ -f "$file" ] || { echo "variant check: sources.txt names $file, which is missing" >&2; exit 1; }
  for compiler in g++ clang++; do
    for level in -O0 -O2; do
      echo "$compiler $level $module $variant $file"
    done
  done
done < <(listed_sources) > "$out/compiles"

compile() {
  local compiler="$1" level="$2" module="$3" variant="$4" file="$5"
  local dir="$out/$compiler$level/$module/$variant"
  mkdir -p "$dir"
  local object="$dir/$(basename "${file%.cpp}").o"
  # shellcheck disable=SC2086  # the flags are words
  "$compiler" $level $all_flags $(variant_flags "$variant") -fPIC -DNOISE_HOST_MEX_ABI -I. \
      -c "$file" -o "$object"
  nm --defined-only --extern-only --format=posix "$object" | awk '$2 ~ /^[TWi]$/ { print $1 }' | sort -u > "$object.symbols"
}
export -f compile listed_flags variant_flags
export out all_flags on_target NOISE_SOURCES_LIST
if ! xargs -P "$jobs" -L 1 bash -c 'compile "$@"' _ < "$out/compiles"; then
  echo "variant check: a source failed to compile" >&2
  exit 1
fi

status=0
for build in "$out"/*/; do
  for module_dir in "$build"*/; do
    for variant in $vector_variants; do
      [ -d "$module_dir$variant" ] || continue
      for other in "$module_dir"*/; do
        [ "$(basename "$other")" = "$variant" ] && continue
        shared="$(comm -12 <(cat "$module_dir$variant"/*.symbols | sort -u) \
                           <(cat "$other"*.symbols | sort -u))"
        if [ -n "$shared" ]; then
          echo "variant check: $(basename "$build") $(basename "$module_dir"): $variant objects and" \
               "$(basename "$other") objects both define:"
          c++filt <<< "$shared" | sed 's/^/  /'
          status=1
        fi
      done
    done
  done
done
fused="$(find "$out" -name '*.o' | sort | while read -r object; do
  if objdump -d --no-show-raw-insn "$object" | grep -qE '\bv?f(n)?m(add|sub)[0-9a-z]*'; then echo "$object"; fi
done)"
if [ -n "$fused" ]; then
  echo "variant check: fused multiply-adds in:"
  sed 's/^/  /' <<< "$fused"
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "variant check: no fused multiply-add in any object"
  echo "variant check: no function of a vector variant's object ($(tr '\n' ' ' <<< "$vector_variants" | sed 's/ $//')) is" \
       "defined by another variant ($(wc -l < "$out/compiles") compiles: g++ and clang++, -O0 and -O2)"
fi
exit "$status"
