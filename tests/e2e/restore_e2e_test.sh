# The terminal comes back however a program of the suite ends: Ctrl+C,
# kill -TERM, kill -HUP (the terminal closed) and crashes (SIGSEGV,
# SIGABRT), in KVMENU and after a hand-over, leave the terminal's modes and
# tmux's pane modes exactly as they were before the program started.
source "$(dirname "$0")/lib.sh"

ws=$(kv_workspace restore B MAIL)
modes="$KV_WORK/modes"
cat >"$KV_WORK/run.sh" <<SCRIPT
ulimit -c 0
# Trapped rather than ignored: the program gets the default action back,
# and this shell still reports how it ended.
trap 'true' INT
stty -g >"$modes.before"
echo '[ready]'
read -r _
"$KV_BIN/KVMENU"
echo "[ended \$?]"
stty -g >"$modes.after"
echo '[after]'
SCRIPT

# What tmux keeps for the pane that a program can switch and must put back.
pane_modes() {
  tmux -L "$KV_SOCKET" display-message -p -t kv \
    '#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag} #{mouse_any_flag} #{insert_flag} #{wrap_flag} #{origin_flag}'
}

# The process named $1 among the pane's descendants (its shell runs the
# script's shell, which runs the program).
program_pid() {
  local pids child
  pids=$(tmux -L "$KV_SOCKET" list-panes -t kv -F '#{pane_pid}')
  while [ -n "$pids" ]; do
    for child in $pids; do
      [ "$(cat "/proc/$child/comm" 2>/dev/null)" = "$1" ] && { echo "$child"; return; }
    done
    pids=$(for child in $pids; do pgrep -P "$child"; done)
  done
}

# ending NAME PROGRAM WAY CODE: starts KVMENU (going on to PROGRAM when it
# is KVNOTES), ends it by WAY and checks the exit code and the modes.
ending() {
  local name=$1 program=$2 way=$3 code=$4 before
  rm -f "$modes".*
  kv_start "$ws" bash "$KV_WORK/run.sh"
  kv_wait_for '[ready]' 5
  before=$(pane_modes)
  kv_keys Enter
  kv_wait_for 'B:\MAIL\' 5
  if [ "$program" = KVNOTES ]; then
    kv_keys Enter
    kv_wait_for 'IS THE DEFAULT DATA ADDRESS' 5
  fi
  kv_check "$name: the screen is up" [ "$(pane_modes | cut -d' ' -f1)" = 1 ]
  case $way in
    C-c) kv_keys C-c ;;
    *) kill "-$way" "$(program_pid "$program")" ;;
  esac
  kv_check "$name: ends by its signal" kv_wait_for "[ended $code]" 5
  kv_wait_for '[after]' 5
  kv_check "$name: the terminal modes are as before" cmp -s "$modes.before" "$modes.after"
  kv_check "$name: the pane modes are as before" kv_eq "$(pane_modes)" "$before"
  kv_check "$name: the shell's screen is readable" kv_eq "$(kv_screen | grep -c '^\[ended')" 1
}

ending "Ctrl+C in KVMENU" KVMENU C-c 130
ending "kill -TERM in KVMENU" KVMENU TERM 143
ending "kill -HUP in KVMENU" KVMENU HUP 129
ending "a crash (SIGSEGV) in KVMENU" KVMENU SEGV 139
ending "an abort (SIGABRT) in KVMENU" KVMENU ABRT 134
ending "Ctrl+C in KVNOTES after a hand-over" KVNOTES C-c 130
ending "kill -HUP in KVNOTES after a hand-over" KVNOTES HUP 129
ending "a crash (SIGSEGV) in KVNOTES after a hand-over" KVNOTES SEGV 139

kv_finish
