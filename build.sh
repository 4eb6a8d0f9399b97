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

# Debian packages the build, the game and the tests need.
packages=(
  cmake make g++ pkgconf binutils
  libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-base-private-dev libgl-dev
  fonts-dejavu-core
  dpkg-dev file desktop-file-utils appstream lintian
  xvfb openbox xdotool imagemagick x11-utils python3
  weston qt6-wayland sway grim
  dbus dbus-x11 at-spi2-core python3-pyatspi orca speech-dispatcher python3-speechd
)

install_missing() {
  local missing=() p
  for p in "${packages[@]}"; do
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
    install_missing
    configure_and_build build/release RelWithDebInfo -DTESSARO_TESTS=OFF -DTESSARO_BENCH=OFF
    exec build/release/window/tessaro
    ;;
  test)
    install_missing
    dir=${TESSARO_BUILD_DIR:-build/test}
    configure_and_build "$dir" Debug -DTESSARO_WERROR=ON
    ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
    # The same suite built optimised with AddressSanitizer and UndefinedBehaviorSanitizer, where
    # any report fails its test. Being optimised, it also shows the programs' fortified sources.
    configure_and_build "$dir-asan" RelWithDebInfo -DTESSARO_WERROR=ON -DTESSARO_SANITIZE=ON
    ctest --test-dir "$dir-asan" --output-on-failure -j"$(nproc)"
    ;;
  deb)
    install_missing
    # Debian's own compiler and linker flags, with every hardening feature on.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    configure_and_build build/deb RelWithDebInfo -DTESSARO_WINDOW=ON -DTESSARO_TESTS=OFF -DTESSARO_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
    cpack --config build/deb/CPackConfig.cmake -B build/deb
    ;;
  bench)
    install_missing
    # Optimised, with debug information so that a profiler can name what it finds.
    configure_and_build build/bench RelWithDebInfo -DTESSARO_BENCH=ON -DTESSARO_TESTS=OFF
    export QT_QPA_PLATFORM=offscreen
    repeat=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
    build/bench/bench/model_bench "${repeat[@]}"
    build/bench/bench/solver_bench "${repeat[@]}"
    build/bench/bench/raetsel_bench
    build/bench/bench/window_bench "${repeat[@]}"
    build/bench/bench/raetsel_window_bench
    build/bench/bench/startup_bench
    build/bench/bench/zoom_bench
    build/bench/bench/saved_game_bench
    # Start-up again with real windows, on a private X server.
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" build/bench/bench/startup_bench
    ;;
  *)
    echo "usage: $0 play|test|deb|bench" >&2
    exit 2
    ;;
esac
