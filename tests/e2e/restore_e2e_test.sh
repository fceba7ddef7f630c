# The terminal comes back however a program of the suite ends: Ctrl+C,
# kill -TERM, kill -HUP (the terminal closed), every other signal whose
# default is to end a process, and crashes (SIGSEGV, SIGABRT), in KVMENU and
# after a hand-over, leave the terminal's modes, tmux's pane modes and the
# window title exactly as they were before the program started. Ctrl+Z
# gives the shell its terminal, and fg brings the screen back whole.
source "$(dirname "$0")/lib.sh"

ws=$(kv_workspace restore B MAIL)
modes="$KV_WORK/modes"
cat >"$KV_WORK/run.sh" <<SCRIPT
ulimit -c 0
# Trapped rather than ignored: the program gets the default action back,
# and this shell still reports how it ended.
trap 'true' INT
printf '\033]2;SHELL TITLE\007'
stty -g >"$modes.before"
echo '[ready]'
read -r _
"$KV_BIN/KVMENU"
echo "[ended \$?]"
stty -g >"$modes.after"
echo '[after]'
SCRIPT

# What tmux keeps for the pane that a program can switch and must put back.
pane_title() { tmux -L "$KV_SOCKET" display-message -p -t kv '#{pane_title}'; }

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

# ending NAME PROGRAM WAY CODE [caps]: starts KVMENU (going on to PROGRAM
# when it is KVNOTES), with Caps Lock switched on when asked, ends it by WAY
# and checks the exit code, the modes and the title.
ending() {
  local name=$1 program=$2 way=$3 code=$4 caps=${5:-} before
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
  if [ -n "$caps" ]; then
    kv_keys F12
    kv_check "$name: the title says CAPS" wait_title CAPS
  fi
  case $way in
    C-c) kv_keys C-c ;;
    *) kill "-$way" "$(program_pid "$program")" ;;
  esac
  kv_check "$name: ends by its signal" kv_wait_for "[ended $code]" 5
  kv_wait_for '[after]' 5
  kv_check "$name: the terminal modes are as before" cmp -s "$modes.before" "$modes.after"
  kv_check "$name: the pane modes are as before" kv_eq "$(pane_modes)" "$before"
  kv_check "$name: the shell's screen is readable" kv_eq "$(kv_screen | grep -c '^\[ended')" 1
  kv_check "$name: the title is the shell's again" kv_eq "$(pane_title)" "SHELL TITLE"
}

wait_title() {
  local i
  for ((i = 0; i < 50; i++)); do
    [ "$(pane_title)" = "$1" ] && return 0
    sleep 0.1
  done
  echo "  title [$(pane_title)], expected [$1]"
  return 1
}

ending "Ctrl+C in KVMENU" KVMENU C-c 130
ending "kill -TERM in KVMENU" KVMENU TERM 143
ending "kill -HUP in KVMENU" KVMENU HUP 129
ending "a crash (SIGSEGV) in KVMENU" KVMENU SEGV 139
ending "an abort (SIGABRT) in KVMENU" KVMENU ABRT 134
ending "Ctrl+C in KVNOTES after a hand-over" KVNOTES C-c 130
ending "kill -HUP in KVNOTES after a hand-over" KVNOTES HUP 129
ending "a crash (SIGSEGV) in KVNOTES after a hand-over" KVNOTES SEGV 139
ending "kill -TERM in KVMENU with Caps Lock on" KVMENU TERM 143 caps
ending "kill -USR1 in KVNOTES with Caps Lock on" KVNOTES USR1 138 caps

# Every other signal that ends a process by default.
while read -r sig code; do
  ending "kill -$sig in KVMENU" KVMENU "$sig" "$code"
done <<'TABLE'
USR1 138
USR2 140
ALRM 142
PIPE 141
XCPU 152
XFSZ 153
VTALRM 154
PROF 155
TABLE

# Ctrl+Z under a shell with job control, then fg.
cat >"$KV_WORK/stop.sh" <<SCRIPT
set -m
ulimit -c 0
printf '\033]2;SHELL TITLE\007'
stty -g >"$modes.before"
echo '[ready]'
read -r _
"$KV_BIN/KVMENU"
echo "[stopped \$?]"
stty -g >"$modes.stopped"
echo '[back?]'
read -r _
fg >/dev/null
echo "[ended \$?]"
stty -g >"$modes.after"
echo '[after]'
SCRIPT
rm -f "$modes".*
kv_start "$ws" bash "$KV_WORK/stop.sh"
kv_wait_for '[ready]' 5
before=$(pane_modes)
kv_keys Enter
kv_wait_for 'B:\MAIL\' 5
kv_keys F12
wait_title CAPS
kv_keys C-z
kv_check "Ctrl+Z: the program stops" kv_wait_for '[stopped 148]' 5
kv_wait_for '[back?]' 5
kv_check "Ctrl+Z: the terminal modes are the shell's" cmp -s "$modes.before" "$modes.stopped"
kv_check "Ctrl+Z: the pane modes are the shell's" kv_eq "$(pane_modes)" "$before"
kv_check "Ctrl+Z: the title is the shell's" kv_eq "$(pane_title)" "SHELL TITLE"
kv_keys Enter
kv_check "fg: the screen is drawn anew" kv_wait_for 'B:\MAIL\' 5
kv_check "fg: the alternate screen is back" [ "$(pane_modes | cut -d' ' -f1)" = 1 ]
kv_check "fg: the title says CAPS again" wait_title CAPS
kv_keys Down
sleep 0.3
kill -TERM "$(program_pid KVMENU)"
kv_check "after fg: ends by its signal" kv_wait_for '[ended 143]' 5
kv_wait_for '[after]' 5
kv_check "after fg: the terminal modes are as before" cmp -s "$modes.before" "$modes.after"
kv_check "after fg: the title is the shell's again" kv_eq "$(pane_title)" "SHELL TITLE"

kv_finish
