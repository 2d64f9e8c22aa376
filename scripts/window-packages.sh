# Sourced by run-example.sh and run-tests.sh: what the run-status window
# needs. The window program tarnvale-window is built unless TV_WINDOW=OFF is
# set (a cluster build keeps the terminal program tarnvale alone); it needs Qt
# 6 Widgets, and its tests an X server (Xvfb), xdotool, ImageMagick and the
# Liberation fonts. As root on Debian, or where sudo asks no password, the
# missing packages are installed; otherwise the script stops and says what to
# install. Nothing is skipped silently.
TV_WINDOW="${TV_WINDOW:-ON}"
window_cmake_option=(-DTV_WINDOW="$TV_WINDOW")

# need_window_packages <package>...: installs those of the packages that are
# missing, or stops with a message when it cannot.
need_window_packages() {
  [ "$TV_WINDOW" = "ON" ] || return 0
  local missing=() p root=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if command -v apt-get >/dev/null 2>&1 && { [ "$(id -u)" -eq 0 ] || { command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null && root=(sudo -n); }; }; then
    echo "$(basename "$0"): installing ${missing[*]} for the run-status window"
    "${root[@]}" apt-get update -q &&
      "${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" &&
      return 0
  fi
  echo "$(basename "$0"): the run-status window needs ${missing[*]} (as root: apt-get install ${missing[*]});" \
    "or set TV_WINDOW=OFF to build the terminal program alone" >&2
  exit 1
}
