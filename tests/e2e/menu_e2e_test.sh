# KVMENU in a real terminal: the drive question on a first start, the status
# display, the bar wrapping, leaving to the shell, and a hand-over to a
# program that is missing.
source "$(dirname "$0")/lib.sh"

# First start without CONFIG.DRV: the drive question; B leads on.
fresh="$KV_WORK/fresh"
mkdir -p "$fresh/B"
kv_start "$fresh" "$KV_BIN/KVMENU"
kv_check "a first start without CONFIG.DRV asks for the drive" kv_wait_for "WHICH DRIVE HOLDS YOUR DATA FILES?" 5
kv_check "no drive probe file before a drive is chosen" test ! -e "$fresh/B/INTAL"
kv_keys b
sleep 1
kv_check "the lower-case drive b is probed" test -e "$fresh/B/INTAL"

# The demo-like workspace: drive B, path MAIL.
ws=$(kv_workspace demo B MAIL)
kv_start "$ws" "$KV_BIN/KVMENU"
kv_check "the menu shows the data directory" kv_wait_for 'B:\MAIL\' 5
kv_check "data address at row 16, column 49" kv_eq "$(kv_text 16 49 8)" 'B:\MAIL\'
for place in "20 46" "20 58" "20 69" "22 45" "22 70"; do
  kv_check "flag NO at $place" kv_eq "$(kv_text $place 2)" "NO"
done
kv_check "item 1 at row 10" kv_eq "$(kv_text 10 6 27)" " ENTER/EDIT MESSAGES       "

# Up from item 1 wraps to item 7, which leaves to the shell after 3 seconds.
kv_keys Up Enter
kv_check "leaving ends the program" kv_wait_for "[program ended]" 8

# A hand-over to a program that is not there comes back to the menu.
lonely="$KV_WORK/lonely-bin"
mkdir -p "$lonely"
cp "$KV_BIN/KVMENU" "$lonely/"
kv_start "$ws" "$lonely/KVMENU"
kv_wait_for 'B:\MAIL\' 5
kv_keys Enter
kv_check "the missing program is named" kv_wait_for "KVNOTES COULD NOT BE STARTED" 5
kv_check "the menu is back" kv_eq "$(kv_text 16 49 8)" 'B:\MAIL\'

kv_finish
