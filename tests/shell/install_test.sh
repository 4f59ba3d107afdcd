#!/usr/bin/env bash
# Installs the build into a prefix with spaces, quotes, a dollar sign and a
# percent sign in it (each a special character to one of the files that name
# the program) and checks what a user
# gets: the files, a desktop entry that desktop-file-validate accepts, the
# installed program starting from there, and the bus starting the installed
# program for a client through the installed service file.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
dir=$(mktemp -d)
daemon=
cleanup() { [ -n "$daemon" ] && kill "$daemon" 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT
prefix="$dir/it's a \"pre fix\" \$HOME 100%"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$dir/install.log"

for f in lib/velmora/diary lib/velmora/Norvello.chm bin/velmora-diary \
         share/applications/velmora-diary.desktop share/dbus-1/services/Velmora.Application.service \
         share/icons/hicolor/scalable/apps/velmora-diary.svg; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/velmora-diary.png"
  [ -s "$png" ] || fail "no ${size}px icon"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "${size}px icon is not a PNG"
done

entry="$prefix/share/applications/velmora-diary.desktop"
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qxF "TryExec=$prefix/lib/velmora/diary" "$entry" || fail "the entry's TryExec is not the installed program"

service="$prefix/share/dbus-1/services/Velmora.Application.service"
expected=$(cat "$service")

# The installed program starts from the prefix (on the virtual screen), finds
# its help file beside it, and its ordinary start writes the user's service
# file for the installed path, the same as the installed one (the bus below
# shows that file works).
mkdir -p "$dir/data"
env -u DISPLAY XDG_DATA_HOME="$dir/xdg" "$prefix/bin/velmora-diary" --data-dir "$dir/data" \
    --screenshot "$dir/shot.png" > /dev/null || fail "the installed program did not run"
[ -s "$dir/shot.png" ] || fail "no screenshot from the installed program"
[ "$(cat "$dir/xdg/dbus-1/services/Velmora.Application.service")" = "$expected" ] \
    || fail "the ordinary start wrote: $(cat "$dir/xdg/dbus-1/services/Velmora.Application.service")"

# A session bus reading the installed services folder starts the installed
# program for a client; the client leaving ends it.
cat > "$dir/bus.conf" <<CONF
<busconfig><type>session</type><listen>unix:dir=$dir</listen><auth>EXTERNAL</auth>
<servicedir>$prefix/share/dbus-1/services</servicedir>
<policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy></busconfig>
CONF
exec 3< <(env -u DISPLAY XDG_DATA_HOME="$dir/xdg" dbus-daemon --config-file="$dir/bus.conf" --nofork --print-address=1 --print-pid=1 2>/dev/null)
read -r address <&3
read -r daemon <&3
reply=$(timeout 20 dbus-send --bus="$address" --print-reply --dest=Velmora.Application /Velmora/Application \
        Velmora.Application.Factory.CreateObject) || fail "CreateObject through the installed service file"
echo "$reply" | grep -qF 'object path "/Velmora/Application/Object1"' || fail "CreateObject answered: $reply"
running() { ps -eo args= | grep -qxF -- "$prefix/lib/velmora/diary -Automation"; }
for _ in $(seq 100); do
  running || break
  sleep 0.1
done
running && fail "the started copy did not end when its client left"
[ -s "$dir/xdg/velmora/DiaryColor.tmp" ] || fail "the started copy did not end through its window"
echo "install test passed"
