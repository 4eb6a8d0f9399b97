#!/usr/bin/env bash
# Checks programs for the hardening Debian builds in: position-independent executable, full RELRO,
# stack protector, fortified sources. Every check runs; each failure prints one FAIL line.
#   check_hardening.sh FORTIFIED(0|1) PROGRAM...
# FORTIFIED is 0 for an unoptimised build, where _FORTIFY_SOURCE has no effect.
set -uo pipefail

fortified=$1
shift
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

command -v readelf >/dev/null || { echo "FAIL: readelf is missing (binutils; ./build.sh installs it)"; exit 1; }

for program in "$@"; do
  name=${program##*/}
  if ! header=$(readelf -hW "$program" 2>&1); then
    fail "$name: not an ELF file: $header"
    continue
  fi
  # Whole outputs first: grep -q in a pipe would end readelf early and fail the pipe.
  dynamic=$(readelf -dW "$program")
  segments=$(readelf -lW "$program")
  symbols=$(readelf --dyn-syms -W "$program")

  grep -q 'Type: *DYN' <<<"$header" && grep -q '(FLAGS_1).*PIE' <<<"$dynamic" \
    || fail "$name is not a position-independent executable"
  grep -q GNU_RELRO <<<"$segments" || fail "$name has no RELRO segment"
  grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" \
    || fail "$name binds symbols lazily, so its RELRO is only partial"
  grep -Eq ' UND __stack_chk_fail(@|$)' <<<"$symbols" || fail "$name has no stack protector"

  if [ "$fortified" = 1 ]; then
    # A fortified call whose buffer size is known at compile time becomes a __*_chk call. Where
    # every size is known only at run time, the calls stay plain, but the glibc wrappers that
    # _FORTIFY_SOURCE brings in are still inlined and show in the line table.
    checked=$(grep -Eo ' UND __[a-z0-9_]+_chk(@|$)' <<<"$symbols" | sed -E 's/ UND //; s/@$//' | sort -u | tr '\n' ' ')
    if [ -n "$checked" ]; then
      echo "$name: fortified calls: $checked"
    elif grep -Eq '(string_fortified|strings_fortified|stdio2|wchar2|fcntl2|poll2|socket2)\.h' \
        <<<"$(readelf --debug-dump=line "$program" 2>/dev/null)"; then
      echo "$name: fortified sources (glibc's checking wrappers inlined; no call with a size known at compile time)"
    else
      fail "$name is not built with _FORTIFY_SOURCE: no __*_chk call and no glibc fortify wrapper in its debug lines"
    fi
  else
    echo "$name: fortified sources not checked: this build is unoptimised, which _FORTIFY_SOURCE needs"
  fi
done

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "hardening checks passed: $*"
