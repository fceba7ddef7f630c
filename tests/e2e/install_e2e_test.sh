# The suite installed with cmake --install into a temporary prefix, used as
# a user would: kvmail makes a workspace on first use and shows the main
# menu, the programs find each other in their folder, a folder with its own
# CONFIG.DRV is used as it is, and kvlist brings a list in.
source "$(dirname "$0")/lib.sh"

build=$(cd "$KV_BIN/.." && pwd)
prefix="$KV_WORK/prefix"

# A build that made only part of what is installed (the demo builds only
# the programs; here nothing at all): the install stops before it copies
# anything and says what to run.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
fresh="$KV_WORK/fresh-build"
kv_check "a second build folder is configured" cmake -S "$source_dir" -B "$fresh" >/dev/null
cmake --install "$fresh" --prefix "$KV_WORK/half" >"$KV_WORK/half.log" 2>&1
kv_check "an install from an unbuilt folder fails" kv_eq "$?" "1"
kv_check "and names the command to run" grep -qF "cmake --build $fresh" "$KV_WORK/half.log"
kv_check "and leaves nothing installed" test ! -e "$KV_WORK/half"
install_quietly() { cmake --install "$build" --prefix "$prefix" >"$KV_WORK/install.log" 2>&1 || { cat "$KV_WORK/install.log"; return 1; }; }
kv_check "cmake --install into a temporary prefix" install_quietly
for program in "$KV_BIN"/KV* "$KV_BIN"/HELP; do
  name=$(basename "$program")
  kv_check "$name lies with the programs" test -x "$prefix/lib/kvmail/$name"
done
for command in kvmail kvlist; do
  kv_check "$command is a command" test -x "$prefix/bin/$command"
done
if [ -x "$KV_BIN/kvpreview" ]; then kv_check "kvpreview is a command" test -x "$prefix/bin/kvpreview"; fi
for page in kvmail kvlist kvpreview; do
  kv_check "the manual page $page(1)" test -s "$prefix/share/man/man1/$page.1.gz"
done
kv_check "the changelog and copyright" test -s "$prefix/share/doc/kvmail/changelog.gz" -a -s "$prefix/share/doc/kvmail/copyright"
kv_check "no program in bin but the commands" kv_eq "$(ls "$prefix/bin" | grep -v -e kvmail -e kvlist -e kvpreview)" ""

# First start, from a folder without CONFIG.DRV: the workspace is made in
# the user's data directory.
home="$KV_WORK/home"
mkdir -p "$home" "$KV_WORK/elsewhere"
kv_start "$KV_WORK/elsewhere" env -u XDG_DATA_HOME HOME="$home" "$prefix/bin/kvmail"
kv_check "kvmail shows KVMENU's main menu" kv_wait_for 'B:\MAIL\' 5
kv_check "the first menu item" kv_eq "$(kv_text 10 6 27)" " ENTER/EDIT MESSAGES       "
ws="$home/.local/share/kvmail"
kv_check "the workspace names drive B and MAIL" kv_eq "$(od -An -c "$ws/CONFIG.DRV" | tr -s ' ')" \
  "$(printf '"B","MAIL"\r\n' | od -An -c | tr -s ' ')"
kv_check "the data directory is made" test -d "$ws/B/MAIL"
kv_check "KVMENU probes drive B of the workspace" test -e "$ws/B/INTAL"
kv_check "nothing lands in the folder started from" kv_eq "$(ls -A "$KV_WORK/elsewhere")" ""

# A hand-over from the installed folder and back.
kv_keys Enter
kv_check "KVNOTES starts from the installed folder" kv_wait_for "ENTER A NEW POST CARD MESSAGE...." 5
kv_keys Up Enter
kv_check "and hands back to KVMENU" kv_wait_for "ENTER/EDIT MESSAGES" 5
kv_keys Up Enter
kv_check "leaving the menu ends kvmail" kv_wait_for "[program ended]" 8

# kvlist from the prefix fills the workspace; the next start keeps it.
printf 'Surname,First Name,Street,City,State,ZIP\r\nABERNATHY,MILDRED,14 QUARRY ROAD,CEDAR BLUFF,IA,52101\r\n' >"$KV_WORK/in.csv"
kv_check "kvlist imports into the workspace" "$prefix/bin/kvlist" import "$KV_WORK/in.csv" "$ws/B/MAIL/LIST1" 2>/dev/null
kv_start "$KV_WORK/elsewhere" env -u XDG_DATA_HOME HOME="$home" "$prefix/bin/kvmail"
kv_wait_for 'B:\MAIL\' 5
kv_keys M-f
kv_check "the data listing shows the imported list" kv_wait_for "LIST1" 5
kv_check "the list is kept" kv_eq "$(head -c 5 "$ws/B/MAIL/LIST1" | od -An -c | tr -s ' ')" "$(printf ' 1 \r\n' | od -An -c | tr -s ' ')"

# XDG_DATA_HOME, when set, holds the workspace.
xdg="$KV_WORK/xdg"
kv_start "$KV_WORK/elsewhere" env HOME="$home" XDG_DATA_HOME="$xdg" "$prefix/bin/kvmail"
kv_check "a workspace under XDG_DATA_HOME" kv_wait_for 'B:\MAIL\' 5
kv_check "made there" test -d "$xdg/kvmail/B/MAIL"

# A folder with its own CONFIG.DRV is the workspace itself.
own=$(kv_workspace own B LISTS)
kv_start "$own" env HOME="$KV_WORK/nohome" "$prefix/bin/kvmail"
kv_check "the current folder's CONFIG.DRV is used" kv_wait_for 'B:\LISTS\' 5
kv_check "no workspace is made then" test ! -e "$KV_WORK/nohome"

"$prefix/bin/kvmail" --now >/dev/null 2>"$KV_WORK/refused"
kv_check "kvmail refuses arguments" kv_eq "$?: $(head -1 "$KV_WORK/refused")" "2: kvmail: unknown argument: --now"
kv_finish
