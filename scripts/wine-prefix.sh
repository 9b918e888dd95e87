#!/usr/bin/env bash
# Makes a fresh Wine prefix for one test run:  wine-prefix.sh <prefix> <bin-folder> [tests]
# The prefix has no z: drive, so nothing under test can walk the host's file
# system. p: maps the folder of the built programs (so that a program's own
# folder is a drive path, as on Windows); d: and e: map empty folders beside
# the prefix for tests that need more than one drive, and j: one that only the
# backup pages' tests write to, the drive their quick and personal searches
# cover. With "tests", Notepad
# opens in the bottom right corner of the display, out of the way of the
# windows that a test shows and clicks.
set -euo pipefail
# A step that fails ends the script: say which, since most steps run quiet.
trap 'echo "wine-prefix.sh: the command on line $LINENO failed (exit $?)" >&2' ERR

mkdir -p "$(dirname "$1")" "$2"
prefix=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
bindir=$(cd "$2" && pwd)
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No Mono or Gecko install dialogs in a test prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ -d "$prefix" ]; then
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
fi
mkdir -p "$(dirname "$prefix")" "$bindir"
wineboot -i >/dev/null 2>&1
# No window manager runs on a test display: a window that Wine's X11 driver
# manages waits 2 s for one each time it is hidden or destroyed.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# A program that crashes gets its backtrace written to the test's log rather
# than a crash dialog that keeps it alive until the test gives up on it.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
# The test user's shell folders (Desktop, Documents, ...) are made as links to
# the host's home, and the shell namespace has a folder for the host's root:
# both would let a walk of the namespace reach the host. Plain folders of the
# prefix and no such namespace folder instead.
for link in "$prefix"/drive_c/users/*/*; do
  if [ -L "$link" ]; then
    rm -f "$link"
    mkdir -p "$link"
  fi
done
# Text files go to Notepad, as on a Windows installation, so that the
# program's text reports open.
wine reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1
wine reg add 'HKCR\txtfile\shell\open\command' /ve /t REG_EXPAND_SZ /d '%SystemRoot%\system32\notepad.exe "%1"' /f >/dev/null 2>&1
if [ "${3:-}" = tests ]; then
  for value in iWindowPosX:1160 iWindowPosY:940 iWindowPosDX:320 iWindowPosDY:240; do
    wine reg add 'HKCU\Software\Microsoft\Notepad' /v "${value%%:*}" /t REG_DWORD /d "${value##*:}" /f >/dev/null 2>&1
  done
fi
wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Desktop\Namespace\{9D20AAE8-0625-44B0-9CA7-71889C2254D9}' /f >/dev/null 2>&1 || true
wineserver -w
rm -f "$prefix/dosdevices/z:"
ln -sfn "$bindir" "$prefix/dosdevices/p:"
drives="$(dirname "$prefix")/drives"
for letter in d e j; do
  rm -rf "${drives:?}/$letter"
  mkdir -p "$drives/$letter"
  ln -sfn "$drives/$letter" "$prefix/dosdevices/$letter:"
done
