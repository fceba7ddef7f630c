#!/usr/bin/env bash
# Sets up and builds, prepares a demo workspace in demo/ (once) and starts
# KVMENU in it: drive B is the folder demo/B, the data directory B:\MAIL.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

if [ ! -e demo ]; then
  mkdir -p demo/B/MAIL
  printf '"B","MAIL"\r\n' >demo/CONFIG.DRV
  bash tools/demo_list.sh >demo/B/MAIL/LIST1
fi

if [ ! -x build/bin/KVMENU ]; then
  echo "run_demo: build/bin/KVMENU has not been built yet" >&2
  exit 1
fi
cd demo
exec ../build/bin/KVMENU
