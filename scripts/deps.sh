#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running zorna need.
# Does nothing when they are all present; otherwise runs apt-get update once,
# then installs what is missing (with sudo when not root).
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  libsdl2-dev        # window, input and audio on the desktop
  libopenmpt-dev     # module rendering
  libstb-dev         # PNG reading and writing
  librsvg2-bin       # rsvg-convert: the PNG icons, the windows' icon among them
  zlib1g-dev         # CRC-32 of frames in the trace
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev  # video recording
  libgtest-dev googletest
  libbenchmark-dev
)
# Extra groups: ZORNA_DEPS="clang" for the sanitizer builds and the fuzz
# targets (libFuzzer is in libclang-rt), "xvfb" for the desktop tests under a
# virtual X server, "osmesa" for the renderer's cross-check benchmark
# against Mesa's software OpenGL, "deb" for building and checking the Debian
# package (make deb), "pkgcheck" for its checkers alone (make test), "web"
# for the browser build and its tests, "video" for the recording tests
# (ffprobe and ffmpeg read the files back).
for extra in ${ZORNA_DEPS:-}; do
  case "$extra" in
    clang) packages+=(clang libclang-rt-14-dev) ;;
    # x11-apps: xwd, the window shots; x11-utils: xprop, the windows' icon;
    # pulseaudio: a sound server of the recording test's own, playing into
    # a null sink.
    xvfb)  packages+=(xvfb xdotool xauth x11-apps x11-utils pulseaudio) ;;
    osmesa) packages+=(libosmesa6-dev) ;;
    # dpkg-buildpackage and dh; the checkers
    # of the package, its desktop entry, metainfo and manual page; its
    # autopkgtests; a minimal Debian 12 to measure its install in.
    deb) packages+=(build-essential dpkg-dev debhelper fakeroot
                    lintian desktop-file-utils appstream man-db groff-base
                    autopkgtest debootstrap) ;;
    # The checkers alone, for make test.
    pkgcheck) packages+=(desktop-file-utils appstream man-db groff-base) ;;
    # emscripten: the compiler; node-acorn: emcc needs it; dpkg-dev: unpacks
    # the libopenmpt and zlib sources; chromium, npm: the browser tests
    # (npm only where node came without it); python3: the local web server;
    # brotli: the page's brotli copies (the web app's PNG icons come from librsvg2-bin, above).
    web)
      packages+=(emscripten node-acorn dpkg-dev chromium python3 brotli)
      command -v npm >/dev/null || packages+=(npm)
      ;;
    video) packages+=(ffmpeg) ;;
    *) echo "deps.sh: unknown group '$extra'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

log=$(mktemp "${TMPDIR:-/tmp}/zorna-deps.XXXXXX")
echo "deps.sh: installing ${#missing[@]} Debian packages with apt-get (a few minutes the first time): ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# One run of deps.sh at a time (CI runs suites side by side, each calling
# it): the others wait here rather than fail on apt's locks.
$sudo mkdir -p /run/lock
# apt's and dpkg's lines go to a log, shown when the install fails.
if ! $sudo flock /run/lock/zorna-deps.lock sh -c \
    'apt-get update -qq && apt-get install -y -qq --no-install-recommends "$@"' deps.sh "${missing[@]}" >"$log" 2>&1; then
  cat "$log"
  rm -f "$log"
  echo "deps.sh: apt-get failed" >&2
  exit 1
fi
rm -f "$log"
echo "deps.sh: installed"
