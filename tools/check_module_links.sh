#!/usr/bin/env bash
# Checks what built modules need from the machine that loads them, by the
# file suffix:
#   .mex     (GNU Octave)  no Octave library in NEEDED (only libc.so.6 and
#            libm.so.6), no RPATH or RUNPATH: the host's symbols resolve from
#            whichever Octave loads the module; exports exactly the entry
#            points, and with --octave-mex-mark also the mark that Octave 11
#            and later require, __octave_mex_soversion__;
#   .mexa64  (MATLAB, Linux) NEEDED libmx.so and libmex.so, besides them only
#            libm.so.6 and libc.so.6; no glibc symbol version newer than
#            2.17; no RPATH or RUNPATH; exports exactly the entry points;
#   .mexw64  (MATLAB, Windows) imports libmx.dll and libmex.dll, besides them
#            only the system's DLLs (no MinGW runtime DLL); exports exactly
#            the entry points.
# The entry points: mexFunction, and mexfilerequiredapiversion for
# cellnoise. Prints one line per module; fails when any module breaks a rule.
#   tools/check_module_links.sh [--octave-mex-mark] <module>...
set -euo pipefail
octave_mex_mark=""
if [ "${1:-}" = --octave-mex-mark ]; then
  octave_mex_mark=__octave_mex_soversion__
  shift
fi
readelf="${READELF:-readelf}"
objdump="${OBJDUMP:-objdump}"
nm="${NM:-nm}"
windows_objdump="${WINDOWS_OBJDUMP:-x86_64-w64-mingw32-objdump}"

failed=0
fail() {
  echo "FAIL $module: $*"
  failed=1
  module_failed=1
}

# The words of a list that are not in the allowed list.
outside() {  # <allowed, one a line> <words, one a line>
  comm -13 <(sort -u <<< "$1") <(sort -u <<< "$2" | sed '/^$/d')
}

entry_points() {
  if [ "$(basename "${module%.*}")" = cellnoise ]; then
    printf 'mexFunction\nmexfilerequiredapiversion\n'
  else
    printf 'mexFunction\n'
  fi
}

check_exports() {  # [<export beside the entry points>]
  local exports expected
  exports="$("$nm" -D --defined-only "$module" | awk '{ print $NF }')"
  expected="$({ entry_points; [ -z "${1:-}" ] || echo "$1"; } | sort)"
  [ "$(sort -u <<< "$exports")" = "$expected" ] ||
    fail "exports" $exports "instead of" $expected
}

check_elf() {  # <allowed NEEDED> <required NEEDED>
  local dynamic needed
  dynamic="$("$readelf" -d "$module")"
  needed="$(sed -n 's/.*(NEEDED).*Shared library: \[\(.*\)\]/\1/p' <<< "$dynamic")"
  extra="$(outside "$1" "$needed")"
  [ -z "$extra" ] || fail "needs" $extra
  for library in $2; do
    grep -qx "$library" <<< "$needed" || fail "does not need $library"
  done
  if grep -qE '\((RPATH|RUNPATH)\)' <<< "$dynamic"; then
    fail "has a run-time search path:" \
         $(grep -E '\((RPATH|RUNPATH)\)' <<< "$dynamic" | sed 's/.*\[//; s/\]//')
  fi
}

for module in "$@"; do
  module_failed=0
  if [ ! -f "$module" ]; then
    fail "no such file"
    continue
  fi
  case "$module" in
    *.mex)
      check_elf $'libc.so.6\nlibm.so.6' ""
      check_exports "$octave_mex_mark"
      ;;
    *.mexa64)
      check_elf $'libmx.so\nlibmex.so\nlibm.so.6\nlibc.so.6' "libmx.so libmex.so"
      newest="$("$objdump" -T "$module" | { grep -o 'GLIBC_[0-9.]*' || true; } |
                sed 's/GLIBC_//' | sort -uV | tail -n 1)"
      higher="$(printf '%s\n2.17\n' "${newest:-2.17}" | sort -V | tail -n 1)"
      if [ "$higher" != 2.17 ]; then
        fail "needs glibc $newest (newer than 2.17):" \
             $("$objdump" -T "$module" | grep -oE 'GLIBC_[0-9.]+\)? +[^ ]+$' |
               awk '{ split(substr($1, 7), v, ".") }
                    v[1] + 0 > 2 || (v[1] + 0 == 2 && v[2] + 0 > 17) { print $NF }')
      fi
      check_exports
      ;;
    *.mexw64)
      private="$("$windows_objdump" -p "$module")"
      imports="$(sed -n 's/^\s*DLL Name: //p' <<< "$private")"
      # The system's DLLs: the kernel's and the C runtime that Windows ships.
      system='kernel32|msvcrt|ucrtbase|advapi32|user32|ntdll|api-ms-win-[a-z0-9-]+'
      extra="$(grep -viE "^(libmx|libmex|$system)\.dll\$" <<< "$imports" || true)"
      [ -z "$extra" ] || fail "imports" $extra
      for library in libmx.dll libmex.dll; do
        grep -qix "$library" <<< "$imports" || fail "does not import $library"
      done
      exports="$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<< "$private" |
                 sed -n 's/^\s*\[ *[0-9]*\] //p')"
      [ "$(sort -u <<< "$exports")" = "$(entry_points | sort)" ] ||
        fail "exports" $exports "instead of" $(entry_points)
      ;;
    *)
      fail "not a module file (.mex, .mexa64 or .mexw64)"
      continue
      ;;
  esac
  [ "$module_failed" -ne 0 ] || echo "ok $module"
done
exit "$failed"
