# KVNOTES in a real terminal: loading the empty probe file INTAL fails, the
# load screen comes back, and the reason can be read over it until the
# first key is typed in the name field.
source "$(dirname "$0")/lib.sh"

ws=$(kv_workspace reason B MAIL)
kv_start "$ws" "$KV_BIN/KVMENU"
kv_wait_for 'B:\MAIL\' 5
kv_keys Enter
kv_wait_for 'IS THE DEFAULT DATA ADDRESS' 5
kv_keys Down Down Enter
kv_check "the load prompt" kv_wait_for "ENTER THE NAME OF THE FILE TO BE LOADED...." 5
kv_keys -l INTAL
kv_keys Enter
reason=" INPUT PAST END - FILE FORMATION ERROR"
kv_check "the reason stands at row 18, column 20" kv_wait_at 18 20 "$reason" 5
kv_check "over the load screen drawn anew" kv_eq "$(kv_text 21 10 43)" "ENTER THE NAME OF THE FILE TO BE LOADED...."
kv_check "the name field waits empty" kv_eq "$(kv_text 21 58 8)" "        "
sleep 1
kv_check "the reason is still there a moment later" kv_eq "$(kv_text 18 20 ${#reason})" "$reason"
kv_keys -l g
kv_check "the first key typed takes it away" kv_wait_at 21 58 "g......." 5
kv_check "the row is free again" kv_eq "$(kv_text 18 20 ${#reason})" "$(printf '%*s' ${#reason} '')"

kv_finish
