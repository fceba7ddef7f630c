# The terminal machine in tmux (80x25) through two stand-in programs: keys,
# colours, real hand-overs, held stderr, resizes, and the terminal put back.
source "$(dirname "$0")/lib.sh"

PROBE=$(cd "$KV_BIN/../probe" && pwd)
WORK="$KV_WORK"
export TERM=${TERM:-xterm-256color}
# After each run: the exit code and the terminal modes the shell got back.
KV_AFTER="echo \"[ended \$?]\"; stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e echo -e ixon | tr '\n' ' '; echo '[modes]'"

start() { kv_start "$WORK" "$@"; }
wait_for() { kv_wait_for "$1" 5; }
key_shows() {
  kv_keys "$1"
  wait_for "KEY $2" || { echo "  after $1: $(kv_row 10)"; return 1; }
}

start "$PROBE/KVMENU"
kv_check "the menu draws its screen" wait_for "PROBE MENU"
kv_check "CP437 double line as its glyph" kv_eq "$(kv_row 2)" "════════════════════"
kv_check "white on blue, blinking yellow on red" \
  bash -c "tmux -L $KV_SOCKET capture-pane -t kv -e -p | head -2 | grep -q $'\e\\[97m\e\\[44mPROBE' && tmux -L $KV_SOCKET capture-pane -t kv -e -p | sed -n 2p | grep -q $'\e\\[5m\e\\[93m\e\\[41m'"
for pair in "Up:0 72" "Down:0 80" "Left:0 75" "Right:0 77" "Home:0 71" "End:0 79" "IC:0 82" "DC:0 83" \
  "PPage:0 73" "NPage:0 81" "F1:0 59" "F5:0 63" "F10:0 68" "M-p:0 25" "M-d:0 32" "M-c:0 46" "M-1:0 120" \
  "M-6:0 125" "Escape:27 0" "Enter:13 0" "BSpace:8 0" "Tab:9 0"; do
  kv_check "key ${pair%%:*}" key_shows "${pair%%:*}" "${pair#*:}"
done
kv_keys -l 'é'
kv_check "UTF-8 é arrives as PC byte 130" wait_for "KEY 130 0"

kv_check "a key that writes to stderr" key_shows s "115 0"
kv_check "stderr is held while the screen is up" bash -c "! tmux -L $KV_SOCKET capture-pane -t kv -p | grep -q 'PROBE STDERR'"
kv_keys e
kv_check "the next program starts on the screen as it was left" wait_for "ENTRY SAW: PROBE MENU"
kv_check "the screen was not cleared by the hand-over" kv_eq "$(kv_row 1)" "PROBE MENU"
kv_keys z
kv_check "back in the menu with the common state changed" wait_for "VALUE: FROM ENTRY"
kv_keys x
kv_check "a program that is missing is named, the menu goes on" wait_for "FAILED: KVNOSUCH"
kv_keys Up
kv_check "kv_keys still read after the failed hand-over" wait_for "KEY 0 72"

tmux -L "$KV_SOCKET" resize-window -t kv -x 60 -y 20
kv_check "a small window shows the request" wait_for "Please make this window at least 80 columns by 25 rows"
tmux -L "$KV_SOCKET" resize-window -t kv -x 80 -y 25
kv_check "the screen comes back when it is big enough" wait_for "PROBE MENU"

kv_keys q
kv_check "leaving ends with 0" wait_for "[ended 0]"
kv_check "held stderr is shown after the screen, across the hand-overs" wait_for "PROBE STDERR LINE"
kv_check "the terminal modes are back" wait_for "ixon icanon echo [modes]"

start "$PROBE/KVMENU"
wait_for "PROBE MENU"
shell=$(tmux -L "$KV_SOCKET" list-panes -t kv -F '#{pane_pid}')
kill -TERM "$(pgrep -P "$shell")"
kv_check "a kill ends the program by its signal" wait_for "[ended 143]"
kv_check "the terminal modes are back after a kill" wait_for "ixon icanon echo [modes]"

# The screen written for each terminal the suite supports, read back from
# tmux: text, glyphs, what a key changes, and the modes when it ends.
for term in xterm-256color tmux-256color screen linux vt100; do
  start env TERM=$term "$PROBE/KVMENU"
  kv_check "$term: the menu draws its screen" wait_for "PROBE MENU"
  kv_check "$term: the double line as its glyph" kv_eq "$(kv_row 2)" "════════════════════"
  kv_check "$term: a key's line drawn over the last" key_shows Up "0 72"
  kv_check "$term: and again" key_shows Escape "27 0"
  kv_check "$term: the rows around it untouched" kv_eq "$(kv_row 5)|$(kv_row 11)" "VALUE:|"
  kv_keys q
  kv_check "$term: leaving ends with 0" wait_for "[ended 0]"
  kv_check "$term: the terminal modes are back" wait_for "ixon icanon echo [modes]"
done

start "$PROBE/KVENTRY"
kv_check "a program of the suite refuses to start from the shell" \
  wait_for "KVENTRY is part of the postcard suite; start it from KVMENU."
kv_check "and ends non-zero" wait_for "[ended 1]"

kv_finish
