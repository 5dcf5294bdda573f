# The install rules put every file where a package wants it, under DESTDIR and under a prefix
# chosen at install time, and the installed program finds its help text from where it lies.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
build=$(dirname "$E2E_QUELT")
stage=$E2E_ROOT/stage

expect_installed() {  # ROOT
  local file
  for file in bin/quelt share/quelt/quelt.hlp share/doc/quelt/examples/plimsol.lst \
              share/doc/quelt/examples/acodes.dat share/man/man1/quelt.1; do
    [ -f "$1/$file" ] || e2e_fail "not installed: $file under $1"
  done
  [ -x "$1/bin/quelt" ] || e2e_fail "$1/bin/quelt is not executable"
}

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null || e2e_fail "cmake --install with DESTDIR failed"
expect_installed "$stage/usr"
[ -z "$(find "$stage" -mindepth 1 -maxdepth 1 ! -name usr)" ] || e2e_fail "files outside DESTDIR/usr"
version=$("$E2E_QUELT" --version)
grep -qF ".TH QUELT 1 \"December 2026\" \"$version\"" "$stage/usr/share/man/man1/quelt.1" ||
  e2e_fail "the man page does not name $version: $(head -1 "$stage/usr/share/man/man1/quelt.1")"
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$stage/usr/share/man/man1/quelt.1" 2>&1 | grep -q "ENVIRONMENT" ||
    e2e_fail "the man page does not format"
fi

cmake --install "$build" --prefix "$E2E_ROOT/opt" >/dev/null || e2e_fail "cmake --install --prefix failed"
expect_installed "$E2E_ROOT/opt"

# The working directory has no quelt.hlp: the installed one is shown, not the built-in text.
for root in "$stage/usr" "$E2E_ROOT/opt"; do
  printf 'INSTALLED HELP FROM %s\r\n' "${root##*/}" >"$root/share/quelt/quelt.hlp"
  E2E_QUELT=$root/bin/quelt
  e2e_start /?
  e2e_wait_for "INSTALLED HELP FROM ${root##*/}"
  e2e_keys Space
  e2e_wait_for "Reader version 7.7"
  e2e_keys_until_gone "Reader version 7.7" Space
  e2e_wait_exit
  e2e_expect_status 0
done
e2e_pass
