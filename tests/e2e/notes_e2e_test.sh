# KVNOTES across real hand-overs: from KVMENU's first item to the message
# menu, a card message written (the help shown and left on the way) and
# confirmed, saved to a message file and loaded back, and the flag shown in
# KVMENU after the return.
source "$(dirname "$0")/lib.sh"

ws=$(kv_workspace notes B MAIL)
kv_start "$ws" "$KV_BIN/KVMENU"
kv_wait_for 'B:\MAIL\' 5
kv_keys Enter
kv_check "KVMENU hands over to the message menu" kv_wait_for 'B:\MAIL\ IS THE DEFAULT DATA ADDRESS' 5
kv_check "the first item" kv_eq "$(kv_text 9 31 33)" "ENTER A NEW POST CARD MESSAGE...."
kv_check "both flags start as NO" kv_eq "$(kv_text 23 55 2)/$(kv_text 23 68 2)" "NO/NO"

kv_keys Enter
kv_check "the editing screen comes up" kv_wait_for "NOW WRITING THE" 5
kv_check "the editing screen names the message" kv_eq "$(kv_text 10 4 12)" "CARD MESSAGE"
kv_keys M-h
kv_check "Alt+H shows the help over the pass" kv_wait_for "PRESS ESC TO RETURN TO YOUR MESSAGE" 5
kv_keys Escape
kv_check "Esc brings the pass back" kv_wait_for "NOW WRITING THE" 5
kv_keys -l 'HAPPY HOLIDAYS, "ALL"'
kv_keys Enter IC
kv_check "Ins asks for confirmation" kv_wait_for "ARE THE ABOVE ENTERIES CORRECT..? ..Y OR N..?" 5
kv_keys y
kv_check "Y confirms the card message" kv_wait_for "CARD YES" 5

kv_keys Down Down Down Enter
kv_check "the save screen lists the probe file" kv_wait_for "INTAL   .MSG" 5
kv_keys -l HOLIDAY
kv_keys Enter
kv_check "back at the menu after the save" kv_wait_for "ENTER A NEW POST CARD MESSAGE...." 5
file="$ws/B/MAIL/HOLIDAY.MSG"
kv_check "the message file is written whole" kv_eq "$(wc -c <"$file" | tr -d ' ')" "110"
kv_check "count line and first line as typed" kv_eq "$(head -c 28 "$file" | od -An -c | tr -s ' ')" \
  "$(printf ' 1 \r\nHAPPY HOLIDAYS, "ALL"\r\n' | od -An -c | tr -s ' ')"

kv_keys Down Down Enter
kv_wait_for "ENTER THE NAME OF THE FILE TO BE LOADED" 5
kv_keys -l holiday
kv_keys Enter
kv_check "a load sets both flags to NO" kv_wait_for "CARD NO" 5

kv_keys Up Enter
kv_check "the way back shows KVMENU's menu" kv_wait_for "ENTER/EDIT MESSAGES" 5
kv_check "KVMENU shows the card message flag" kv_eq "$(kv_text 20 46 2)" "NO"

# Confirm once more and leave: KVMENU shows YES after the return.
kv_keys Enter
kv_wait_for "ENTER A NEW POST CARD MESSAGE...." 5
kv_keys Enter
kv_wait_for "NOW WRITING THE" 5
kv_keys IC
kv_wait_for "ARE THE ABOVE ENTERIES CORRECT" 5
kv_keys Y Up Enter
kv_check "the flag survives the hand-over" kv_wait_for "ENTER/EDIT MESSAGES" 5
kv_check "KVMENU shows YES" kv_eq "$(kv_text 20 46 3)" "YES"

kv_finish
