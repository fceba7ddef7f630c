# KVFIND changing a list in a real terminal: one record deleted and written
# at once with F, another corrected and kept in memory with M, then 0 and S
# at the exit check; the data file's bytes; then KVENTRY adds a record to
# the same file and finds the count KVFIND left.
source "$(dirname "$0")/lib.sh"

ws=$(kv_workspace changes B MAIL)
# The demo's list; its records one per line, as they are expected back.
bash "$(dirname "$0")/../../tools/demo_list.sh" >"$ws/B/MAIL/LIST1"
rec() { sed -n "$(($1 + 1))p" "$ws/B/MAIL/LIST1" | tr -d '\r'; }
rec1=$(rec 1) rec3=$(rec 3) rec5=$(rec 5)
deleted='"","","","","","","","","",""'

kv_start "$ws" "$KV_BIN/KVMENU"
kv_check "the main menu is up" kv_wait_for 'B:\MAIL\' 5
kv_keys Down Down Down Down Down Enter
kv_check "KVFIND's start screen" kv_wait_for "ROUTINE LOADED" 5
kv_keys Space
kv_wait_for "OF THE FILE TO BE PRINTED" 5
kv_keys -l list1
kv_keys Enter
kv_check "the search menu" kv_wait_for "SEARCH BY ONE FIELD" 5

# Record 2 deleted from the data disk file at once.
kv_keys M-5
kv_check "the correction and deletion options" kv_wait_for "WHICH OPTION DO YOU WANT??" 3
kv_keys 1
kv_check "the deletion's number prompt" kv_wait_for "RECORD TO BE DELETED?  (0 to exit)" 3
kv_keys 2 Enter
kv_check "the record to delete is shown" kv_wait_at 3 10 "OKONKWO"
kv_check "and the question" kv_wait_for "RECORD #  2 . IS THIS THE RECORD TO BE DELETED..?" 2
kv_keys f
kv_check "back at the options" kv_wait_for "WHICH OPTION DO YOU WANT??" 3
kv_check "record 2 is written as deleted at once" \
  kv_eq "$(sed -n 3p "$ws/B/MAIL/LIST1" | tr -d '\r')" "$deleted"

# Record 4's first name corrected and kept in memory.
kv_keys 2
kv_wait_for "RECORD TO BE CHANGED?  (0 to exit)" 3
kv_keys 4 Enter
kv_check "the correction form" kv_wait_for "CORRECTION FORM" 3
kv_check "the last name in its place" kv_wait_at 9 17 "PETTIGREW"
kv_keys Enter
kv_keys -l art
kv_keys Enter
for _ in 1 2 3 4 5 6 7 8; do kv_keys Enter; done
kv_check "the choice after the form" kv_wait_for "WHAT BECOMES OF THE CORRECTED RECORD?" 3
kv_check "the form shows the new first name" kv_eq "$(kv_text 9 60 4)" "ART "
kv_keys m
kv_check "back at the options once more" kv_wait_for "WHICH OPTION DO YOU WANT??" 3
kv_keys 0
kv_check "the menu says a correction is unsaved" kv_wait_for "CORRECTED RECORDS HAVE NOT BEEN SAVED." 3

kv_keys 0
kv_check "the exit check" kv_wait_for "RECORDS HAVE BEEN CHANGED IN FILE LIST1" 3
kv_check "one change counted" kv_eq "$(kv_text 5 18 3)" " 1 "
kv_keys s
kv_check "the start screen after the save" kv_wait_for "ROUTINE LOADED" 5
kv_keys 0
kv_check "back at the main menu" kv_wait_for " ENTER/EDIT MESSAGES" 5

rec4art='"PETTIGREW","301 MILL STREET","ART","NEW BRANDT","PA","17042","717-555-0162","CLUB","MR.","PETTIGREW & SONS"'
expected=$(printf '%s\r\n' ' 5 ' "$rec1" "$deleted" "$rec3" "$rec4art" "$rec5" | od -An -c)
kv_check "the data file holds five records, one blanked and one corrected, byte for byte" \
  kv_eq "$(od -An -c "$ws/B/MAIL/LIST1")" "$expected"
kv_check "no temporary file is left beside it" kv_eq "$(ls -A "$ws/B/MAIL")" "LIST1"

# KVENTRY (item 5) adds a sixth record to the same file.
kv_keys Down Down Down Down Enter
kv_check "KVENTRY's start screen" kv_wait_for "IS YOUR DEFAULT DATA DRIVE." 5
kv_keys 1
kv_wait_for "ENTER THE FILE NAME AND EXTENSION" 5
kv_keys -l list1
kv_keys Enter
kv_check "KVENTRY goes on at record 6" kv_wait_at 3 57 " 6"
for field in quill mae "" "" "7 ash row" ames ia 50010 "" ""; do
  [ -n "$field" ] && kv_keys -l "$field"
  kv_keys Enter
done
kv_wait_for "ARE THE ABOVE ENTERIES CORRECT" 3
kv_keys y
kv_wait_at 3 57 " 7" 3
kv_keys -l end
kv_keys Enter
kv_check "KVENTRY saved the list" kv_wait_for "CONTINUATION OPTIONS" 5
kv_keys q
kv_check "and handed back" kv_wait_for " ENTER/EDIT MESSAGES" 5

rec6='"QUILL","7 ASH ROW","MAE","AMES","IA","50010","","","",""'
expected=$(printf '%s\r\n' ' 6 ' "$rec1" "$deleted" "$rec3" "$rec4art" "$rec5" "$rec6" | od -An -c)
kv_check "the count and the records agree after KVENTRY" kv_eq "$(od -An -c "$ws/B/MAIL/LIST1")" "$expected"

kv_finish
