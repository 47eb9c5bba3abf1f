#!/usr/bin/env bash
# The Wine rig: gives every Windows program of the project the same world.
#
#   wine-rig.sh [--prefix DIR] [--winver VER] [--] PROGRAM.exe [ARGS...]
#       runs one Windows program and returns its exit code;
#   wine-rig.sh [--prefix DIR] session COMMAND [ARGS...]
#       runs a Linux command (ctest, say) in which every Windows program shares
#       one display and one wine server; both are stopped when it ends.
#
# The world: a private prefix (created once, then reused), LANG=ja_JP.UTF-8 so
# that the ANSI code page is 932, Windows 2000 as the version our programs see
# (VER: win95, win98, nt40, win2k, winxp ... for this one program), "ＭＳ ゴシック"
# resolving to IPA Gothic, the user's Documents folder inside the prefix, and an
# X display: $DISPLAY when set, otherwise a private Xvfb. Whatever the rig starts it stops, also when the program fails.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix="${GLYPHORA_WINE_PREFIX:-$here/../build/wineprefix}"
winver=""

while [ $# -gt 0 ]; do
  case "$1" in
    --prefix) prefix="$2"; shift 2 ;;
    --winver) winver="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: wine-rig.sh [--prefix DIR] [--winver VER] [session] PROGRAM [ARGS...]" >&2; exit 2; }

mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

# Our Windows programs are 64-bit; call the 64-bit loader directly, whatever
# else is installed.
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || command -v wine)

rig_log() { [ -z "${GLYPHORA_RIG_QUIET:-}" ] && echo "wine-rig: $*" >&2 || true; }

# Makes room for a new prefix. Only a folder the rig itself began (it carries
# the "creating" marker: an earlier creation was cut short) is deleted; an empty
# folder is used as it is; anything else is someone's data, and the rig stops.
clear_prefix_folder() {
  if [ -f "$prefix/.glyphora-creating" ]; then
    rm -rf "$prefix"
  elif [ -d "$prefix" ] && [ -n "$(ls -A "$prefix")" ]; then
    echo "wine-rig: $prefix exists and is not a Wine prefix made by this rig; not touching it" >&2
    exit 1
  elif [ -e "$prefix" ] && [ ! -d "$prefix" ]; then
    echo "wine-rig: $prefix exists and is not a folder" >&2
    exit 1
  fi
  mkdir -p "$prefix"
  touch "$prefix/.glyphora-creating"
}

# Wine links each user's Documents folder to the Linux home. Programs that write
# their output there (glyphora.exe does from Vista on) would write into the home
# of whoever runs them: the rig makes it a folder of the prefix instead, also
# in a prefix made before it did so.
keep_documents_in_prefix() {
  local documents
  for documents in "$prefix"/drive_c/users/*/Documents; do
    if [ -L "$documents" ]; then
      rm "$documents"
      mkdir "$documents"
    fi
  done
}

# Creates the prefix once. Concurrent callers wait on the lock.
ensure_prefix() {
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/.glyphora-ready" ]; then
    rig_log "creating the Wine prefix $prefix"
    clear_prefix_folder
    "$wine64" wineboot -i </dev/null >/dev/null 2>&1 || true
    "$wine64" reg add 'HKCU\Software\Wine' /v Version /d win2k /f >/dev/null 2>&1
    "$wine64" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
      /v 'ＭＳ ゴシック' /d 'IPAGothic' /f >/dev/null 2>&1
    "$wine64" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
      /v 'MS Shell Dlg' /d 'IPAGothic' /f >/dev/null 2>&1
    # A crashing program ends with its exit code instead of waiting in a dialog.
    "$wine64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wineserver -w
    if [ ! -f "$prefix/system.reg" ]; then
      echo "wine-rig: could not create the Wine prefix $prefix" >&2
      exit 1
    fi
    touch "$prefix/.glyphora-ready"
    rm -f "$prefix/.glyphora-creating"
  fi
  keep_documents_in_prefix
  flock -u 9
  exec 9>&-
}

xvfb_pid=""
server_started=""

stop_session() {
  if [ -n "$server_started" ]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}

# The number Xvfb writes to descriptor 8, waiting a second at a time for up to
# 30 while the server lives; fails at once when it has ended.
read_display_number() {
  local number _
  for _ in $(seq 30); do
    if read -r -t 1 number <&8; then
      echo "$number"
      return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
  done
  return 1
}

# Starts a private Xvfb and sets DISPLAY. Xvfb writes its display number to
# file descriptor 3 once it is ready; ours is a fifo we already hold open both
# ways, handed down as that descriptor, so no open by name can race the fifo's
# removal. A server that has not answered in 30 seconds is stopped and another
# started, twice at most; what the last one printed is shown when all fail.
start_xvfb() {
  local fifo log display_number attempt
  log=$(mktemp)
  for attempt in 1 2 3; do
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    exec 8<>"$fifo"
    rm -f "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>&8 8<&- >"$log" 2>&1 &
    xvfb_pid=$!
    trap stop_session EXIT
    if display_number=$(read_display_number); then
      exec 8<&-
      rm -f "$log"
      export DISPLAY=":$display_number"
      return 0
    fi
    exec 8<&-
    echo "wine-rig: Xvfb gave no display (attempt $attempt of 3)" >&2
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  echo "wine-rig: Xvfb did not start; it printed:" >&2
  tail -n 20 "$log" >&2
  rm -f "$log"
  exit 1
}

start_session() {
  ensure_prefix
  if [ -z "${DISPLAY:-}" ]; then
    start_xvfb
  fi
  trap stop_session EXIT
  trap 'exit 130' INT TERM
  # One server for the whole session: later programs start in a twentieth of a
  # second. Its helper processes (services, the desktop) are started here with
  # their output going nowhere: were they started by the first test program,
  # they would hold that program's output pipe open for as long as they live.
  wineserver -p
  server_started=1
  "$wine64" wineboot </dev/null >/dev/null 2>&1 || true
  export GLYPHORA_RIG_SESSION="$prefix"
}

run_program() {
  if [ -n "$winver" ]; then
    "$wine64" reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$1")" /v Version /d "$winver" /f >/dev/null 2>&1
  fi
  local status=0
  "$wine64" "$@" || status=$?
  return "$status"
}

if [ "$1" = "session" ]; then
  shift
  start_session
  status=0
  "$@" || status=$?
  exit "$status"
fi

if [ "${GLYPHORA_RIG_SESSION:-}" = "$prefix" ]; then
  run_program "$@"
else
  start_session
  status=0
  run_program "$@" || status=$?
  exit "$status"
fi
