#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, then checks what it holds and what
# it says about itself: control fields, file list, menu entry, icons, AppStream data, lintian.
#   check_package.sh BUILD_DIR WORK_DIR VERSION WITH_SOLVER(0|1)
# Every check runs; each failure prints one FAIL line, and the exit status is 1 if any did.
set -uo pipefail
shopt -s nullglob

build=$1 work=$2 version=$3 with_solver=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need() { [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"; }

for tool in cpack dpkg-deb dpkg-shlibdeps file desktop-file-validate appstreamcli lintian; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (./build.sh installs it)"; exit 1; }
done

rm -rf "$work"
mkdir -p "$work"
if ! cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi

arch=$(dpkg --print-architecture)
deb=$work/tessaro_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
  ls -l "$work"
  echo "FAIL: cpack wrote no $deb"
  exit 1
fi
echo "package: $deb"

# --- Control fields ---
field() { dpkg-deb -f "$deb" "$1"; }
need "$(field Package)" tessaro "Package"
need "$(field Version)" "$version" "Version"
need "$(field Architecture)" "$arch" "Architecture"
need "$(field Section)" games "Section"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] || fail "Maintainer is not 'Name <address>': $(field Maintainer)"
# Depends must come from dpkg-shlibdeps: versioned entries for the C library and Qt Widgets.
depends=$(field Depends)
for lib in libc6 libqt6widgets6; do
  [[ $depends =~ (^|, )$lib\ \(\>=\ [^\)]+\) ]] || fail "Depends lacks a versioned $lib: '$depends'"
done
# The zoom uses Qt's private interface: the exact Qt build, as Qt's symbols files name it.
[[ $depends =~ (^|, )qt6-base-abi\ \(=\ [^\)]+\) ]] || fail "Depends lacks qt6-base-abi (= ...): '$depends'"
# Natively on Wayland only with Qt's Wayland plugin.
[[ $(field Recommends) =~ (^|, )qt6-wayland($|,| ) ]] || fail "Recommends lacks qt6-wayland: '$(field Recommends)'"
description=$(field Description)
synopsis=${description%%$'\n'*}
[ -n "$synopsis" ] && [ ${#synopsis} -le 80 ] || fail "Description's first line must be a synopsis of at most 80 characters: '$synopsis'"
# The long description holds the English text and its German translation.
grep -q '^ Tessaro-Quadrate is ' <<<"$description" || fail "Description has no English long text"
grep -q '^ Tessaro-Quadrate ist ' <<<"$description" || fail "Description has no German long text"

# --- Files ---
root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -c "$deb" >"$work/contents"
awk '$2 != "root/root" { print "FAIL: not owned by root/root: " $0; bad = 1 } END { exit bad }' \
  "$work/contents" || failures=$((failures + 1))

programs=(tessaro)
[ "$with_solver" = 1 ] && programs+=(tessaro-solve)
for program in "${programs[@]}"; do
  path=$root/usr/games/$program
  if [ -x "$path" ] && [[ $(file -b "$path") == ELF* ]]; then
    [ -f "$root/usr/share/man/man6/$program.6.gz" ] || fail "$program has no manual page in man6"
    [ "$program" = tessaro ] && { [ -f "$root/usr/share/man/de/man6/$program.6.gz" ] || fail "$program has no German manual page"; }
  else
    fail "/usr/games/$program is missing or not an executable ELF file"
  fi
done
# Nothing else may land in the programs' folders.
for dir in usr/games usr/bin; do
  [ -d "$root/$dir" ] || continue
  for path in "$root/$dir"/*; do
    [[ " ${programs[*]} " == *" ${path##*/} "* ]] || fail "unexpected program /$dir/${path##*/}"
  done
done

for doc in copyright changelog.gz; do
  [ -f "$root/usr/share/doc/tessaro/$doc" ] || fail "/usr/share/doc/tessaro/$doc is missing"
done
changelog_version=$(zcat "$root/usr/share/doc/tessaro/changelog.gz" 2>/dev/null | sed -n '1s/^tessaro (\([^)]*\)).*/\1/p')
need "$changelog_version" "$version" "newest changelog entry"

# --- Menu entry and icons ---
desktop=$root/usr/share/applications/tessaro.desktop
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects tessaro.desktop"
  key() { sed -n "s/^$1=//p" "$desktop"; }
  need "$(key Name)" Tessaro-Quadrate "desktop Name"
  need "$(key 'Name\[de\]')" Tessaro-Quadrate "desktop Name[de]"
  [ -n "$(key 'Comment\[de\]')" ] || fail "tessaro.desktop has no German Comment"
  exec_program=$(key Exec)
  exec_program=${exec_program%% *}
  [ -x "$root/usr/games/$exec_program" ] || fail "desktop Exec '$exec_program' is not a program in /usr/games"
  icon=$(key Icon)
else
  fail "/usr/share/applications/tessaro.desktop is missing"
  icon=tessaro
fi
hicolor=$root/usr/share/icons/hicolor
for size in 48 64 128; do
  png=$hicolor/${size}x${size}/apps/$icon.png
  if [ -f "$png" ]; then
    [[ $(file -b "$png") == "PNG image data, $size x $size,"* ]] \
      || fail "${size}x${size} icon is not a ${size} px PNG: $(file -b "$png")"
  else
    fail "icon $icon is missing at ${size}x${size}"
  fi
done
svg=$hicolor/scalable/apps/$icon.svg
[[ -f $svg && $(file -b "$svg") == SVG* ]] || fail "scalable icon $icon.svg is missing or not SVG"

# --- AppStream ---
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
if [ ${#metainfo[@]} -eq 1 ]; then
  appstreamcli validate --no-net --explain "${metainfo[0]}" || fail "appstreamcli rejects ${metainfo[0]##*/}"
  # The tree check also finds the menu entry the metadata points to.
  appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"
  release=$(grep -o -m1 '<release version="[^"]*"' "${metainfo[0]}" | sed 's/.*="\(.*\)"/\1/')
  need "$release" "$version" "newest AppStream release"
  grep -q '<caption>[^<]' "${metainfo[0]}" || fail "AppStream screenshot has no caption"
  grep -q '<content_rating type="oars-1\.[0-9]"' "${metainfo[0]}" || fail "AppStream data has no content rating"
  grep -q '<summary xml:lang="de">' "${metainfo[0]}" || fail "AppStream data has no German summary"
  grep -q '<lang>en</lang>' "${metainfo[0]}" || fail "AppStream data does not name English among the languages"
else
  fail "expected one file in /usr/share/metainfo, found: ${metainfo[*]##*/}"
fi

# --- lintian ---
lintian_args=(--fail-on error --display-info)
[ "$(id -u)" -eq 0 ] && lintian_args+=(--allow-root)
lintian "${lintian_args[@]}" "$deb" || fail "lintian reports errors"

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package checks passed"
