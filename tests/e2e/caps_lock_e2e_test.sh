# The Caps Lock choice in a real terminal: KVFIND switches Caps Lock on at
# every search menu until F12 is pressed; from then on it stays off, in
# KVFIND and after the hand-overs back to KVMENU and into KVFIND again, so
# a name in mixed case is searched as typed. A new start from the shell
# knows no choice.
source "$(dirname "$0")/lib.sh"

ws=$(kv_workspace caps B MAIL)
printf ' 2 \r\n"Nguyen","1 MAIN ST","Lan","AMES","IA","50010","","","",""\r\n"NGUYEN","","","","","","","","",""\r\n' \
  >"$ws/B/MAIL/LIST1"

kv_title() { tmux -L "$KV_SOCKET" display-message -p -t kv '#{pane_title}'; }
kv_caps_on() {
  local i
  for ((i = 0; i < 30; i++)); do
    case "$(kv_title)" in *CAPS*) return 0 ;; esac
    sleep 0.1
  done
  return 1
}
kv_caps_off() {
  local i
  for ((i = 0; i < 30; i++)); do
    case "$(kv_title)" in *CAPS*) ;; *) return 0 ;; esac
    sleep 0.1
  done
  return 1
}

# Loads LIST1 and searches the last names for $1, typed as it stands.
search_for() {
  kv_keys Space
  kv_wait_for "OF THE FILE TO BE PRINTED" 5
  kv_keys -l "$2"
  kv_keys Enter
  kv_wait_for "SEARCH BY ONE FIELD" 5
  kv_keys 1
  kv_wait_at 23 10 "LAST NAME TO BE SEARCHED." 3
  kv_keys -l "$1"
  kv_keys Enter
}

# Back from the record screen or the end of the list to KVMENU.
leave_find() {
  kv_keys q
  kv_wait_for "SEARCH BY ONE FIELD" 5
  kv_keys 0
  kv_wait_for "ROUTINE LOADED" 5
  kv_keys 0
  kv_wait_for " ENTER/EDIT MESSAGES" 5
}

kv_start "$ws" "$KV_BIN/KVMENU"
kv_check "the main menu is up" kv_wait_for 'B:\MAIL\' 5
kv_keys Down Down Down Down Down Enter
kv_check "KVFIND's start screen" kv_wait_for "ROUTINE LOADED" 5
kv_check "KVFIND switches Caps Lock on: the title says CAPS" kv_caps_on

kv_keys F12
kv_check "F12 switches it off" kv_caps_off
search_for Nguyen LIST1
kv_check "Nguyen, typed in mixed case, is found" kv_wait_at 3 1 "RECORD  1"
kv_check "its last name as stored" kv_eq "$(kv_text 5 1 19)" "LAST NAME----Nguyen"
kv_check "the search menu left Caps Lock off" kv_caps_off

leave_find
kv_check "still off back in KVMENU" kv_caps_off
kv_keys Down Down Down Down Down Enter
kv_wait_for "ROUTINE LOADED" 5
kv_check "KVFIND started again leaves it off" kv_caps_off
search_for Nguyen LIST1
kv_check "and finds Nguyen again" kv_wait_at 3 1 "RECORD  1"
kv_check "the file phase and the menu left it off" kv_caps_off
leave_find

# Leaving to the shell ends the choice: the next start is as on the PC,
# and the same keys search for nGUYEN, which no record holds.
kv_keys Down Down Down Down Down Down Enter
kv_check "KVMENU leaves to the shell" kv_wait_for "[program ended]" 10
kv_start "$ws" "$KV_BIN/KVMENU"
kv_wait_for 'B:\MAIL\' 5
kv_keys Down Down Down Down Down Enter
kv_wait_for "ROUTINE LOADED" 5
search_for Nguyen list1
kv_check "without F12 the search is for nGUYEN and finds nothing" \
  kv_wait_for "LIST COMPLETED - RETURNING TO SEARCH MENU" 5
kv_check "Caps Lock is on" kv_caps_on

kv_finish
