#!/bin/sh
# compile_chm.sh WORKDIR PROJECT: runs chmcmd on WORKDIR/PROJECT so that the
# file's context table names topics by their path inside the help file.
#
# chmcmd writes each context topic as the project's folder joined with the
# topic's name, so it is run with WORKDIR as the root of a private file
# system view (a user and mount namespace; the system's folders bound in):
# "/diary_window.html" is then exactly the topic's path inside the file.
# Without namespaces it compiles in place, and the context table names the
# build folder instead; viewers then cannot open a topic by its number.
set -eu
work=$1
project=$2
chmcmd=$(command -v chmcmd)
if unshare -r -m sh -c '
      for d in proc dev usr lib lib64 bin etc; do
        [ -e "/$d" ] || continue
        mkdir -p "$1/$d" && mount --rbind "/$d" "$1/$d" || exit 1
      done
      exec chroot "$1" "$2" --verbosity 0 "/$3"' sh "$work" "$chmcmd" "$project" > "$work/chmcmd.log" 2>&1; then
  exit 0
fi
echo "compile_chm.sh: no private file system view here; the help file's context table names the build folder" >&2
cd "$work" && exec "$chmcmd" --verbosity 0 "$project"
