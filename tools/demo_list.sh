#!/usr/bin/env bash
# Writes the demo's mailing list LIST1 to standard output, byte for byte as
# the programs write a data file; the demo and the end-to-end tests share it.
set -euo pipefail
# lastName, address, firstName, city, state, zipCode, phone, classCode,
# nameTitle, company
printf '%s\r\n' \
  ' 5 ' \
  '"ABERNATHY","14 QUARRY ROAD","MILDRED","CEDAR BLUFF","IA","52101","319-555-0148","FRIEND","MRS.",""' \
  '"OKONKWO","2210 LARCH AVENUE","SAMUEL","PORT HALVERN","ME","04011","207-555-0193","CUSTOMER","DR.","HALVERN MARINE SUPPLY"' \
  '"DELACROIX","9 ORCHARD LANE","JEANNE","WILLOW CREEK","OR","97301","503-555-0117","FAMILY","MS.",""' \
  '"PETTIGREW","301 MILL STREET","ARTHUR","NEW BRANDT","PA","17042","717-555-0162","CLUB","MR.","PETTIGREW & SONS"' \
  '"NAKAMURA","88 HILLCREST DRIVE","EMI","SILVER LAKE","MN","55381","","CUSTOMER","","NORTHSTAR FLORIST"'
