#!/usr/bin/env bash
# Installs what is missing, builds, and then plays, tests or benchmarks the game.
#   ./build.sh play    build and start the game
#   ./build.sh test    build and run the whole test suite, then again under the sanitizers
#   ./build.sh deb     build the Debian package build/deb/tessaro_<version>_<arch>.deb
#   ./build.sh bench   build optimised and run the benchmarks, each figure beside its floor and budget
# TESSARO_BUILD_DIR overrides the test build folder (default build/test); the sanitizer build
# goes beside it, with -asan appended.
set -euo pipefail
cd "$(dirname "$0")"

# Debian packages building and playing the game need: the compiler and CMake, Qt, Qt's translation
# tools with their CMake functions (lupdate and lrelease build the English), the font, and Qt's
# Wayland plugin, which the game's package recommends.
play_packages=(
  cmake make g++ pkgconf binutils
  qt6-base-dev qt6-base-private-dev libgl-dev qt6-l10n-tools qt6-tools-dev
  fonts-dejavu-core qt6-wayland
)
# What the tests add: the test and benchmark libraries (the test build builds the benchmarks
# too), Qt's own texts in German and English (the package recommends them), the package's checks,
# the virtual X server with a window manager and the screenshot tools, the Wayland compositors,
# and the accessibility bus with Orca and its speech.
test_packages=(
  libgtest-dev libbenchmark-dev qt6-translations-l10n
  dpkg-dev file desktop-file-utils appstream lintian
  xvfb openbox xdotool imagemagick x11-utils python3
  weston sway grim
  dbus dbus-x11 at-spi2-core python3-pyatspi orca speech-dispatcher python3-speechd
  dbus-daemon  # the private session buses of the desktop-scheme tests, whose fake portal is built on Qt D-Bus
)
# The package: Debian's build flags and dpkg-shlibdeps, and file, which CPack asks what a file is.
deb_packages=(dpkg-dev file)
# The benchmarks: their library, and a private X server for the start-up on real windows
# (xvfb-run needs xauth).
bench_packages=(libbenchmark-dev xvfb xauth)

install_missing() {  # packages...
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {  # dir build-type [cmake options...]
  local dir=$1 type=$2
  shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

case "${1:-}" in
  play)
    install_missing "${play_packages[@]}"
    configure_and_build build/release RelWithDebInfo -DTESSARO_TESTS=OFF -DTESSARO_BENCH=OFF
    exec build/release/window/tessaro
    ;;
  test)
    install_missing "${play_packages[@]}" "${test_packages[@]}"
    dir=${TESSARO_BUILD_DIR:-build/test}
    configure_and_build "$dir" Debug -DTESSARO_WERROR=ON
    ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
    # The same suite built optimised with AddressSanitizer and UndefinedBehaviorSanitizer, where
    # any report fails its test. Being optimised, it also shows the programs' fortified sources.
    configure_and_build "$dir-asan" RelWithDebInfo -DTESSARO_WERROR=ON -DTESSARO_SANITIZE=ON
    ctest --test-dir "$dir-asan" --output-on-failure -j"$(nproc)"
    ;;
  deb)
    install_missing "${play_packages[@]}" "${deb_packages[@]}"
    # Debian's own compiler and linker flags, with every hardening feature on.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    configure_and_build build/deb RelWithDebInfo -DTESSARO_WINDOW=ON -DTESSARO_TESTS=OFF -DTESSARO_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
    cpack --config build/deb/CPackConfig.cmake -B build/deb
    ;;
  bench)
    install_missing "${play_packages[@]}" "${bench_packages[@]}"
    # Optimised, with debug information so that a profiler can name what it finds.
    configure_and_build build/bench RelWithDebInfo -DTESSARO_BENCH=ON -DTESSARO_TESTS=OFF
    export QT_QPA_PLATFORM=offscreen
    # Folders of their own, so that no run reads a player's saved game or settings.
    bench_home=$(mktemp -d)
    trap 'rm -rf "$bench_home"' EXIT
    export XDG_DATA_HOME="$bench_home/data" XDG_CONFIG_HOME="$bench_home/config" \
      XDG_CACHE_HOME="$bench_home/cache" XDG_STATE_HOME="$bench_home/state"
    repeat=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
    build/bench/bench/model_bench "${repeat[@]}"
    build/bench/bench/solver_bench "${repeat[@]}"
    build/bench/bench/raetsel_bench
    build/bench/bench/window_bench "${repeat[@]}"
    build/bench/bench/raetsel_window_bench
    build/bench/bench/startup_bench
    build/bench/bench/desktop_scheme_bench
    build/bench/bench/zoom_bench
    build/bench/bench/saved_game_bench
    # Start-up again with real windows, on a private X server.
    # No session bus: with a display and none named, libdbus would start one that outlives the server.
    QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" build/bench/bench/startup_bench
    ;;
  *)
    echo "usage: $0 play|test|deb|bench" >&2
    exit 2
    ;;
esac
