# The directory tools in a real terminal: Alt+P, make a directory, change to
# it, store it as the default, leave, and start again on the new default.
source "$(dirname "$0")/lib.sh"

ws=$(kv_workspace dirs B MAIL)
kv_start "$ws" "$KV_BIN/KVMENU"
kv_check "the menu is up" kv_wait_for 'B:\MAIL\' 5

kv_keys M-p
kv_check "Alt+P opens the directory screen" kv_wait_for "MAKE DIRECTORY" 5
kv_check "it lists the data directory" kv_eq "$(kv_text 2 3 8)" 'B:\MAIL\'

# Make MAIL\OLD (names start at the root of the drive).
kv_keys Enter
sleep 0.3
kv_keys -l 'MAIL\OLD'
kv_keys Enter
sleep 0.5
kv_check "the directory is made" test -d "$ws/B/MAIL/OLD"

# Change to it: the bar starts on MAKE again, two steps right.
kv_keys Right Right Enter
sleep 0.3
kv_keys -l 'MAIL\OLD'
kv_keys Enter
kv_check "the new data directory is listed" kv_wait_for 'B:\MAIL\OLD\' 5

# Return to the main menu and store the default.
kv_keys Left Enter
sleep 0.3
kv_keys y
kv_check "the menu shows the new directory" kv_wait_at 16 49 'B:\MAIL\OLD\' 5
kv_check "CONFIG.DRV holds the new path" kv_eq "$(od -An -c "$ws/CONFIG.DRV" | tr -s ' ')" \
  "$(printf '"B","MAIL\\OLD"\r\n' | od -An -c | tr -s ' ')"

# Leave and start again: the default is read back.
kv_keys Up Enter
kv_check "KVMENU leaves" kv_wait_for "[program ended]" 8
kv_start "$ws" "$KV_BIN/KVMENU"
kv_check "a new start shows the stored default" kv_wait_for 'B:\MAIL\OLD\' 5
kv_check "at row 16, column 49" kv_eq "$(kv_text 16 49 12)" 'B:\MAIL\OLD\'

kv_finish
