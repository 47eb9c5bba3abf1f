#!/usr/bin/env bash
# Runs one Windows program as on a system set to another language:
#
#   wine-run-in-locale.sh LOCALE --prefix DIR -- PROGRAM.exe [ARGS...]
#
# Wine takes each process's ANSI code page from its locale variables
# (en_US.UTF-8: 1252, zh_CN.UTF-8: 936), and a program started from a Windows
# process keeps its parent's. The rig (wine-rig.sh) sets ja_JP.UTF-8 for every
# program it runs, so this one runs the program itself, with LANG and LC_ALL
# set to LOCALE, in the rig's session: the one it is called in, or a session
# of its own. The locale must have been generated (scripts/setup.sh does).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ $# -ge 4 ] && [ "$2" = "--prefix" ] && [ "$4" = "--" ] ||
  { echo "usage: wine-run-in-locale.sh LOCALE --prefix DIR -- PROGRAM [ARGS...]" >&2; exit 2; }
locale_name=$1
prefix=$3
shift 4

if ! locale -a 2>/dev/null | grep -qix "$(echo "$locale_name" | sed 's/UTF-8/utf8/I')"; then
  echo "wine-run-in-locale: the locale $locale_name is missing; run scripts/setup.sh" >&2
  exit 1
fi

prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")
if [ "${GLYPHORA_RIG_SESSION:-}" != "$prefix" ]; then
  exec "$here/wine-rig.sh" --prefix "$prefix" session "$0" "$locale_name" --prefix "$prefix" -- "$@"
fi

wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || command -v wine)
# Through wine-run.sh, so that what the program starts cannot hold the
# caller's output open.
exec "$here/wine-run.sh" --command env LANG="$locale_name" LC_ALL="$locale_name" "$wine64" "$@"
