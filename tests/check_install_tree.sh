# check_install_tree PREFIX: the files of an installed utility under PREFIX.
# Sourced by the install and package tests.

app_id=org.actiondvr.setup

png_side() { # the width and height a PNG's header gives, as WxH
    local b
    read -ra b < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

check_install_tree() {
    local prefix=$1 out side
    [ -x "$prefix/bin/action-dvr-setup" ] || fail "no bin/action-dvr-setup"

    for entry in "$app_id" "$app_id.folder"; do
        out=$(desktop-file-validate "$prefix/share/applications/$entry.desktop" 2>&1) ||
            fail "desktop-file-validate failed on $entry: $out"
        [ -z "$out" ] || fail "desktop-file-validate said on $entry: $out"
    done
    grep -qx 'MimeType=inode/directory;' "$prefix/share/applications/$app_id.folder.desktop" ||
        fail "the folder action is not offered for folders"

    # --strict fails on any issue but a pedantic hint, which fails on its tag;
    # the summary line's wording and symbol follow the locale.
    out=$(appstreamcli validate --no-net --strict --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
        fail "appstreamcli validate failed: $out"
    ! grep -q '^[A-Z]: ' <<<"$out" || fail "appstreamcli validate said: $out"

    zcat "$prefix/share/man/man1/action-dvr-setup.1.gz" | grep -q '^\.TH ACTION-DVR-SETUP 1 ' ||
        fail "no manual page"
    grep -q '^License: Expat$' "$prefix/share/doc/action-dvr-setup/copyright" || fail "no copyright file"
    zcat "$prefix/share/doc/action-dvr-setup/changelog.gz" | grep -q '^action-dvr-setup (' ||
        fail "no changelog"

    grep -q '^<svg ' "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "no scalable icon"
    for side in 32 48 64 128 256; do
        out=$(png_side "$prefix/share/icons/hicolor/${side}x$side/apps/$app_id.png") ||
            fail "no ${side}px icon"
        [ "$out" = "${side}x$side" ] || fail "the ${side}px icon is $out"
    done
}
