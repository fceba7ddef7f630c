# The .deb that CPack makes: what it holds (dpkg-deb --contents), and a
# real install into a temporary root with dpkg -i, the commands run from
# there, then dpkg -r leaving nothing behind. Runs as root or not, with no
# terminal.
source "$(dirname "$0")/lib.sh"

build=$(cd "$KV_BIN/.." && pwd)
out="$KV_WORK/package"
make_package() { cpack --config "$build/CPackConfig.cmake" -B "$out" >"$KV_WORK/cpack.log" 2>&1 || { cat "$KV_WORK/cpack.log"; return 1; }; }
kv_check "cpack makes a .deb" make_package
deb=$(ls "$out"/kvmail_*.deb 2>/dev/null | head -1)
kv_check "the package file is there" test -s "$deb"

contents=$(dpkg-deb --contents "$deb" | awk '{print $1 " " $2 " " $6}')
has() { grep -qxF -- "$1" <<<"$contents" || { echo "  missing: $1"; return 1; }; }
for program in "$KV_BIN"/KV* "$KV_BIN"/HELP; do
  kv_check "holds the program $(basename "$program")" has "-rwxr-xr-x root/root ./usr/lib/kvmail/$(basename "$program")"
done
for command in kvmail kvlist; do
  kv_check "holds the command $command" has "-rwxr-xr-x root/root ./usr/bin/$command"
done
if [ -x "$KV_BIN/kvpreview" ]; then kv_check "holds kvpreview" has "-rwxr-xr-x root/root ./usr/bin/kvpreview"; fi
for page in kvmail kvlist kvpreview; do
  kv_check "holds the manual page $page(1)" has "-rw-r--r-- root/root ./usr/share/man/man1/$page.1.gz"
done
kv_check "holds the changelog" has "-rw-r--r-- root/root ./usr/share/doc/kvmail/changelog.gz"
kv_check "holds the copyright" has "-rw-r--r-- root/root ./usr/share/doc/kvmail/copyright"
kv_check "holds nothing outside /usr" kv_eq "$(grep -v ' \./usr/' <<<"$contents")" ""
kv_check "is named kvmail" kv_eq "$(dpkg-deb --field "$deb" Package)" "kvmail"
kv_check "runs no scripts on install or removal" \
  kv_eq "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'inst|rm' || true)" ""

# What the package's files are, looked at unpacked.
unpacked="$KV_WORK/unpacked"
dpkg-deb -x "$deb" "$unpacked"
for program in "$unpacked"/usr/lib/kvmail/* "$unpacked"/usr/bin/kvlist "$unpacked"/usr/bin/kvpreview; do
  [ -e "$program" ] || continue
  kv_check "$(basename "$program") is stripped" kv_eq "$(file -b "$program" | grep -o 'not stripped\|stripped' | head -1)" \
    "stripped"
done
kv_check "the copyright says the licence is not chosen yet" grep -qF "The licence is not chosen yet." \
  "$unpacked/usr/share/doc/kvmail/copyright"
kv_check "and names the project's authors" grep -qxF "Copyright: 2026 the project's authors" \
  "$unpacked/usr/share/doc/kvmail/copyright"

# lintian on the package: every tag it still reports is one the README
# lists with the reason it stays.
if command -v lintian >/dev/null; then
  readme="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")/README.md"
  lintian --tag-display-limit 0 "$deb" >"$KV_WORK/lintian.log" 2>&1
  tags=$(sed -n 's/^[EWIPX]: kvmail[^:]*: \([a-z0-9-]*\).*/\1/p' "$KV_WORK/lintian.log" | sort -u)
  kv_check "lintian ran" test -n "$(grep -v 'root privileges' "$KV_WORK/lintian.log" | head -1)$tags"
  for tag in $tags; do
    kv_check "lintian's $tag is explained in the README" grep -qF -- "\`$tag\`" "$readme"
  done
else
  echo "skip - lintian is missing (tools/setup.sh installs it)"
fi

# A root of its own: an empty dpkg database, so nothing the machine has is
# touched. Its database knows no other package, hence --force-depends.
root="$KV_WORK/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
dpkg_in_root() {
  local extra=()
  [ "$(id -u)" -eq 0 ] || extra=(--force-not-root)
  dpkg --root="$root" --log=/dev/null --force-depends "${extra[@]}" "$@" >"$KV_WORK/dpkg.log" 2>&1 ||
    { cat "$KV_WORK/dpkg.log"; return 1; }
}
kv_check "dpkg -i installs it" dpkg_in_root -i "$deb"
kv_check "dpkg knows it installed" kv_eq "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' kvmail)" \
  "install ok installed"
runs() { "$@" >/dev/null; }
kv_check "the installed kvlist runs" runs "$root/usr/bin/kvlist" --help
kv_check "the installed kvmail runs" runs "$root/usr/bin/kvmail" --help
kv_check "the installed programs are complete" test -x "$root/usr/lib/kvmail/KVMENU"

kv_check "dpkg -r removes it" dpkg_in_root -r kvmail
kv_check "nothing is left of it" kv_eq "$(find "$root" -mindepth 1 -not -path "$root/var*")" ""
kv_check "dpkg knows it removed" kv_eq "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' kvmail 2>/dev/null)" ""
kv_finish
