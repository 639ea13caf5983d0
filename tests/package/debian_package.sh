#!/usr/bin/env bash
# The .deb that tools/package makes, built in BUILD_DIR/package: its
# dependencies worked out from the binary, its hardening, its contents, that
# lintian finds nothing to say and apt can install it here, and that the
# packaged program does the main job.
# Usage: debian_package.sh BUILD_DIR
set -euo pipefail
build_dir=$1
here=$(dirname "${BASH_SOURCE[0]}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Built as a maintainer builds it for an archive, with a name and an address
# that lintian accepts (one reserved for examples); without them, the package
# names a local build by the user at this machine.
export DEBFULLNAME="Package Test" DEBEMAIL=package-test@example.org
"$here/../../tools/package" "$build_dir/package"
package=$(echo "$build_dir"/package/action-dvr-setup_*_*.deb)
[ -f "$package" ] || fail "tools/package made no package"
dpkg-deb -x "$package" "$work/root"

depends=$(dpkg-deb -f "$package" Depends)
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "Depends lacks $needed: $depends"
done
[[ "$depends" != *libqt6svg* && "$depends" != *libqt6test* ]] || fail "Depends has more than it needs: $depends"
[ "$(dpkg-deb -f "$package" Recommends)" = qt6-wayland ] || fail "it does not recommend qt6-wayland"

# Lintian reports a missing bindnow only at the info level. It says the same
# of fortified functions where no call could be fortified (a size known only
# at run time), so that one proves nothing either way.
[ "$(dpkg-deb -f "$package" Maintainer)" = "$DEBFULLNAME <$DEBEMAIL>" ] ||
    fail "the maintainer is $(dpkg-deb -f "$package" Maintainer), not the one DEBFULLNAME and DEBEMAIL name"
report=$(lintian --display-info "$package" 2>/dev/null) || fail "lintian failed: $report"
report=$(grep -E '^[EW]: |hardening-no-(bindnow|relro|pie)' <<<"$report") &&
    fail "lintian says: $report"
readelf --dyn-syms -W "$work/root/usr/bin/action-dvr-setup" | grep __stack_chk_fail >/dev/null ||
    fail "the program is built without the stack protector"

apt-get install --simulate "$package" >"$work/apt.log" 2>&1 || fail "apt cannot install it: $(cat "$work/apt.log")"

[ "$(dpkg-deb -c "$package" | grep -vc '/$')" -eq 16 ] ||
    fail "unexpected contents: $(dpkg-deb -c "$package")"
source "$here/../system/check_install_tree.sh"
check_install_tree "$work/root/usr"
"$here/../system/end_to_end.sh" "$work/root/usr/bin/action-dvr-setup"
