# KVFIND in a real terminal, reached from KVMENU: the demo list loaded, a
# last name searched exactly and then as contained text, the address side
# of its postcard printed, and back at the main menu; then LPT1.PRN's bytes.
source "$(dirname "$0")/lib.sh"

ws=$(kv_workspace find B MAIL)
bash "$(dirname "$0")/../../tools/demo_list.sh" >"$ws/B/MAIL/LIST1"
list_before=$(od -An -c "$ws/B/MAIL/LIST1")

kv_start "$ws" "$KV_BIN/KVMENU"
kv_check "the main menu is up" kv_wait_for 'B:\MAIL\' 5

# Item 6 hands over to KVFIND.
kv_keys Down Down Down Down Down Enter
kv_check "KVFIND's start screen" kv_wait_for "ROUTINE LOADED" 5
kv_check "the default drive line" kv_eq "$(kv_text 1 20 36)" " DRIVE B: IS THE DEFAULT DATA DRIVE "

kv_keys Space
kv_check "the file prompt" kv_wait_for "OF THE FILE TO BE PRINTED" 5
kv_check "the list is in the listing" kv_wait_for "LIST1" 2

# Caps Lock is on in KVFIND: lower-case keys arrive as capitals.
kv_keys -l list1
kv_keys Enter
kv_check "the search menu" kv_wait_for "SEARCH BY ONE FIELD" 5
kv_check "the file on the menu" kv_eq "$(kv_text 8 5 7)" "B:LIST1"
kv_check "five records" kv_eq "$(kv_text 14 4 3)" " 5 "
kv_check "exact matching to begin with" kv_eq "$(kv_text 20 15 3)" "OFF"

kv_keys 1
kv_check "the last-name prompt" kv_wait_at 23 10 "LAST NAME TO BE SEARCHED."
kv_keys -l delacroix
kv_keys Enter
kv_check "the exact search shows record 3" kv_wait_at 3 1 "RECORD  3"
kv_check "its last name" kv_eq "$(kv_text 5 1 22)" "LAST NAME----DELACROIX"
kv_keys Space
kv_check "the end of the list" kv_wait_for "LIST COMPLETED - RETURNING TO SEARCH MENU" 3
kv_check "back at the menu" kv_wait_for "SEARCH BY ONE FIELD" 5

# A part of the name finds nothing exactly, and the record once contained.
kv_keys 1
kv_wait_at 23 10 "LAST NAME TO BE SEARCHED." 3
kv_keys -l acro
kv_keys Enter
kv_check "no record equals ACRO" kv_wait_for "LIST COMPLETED - RETURNING TO SEARCH MENU" 3
kv_wait_for "SEARCH BY ONE FIELD" 5
kv_keys v
kv_check "contained matching" kv_wait_at 20 15 "ON "
kv_keys 1
kv_wait_at 23 10 "LAST NAME TO BE SEARCHED." 3
kv_keys -l acro
kv_keys Enter
kv_check "the contained search shows record 3" kv_wait_at 3 1 "RECORD  3"

kv_keys l
sleep 1
kv_check "the record screen stays after the print" kv_eq "$(kv_text 3 1 9)" "RECORD  3"
kv_keys q
kv_check "Q goes back to the menu" kv_wait_for "SEARCH BY ONE FIELD" 5
kv_keys 0
kv_check "0 leads to the start screen" kv_wait_for "ROUTINE LOADED" 5
kv_keys 0
kv_check "and 0 there back to the main menu" kv_wait_for " ENTER/EDIT MESSAGES" 5

# The address side: the sender lines empty (nothing set in KVHEAD), the
# permit box at columns 76 to 96 all the same, and the addressee.
blank75=$(printf '%75s' '')
edge='---------------------'
card=$(
  printf '\022\r\n'
  printf '\017%s%s\r\n' "$blank75" "$edge"
  for _ in 1 2 3 4; do printf '%s|%19s|\r\n' "$blank75" ''; done
  printf '%s%s\r\n' "$blank75" "$edge"
  for _ in 1 2 3 4 5 6 7 8; do printf '\r\n'; done
  printf '\022\r\n'
  printf '%19sJEANNE DELACROIX   \r\n' ''
  printf '\r\n'
  printf '%19s9 ORCHARD LANE\r\n' ''
  printf '%19sWILLOW CREEK  OR  97301\r\n' ''
  for _ in 1 2 3 4; do printf '\r\n'; done
  printf 'x'
)
kv_check "LPT1.PRN holds the address side byte for byte" \
  kv_eq "$(od -An -c "$ws/LPT1.PRN")" "$(printf '%s' "${card%x}" | od -An -c)"
kv_check "the data file is as it was" kv_eq "$(od -An -c "$ws/B/MAIL/LIST1")" "$list_before"

kv_finish
