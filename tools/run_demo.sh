#!/usr/bin/env bash
# Sets up and builds, prepares a demo workspace in demo/ (once) and starts
# KVMENU in it: drive B is the folder demo/B, the data directory B:\MAIL.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

if [ ! -e demo ]; then
  mkdir -p demo/B/MAIL
  printf '"B","MAIL"\r\n' >demo/CONFIG.DRV
  # lastName, address, firstName, city, state, zipCode, phone, classCode,
  # nameTitle, company
  printf '%s\r\n' \
    ' 5 ' \
    '"ABERNATHY","14 QUARRY ROAD","MILDRED","CEDAR BLUFF","IA","52101","319-555-0148","FRIEND","MRS.",""' \
    '"OKONKWO","2210 LARCH AVENUE","SAMUEL","PORT HALVERN","ME","04011","207-555-0193","CUSTOMER","DR.","HALVERN MARINE SUPPLY"' \
    '"DELACROIX","9 ORCHARD LANE","JEANNE","WILLOW CREEK","OR","97301","503-555-0117","FAMILY","MS.",""' \
    '"PETTIGREW","301 MILL STREET","ARTHUR","NEW BRANDT","PA","17042","717-555-0162","CLUB","MR.","PETTIGREW & SONS"' \
    '"NAKAMURA","88 HILLCREST DRIVE","EMI","SILVER LAKE","MN","55381","","CUSTOMER","","NORTHSTAR FLORIST"' \
    >demo/B/MAIL/LIST1
fi

if [ ! -x build/bin/KVMENU ]; then
  echo "run_demo: build/bin/KVMENU has not been built yet" >&2
  exit 1
fi
cd demo
exec ../build/bin/KVMENU
