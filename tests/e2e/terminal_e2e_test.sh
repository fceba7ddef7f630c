# The terminal machine in tmux (80x25) through two stand-in programs: keys,
# colours, real hand-overs, held stderr, resizes, and the terminal put back.
set -u

BIN=${1:?usage: $0 BUILD_BIN_DIR}
PROBE=$(cd "$BIN/../probe" && pwd)
SESSIONS=0
SOCKET=
WORK=$(mktemp -d /tmp/kv-term-e2e.XXXXXX)
FAILED=0
export TERM=${TERM:-xterm-256color}

cleanup() {
  [ -n "$SOCKET" ] && tmux -L "$SOCKET" kill-server 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# start COMMAND: runs it in a fresh 80x25 session; what follows it shows the
# exit code and the terminal modes the shell got back.
# Each session has a server of its own, so one ending cannot race the next.
start() {
  [ -n "$SOCKET" ] && tmux -L "$SOCKET" kill-server 2>/dev/null
  SESSIONS=$((SESSIONS + 1))
  SOCKET="kv-term-e2e-$$-$SESSIONS"
  tmux -L "$SOCKET" -f /dev/null new-session -d -s kv -x 80 -y 25 -c "$WORK" \
    "env TERM=xterm-256color $*; echo \"[ended \$?]\"; stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e echo -e ixon | tr '\n' ' '; echo '[modes]'; sleep 600"
  tmux -L "$SOCKET" set-option -t kv status off >/dev/null
}
keys() { tmux -L "$SOCKET" send-keys -t kv "$@"; }
screen() { tmux -L "$SOCKET" capture-pane -t kv -p; }
row() { screen | sed -n "${1}p"; }
wait_for() {
  local i
  for ((i = 0; i < 50; i++)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok   - $what"
  else
    echo "FAIL - $what"
    screen
    FAILED=1
  fi
}
eq() { [ "$1" = "$2" ] || { echo "  expected [$2] got [$1]"; return 1; }; }
key_shows() {
  keys "$1"
  wait_for "KEY $2" || { echo "  after $1: $(row 10)"; return 1; }
}

start "$PROBE/KVMENU"
check "the menu draws its screen" wait_for "PROBE MENU"
check "CP437 double line as its glyph" eq "$(row 2)" "════════════════════"
check "white on blue, blinking yellow on red" \
  bash -c "tmux -L $SOCKET capture-pane -t kv -e -p | head -2 | grep -q $'\e\\[97m\e\\[44mPROBE' && tmux -L $SOCKET capture-pane -t kv -e -p | sed -n 2p | grep -q $'\e\\[5m\e\\[93m\e\\[41m'"
for pair in "Up:0 72" "Down:0 80" "Left:0 75" "Right:0 77" "Home:0 71" "End:0 79" "IC:0 82" "DC:0 83" \
  "PPage:0 73" "NPage:0 81" "F1:0 59" "F5:0 63" "F10:0 68" "M-p:0 25" "M-d:0 32" "M-c:0 46" "M-1:0 120" \
  "M-6:0 125" "Escape:27 0" "Enter:13 0" "BSpace:8 0" "Tab:9 0"; do
  check "key ${pair%%:*}" key_shows "${pair%%:*}" "${pair#*:}"
done
keys -l 'é'
check "UTF-8 é arrives as PC byte 130" wait_for "KEY 130 0"

check "a key that writes to stderr" key_shows s "115 0"
check "stderr is held while the screen is up" bash -c "! tmux -L $SOCKET capture-pane -t kv -p | grep -q 'PROBE STDERR'"
keys e
check "the next program starts on the screen as it was left" wait_for "ENTRY SAW: PROBE MENU"
check "the screen was not cleared by the hand-over" eq "$(row 1)" "PROBE MENU"
keys z
check "back in the menu with the common state changed" wait_for "VALUE: FROM ENTRY"
keys x
check "a program that is missing is named, the menu goes on" wait_for "FAILED: KVNOSUCH"
keys Up
check "keys still read after the failed hand-over" wait_for "KEY 0 72"

tmux -L "$SOCKET" resize-window -t kv -x 60 -y 20
check "a small window shows the request" wait_for "Please make this window at least 80 columns by 25 rows"
tmux -L "$SOCKET" resize-window -t kv -x 80 -y 25
check "the screen comes back when it is big enough" wait_for "PROBE MENU"

keys q
check "leaving ends with 0" wait_for "[ended 0]"
check "held stderr is shown after the screen, across the hand-overs" wait_for "PROBE STDERR LINE"
check "the terminal modes are back" wait_for "ixon icanon echo [modes]"

start "$PROBE/KVMENU"
wait_for "PROBE MENU"
shell=$(tmux -L "$SOCKET" list-panes -t kv -F '#{pane_pid}')
kill -TERM "$(pgrep -P "$shell")"
check "a kill ends the program by its signal" wait_for "[ended 143]"
check "the terminal modes are back after a kill" wait_for "ixon icanon echo [modes]"

start "$PROBE/KVENTRY"
check "a program of the suite refuses to start from the shell" \
  wait_for "KVENTRY is part of the postcard suite; start it from KVMENU."
check "and ends non-zero" wait_for "[ended 1]"

exit "$FAILED"
