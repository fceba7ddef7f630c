# KVENTRY in a real terminal, reached from KVMENU: records typed into an
# existing file, END, the save, Q, and back at the main menu; then the
# data file's bytes.
source "$(dirname "$0")/lib.sh"

# wait_text ROW COL TEXT [SECONDS]: waits until TEXT stands at ROW, COL.
wait_text() {
  local i
  for ((i = 0; i < ${4:-5} * 10; i++)); do
    [ "$(kv_text "$1" "$2" "${#3}")" = "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

ws=$(kv_workspace entry B MAIL)
printf ' 1 \r\n"DOE","2 ELM ST","JANE","SALEM","OR","97301","555-0101","A","MS","ACME"\r\n' >"$ws/B/MAIL/LIST1"

kv_start "$ws" "$KV_BIN/KVMENU"
kv_check "the main menu is up" kv_wait_for 'B:\MAIL\' 5

# Item 5 hands over to KVENTRY.
kv_keys Down Down Down Down Enter
kv_check "KVENTRY's start screen" kv_wait_for "ROUTINE LOADED" 5
kv_check "the default drive line" kv_eq "$(kv_text 1 20 36)" "DRIVE B: IS YOUR DEFAULT DATA DRIVE."

kv_keys 1
kv_check "the existing-file prompt" kv_wait_for "ENTER THE FILE NAME AND EXTENSION" 5
kv_check "the file is listed" kv_wait_for "LIST1" 2

# Caps Lock is on in KVENTRY: lower-case keys arrive as capitals.
kv_keys list1 Enter
kv_check "the form opens at record 2" kv_wait_for "RECORD NUMBER" 5
kv_check "record number 2" wait_text 3 57 " 2 "

# Record 2: every field typed, in the order of the form.
for field in smith john dr globex "1 main st" springfield il 62701 vip 555-1234; do
  kv_keys -l "$field"
  kv_keys Enter
done
kv_check "the question follows the last field" kv_wait_for "ARE THE ABOVE ENTERIES CORRECT" 3
kv_keys y
kv_check "record 3 begins" wait_text 3 57 " 3 "

# Record 3: the names only, the rest left empty with Enter.
kv_keys -l brown
kv_keys Enter
kv_keys -l ann
for _ in 1 2 3 4 5 6 7 8 9; do kv_keys Enter; done
kv_check "the question again" kv_wait_for "ARE THE ABOVE ENTERIES CORRECT" 3
kv_keys y
kv_check "record 4 begins" wait_text 3 57 " 4 "

kv_keys -l end
kv_keys Enter
kv_check "the continuation options after the save" kv_wait_for "CONTINUATION OPTIONS" 5
kv_check "option A names the file" kv_wait_for "ADD FURTHER ENTERIES TO B:LIST1" 2

kv_keys q
kv_check "back at the main menu" kv_wait_for " ENTER/EDIT MESSAGES" 5
kv_check "the menu shows the data directory" wait_text 16 49 'B:\MAIL\'

expected=$(printf ' 3 \r\n"DOE","2 ELM ST","JANE","SALEM","OR","97301","555-0101","A","MS","ACME"\r\n"SMITH","1 MAIN ST","JOHN","SPRINGFIELD","IL","62701","555-1234","VIP","DR","GLOBEX"\r\n"BROWN","","ANN","","","","","","",""\r\n' | od -An -c)
kv_check "the data file holds the old record and the two new ones, byte for byte" \
  kv_eq "$(od -An -c "$ws/B/MAIL/LIST1")" "$expected"
kv_check "no temporary file is left beside it" kv_eq "$(ls -A "$ws/B/MAIL")" "LIST1"

kv_finish
