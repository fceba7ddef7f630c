# KVHEAD across real hand-overs: from KVMENU's second item to the header
# menu, the total header typed and confirmed, KVMENU showing both flags,
# the header saved to a header file and loaded back after the suite was
# left and started again.
source "$(dirname "$0")/lib.sh"

ws=$(kv_workspace head B MAIL)
kv_start "$ws" "$KV_BIN/KVMENU"
kv_wait_for 'B:\MAIL\' 5
kv_keys Down Enter
kv_check "KVMENU hands over to the header menu" kv_wait_for 'B:\MAIL\ IS THE DEFAULT DATA ADDRESS' 5
kv_check "the first item" kv_eq "$(kv_text 9 5 36)" "  EDIT HEADER ENTRIES  >>>>>>>>>>>> "
kv_check "the three flags start as NO" kv_eq "$(kv_text 23 37 2)/$(kv_text 23 55 2)/$(kv_text 23 74 2)" "NO/NO/NO"

# The total header: six return lines (three left as they are), four permit lines.
kv_keys Right Enter
kv_check "the header screen comes up" kv_wait_for "RETURN ADDRESS ──" 5
kv_keys -l 'KORA PRESS'
kv_keys Enter
kv_keys -l '12 ELM ST'
kv_keys Enter Enter Enter Enter
kv_keys -l 'AMES IA 50010'
kv_keys Enter
kv_keys -l 'BULK RATE'
kv_keys Enter
kv_keys -l 'U.S. POSTAGE PAID'
kv_keys Enter Enter
kv_keys -l 'X'
kv_keys Enter
kv_check "the confirmation box" kv_wait_for "ARE THE ENTRIES CORRECT ?" 5
kv_check "a permit line of 9 stands centred" kv_eq "$(kv_text 11 35 21)" "║     BULK RATE     ║"
kv_check "a permit line of 17 starts at column 37" kv_eq "$(kv_text 12 35 21)" "║ U.S. POSTAGE PAID ║"
kv_check "a permit line of 1 stands at column 45" kv_eq "$(kv_text 14 35 21)" "║         X         ║"
kv_keys y
kv_check "Y confirms both parts" kv_wait_at 23 37 "YES" 5
kv_check "the permit flag" kv_eq "$(kv_text 23 55 3)" "YES"

# Saved to a header file.
kv_keys Down Down Down Enter
kv_check "the save screen lists the probe file" kv_wait_for "INTAL   .RPL" 5
kv_keys -l KORA
kv_keys Enter
kv_check "back at the menu after the save" kv_wait_for "  EDIT HEADER ENTRIES  >>>>" 5
file="$ws/B/MAIL/KORA.RPL"
kv_check "the header file holds the three lines exactly" kv_eq "$(od -An -c "$file" | tr -s ' \n' ' ')" \
  "$(printf ' 1 \r\nKORA PRESS,12 ELM ST,,,,AMES IA 50010,BULK RATE,U.S. POSTAGE PAID,,X\r\n,,,,,\r\n' |
    od -An -c | tr -s ' \n' ' ')"

kv_keys Up Enter
kv_check "the way back shows KVMENU's menu" kv_wait_for "ENTER/EDIT ADDRESS/STAMP" 5
kv_check "KVMENU shows the return address flag" kv_eq "$(kv_text 22 45 3)" "YES"
kv_check "KVMENU shows the permit stamp flag" kv_eq "$(kv_text 20 69 3)" "YES"

# Leave the suite and start it again: the common state starts empty.
kv_keys Up Enter
kv_check "the suite ends" kv_wait_for "[program ended]" 8
kv_start "$ws" "$KV_BIN/KVMENU"
kv_wait_for 'B:\MAIL\' 5
kv_keys Down Enter
kv_wait_for 'IS THE DEFAULT DATA ADDRESS' 5
kv_check "a new run starts with the flags NO" kv_eq "$(kv_text 23 37 2)" "NO"
kv_keys Down Down Enter
kv_check "the load screen" kv_wait_for "ENTER THE NAME OF THE FILE TO BE LOADED...." 5
kv_keys -l kora
kv_keys Enter
kv_check "back at the menu after the load" kv_wait_for "  EDIT HEADER ENTRIES  >>>>" 5
kv_check "a load leaves the flags NO" kv_eq "$(kv_text 23 37 2)/$(kv_text 23 55 2)" "NO/NO"
kv_keys Enter Enter
kv_check "the loaded header is shown" kv_wait_at 10 6 "KORA PRESS" 5
kv_check "with the return address's last line" kv_eq "$(kv_text 15 6 13)" "AMES IA 50010"
kv_check "and the permit lines centred" kv_eq "$(kv_text 11 36 19)" "     BULK RATE     "
kv_keys Escape
kv_check "Esc goes back to the menu" kv_wait_for "  EDIT HEADER ENTRIES  >>>>" 5

# The loaded header travels to KVFIND: the postcard's address side carries
# the return address and the permit lines centred in their box.
bash "$(dirname "$0")/../../tools/demo_list.sh" >"$ws/B/MAIL/LIST1"
kv_keys Up Enter
kv_wait_for "ENTER/EDIT ADDRESS/STAMP" 5
kv_keys Down Down Down Down Down Enter
kv_check "KVFIND's start screen" kv_wait_for "ROUTINE LOADED" 5
kv_keys Space
kv_wait_for "OF THE FILE TO BE PRINTED" 5
kv_keys -l list1
kv_keys Enter
kv_wait_for "SEARCH BY ONE FIELD" 5
kv_keys M-2
kv_check "the first record" kv_wait_at 3 1 "RECORD  1" 5
kv_keys l
sleep 1
kv_keys q
kv_wait_for "SEARCH BY ONE FIELD" 5
blank75=$(printf '%75s' '')
edge='---------------------'
sender=$(
  printf '\022\r\n'
  printf '\017KORA PRESS%65s%s\r\n' '' "$edge"
  printf '12 ELM ST%66s|     BULK RATE     |\r\n' ''
  printf '%s| U.S. POSTAGE PAID |\r\n' "$blank75"
  printf '%s|%19s|\r\n' "$blank75" ''
  printf '%s|         X         |\r\n' "$blank75"
  printf 'AMES IA 50010%62s%s\r\n' '' "$edge"
  printf 'x'
)
sender=${sender%x}
kv_check "KVFIND's postcard carries the loaded header" \
  kv_eq "$(head -c ${#sender} "$ws/LPT1.PRN" | od -An -c)" "$(printf '%s' "$sender" | od -An -c)"

kv_finish
