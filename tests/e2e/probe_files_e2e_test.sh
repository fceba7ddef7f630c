# The probe files in a real terminal: a message file INTAL.MSG and a file
# B:INTAL that hold bytes come through KVMENU's start and KVNOTES' save and
# load screens whole, INTAL is a bad name at the save prompt, and the held
# message file still loads. With the root as the data directory, a list
# B:ZYX survives KVFIND's write test and loads.
source "$(dirname "$0")/lib.sh"

message() {
  printf ' 1 \r\n'
  for n in $(seq 1 21); do printf 'KEPT CARD LINE %s\r\n' "$n"; done
  for n in $(seq 1 21); do printf 'KEPT REPLY LINE %s\r\n' "$n"; done
}
list=' 1 \r\n"SMITH","1 MAIN ST","ANN","AMES","IA","50010","","","",""\r\n'
sum() { sha256sum "$1" | cut -d' ' -f1; }

ws=$(kv_workspace probes B MAIL)
message >"$ws/B/MAIL/INTAL.MSG"
printf "$list" >"$ws/B/INTAL"
msg_before=$(sum "$ws/B/MAIL/INTAL.MSG")
intal_before=$(sum "$ws/B/INTAL")

kv_start "$ws" "$KV_BIN/KVMENU"
kv_check "the main menu is up" kv_wait_for 'B:\MAIL\' 5
kv_check "KVMENU's probe left B:INTAL whole" kv_eq "$(sum "$ws/B/INTAL")" "$intal_before"

kv_keys Enter
kv_wait_for "ENTER A NEW POST CARD MESSAGE...." 5
kv_keys Down Down Down Enter
kv_check "the save screen lists INTAL.MSG" kv_wait_for "INTAL   .MSG" 5
kv_check "the save screen's probe left INTAL.MSG whole" kv_eq "$(sum "$ws/B/MAIL/INTAL.MSG")" "$msg_before"
kv_keys -l INTAL
kv_keys Enter
kv_check "INTAL is a bad name to save under" kv_wait_at 18 20 " BAD FILE NAME" 5
kv_check "the save prompt again" kv_wait_for "ENTER NAME OF FILE TO BE SAVED" 5
kv_check "nothing saved over INTAL.MSG" kv_eq "$(sum "$ws/B/MAIL/INTAL.MSG")" "$msg_before"
kv_keys Escape
kv_check "Esc goes back to the menu" kv_wait_for "ENTER A NEW POST CARD MESSAGE...." 5

kv_keys Down Down Enter
kv_check "the load prompt" kv_wait_for "ENTER THE NAME OF THE FILE TO BE LOADED" 5
kv_check "the load screen's probe left it whole too" kv_eq "$(sum "$ws/B/MAIL/INTAL.MSG")" "$msg_before"
kv_keys -l INTAL
kv_keys Enter
kv_check "the kept message loads" kv_wait_for "CARD NO" 5
kv_keys Enter
kv_check "its first line is in the editor" kv_wait_for "KEPT CARD LINE 1" 5
kv_keys Escape
kv_wait_for "ENTER A NEW POST CARD MESSAGE...." 5
kv_keys Up Enter
kv_check "back in KVMENU" kv_wait_for " ENTER/EDIT MESSAGES" 5
kv_check "B:INTAL still whole after the return" kv_eq "$(sum "$ws/B/INTAL")" "$intal_before"

# The empty probe file of a fresh data directory still fails to load.
rm "$ws/B/MAIL/INTAL.MSG"
kv_keys Enter
kv_wait_for "ENTER A NEW POST CARD MESSAGE...." 5
kv_keys Down Down Enter
kv_wait_for "ENTER THE NAME OF THE FILE TO BE LOADED" 5
kv_check "the probe made an empty INTAL.MSG" kv_eq "$(wc -c <"$ws/B/MAIL/INTAL.MSG" | tr -d ' ')" "0"
kv_keys -l INTAL
kv_keys Enter
kv_check "loading it is a file cut short" kv_wait_for " INPUT PAST END - FILE FORMATION ERROR" 5

# The root as the data directory and a list named ZYX in it.
root=$(kv_workspace root B "")
printf "$list" >"$root/B/ZYX"
zyx_before=$(sum "$root/B/ZYX")
kv_start "$root" "$KV_BIN/KVMENU"
kv_check "the main menu of the root" kv_wait_for 'B:\ ' 5
kv_keys Down Down Down Down Down Enter
kv_wait_for "ROUTINE LOADED" 5
kv_keys Space
kv_check "the write test passed: the file prompt" kv_wait_for "OF THE FILE TO BE PRINTED" 5
kv_check "B:ZYX is still there, whole" kv_eq "$(sum "$root/B/ZYX")" "$zyx_before"
kv_check "nothing of the write test's is left" kv_eq "$(ls "$root/B" | tr '\n' ' ')" "INTAL ZYX "
kv_keys -l zyx
kv_keys Enter
kv_check "the list loads" kv_wait_for "SEARCH BY ONE FIELD" 5
kv_check "with its one record" kv_eq "$(kv_text 14 4 3)" " 1 "

kv_finish
