# check_install_tree PREFIX: the files of an installed utility under PREFIX.
# Sourced by the install and package tests.

app_id=org.actiondvr.setup

png_side() { # the width and height a PNG's header gives, as WxH
    local b
    read -ra b < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

# folder_opener DATA_DIRS: the program that opens folders, as GLib and then
# xdg-mime pick it from these data folders alone, with no mimeapps.list.
folder_opener() {
    local home
    home=$(mktemp -d)
    env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home" XDG_CONFIG_DIRS="$home" \
        XDG_DATA_HOME="$home" XDG_DATA_DIRS="$1" \
        bash -c 'gio mime inode/directory | head -1 && xdg-mime query default inode/directory'
    rm -rf "$home"
}

check_install_tree() {
    local prefix=$1 out side
    [ -x "$prefix/bin/action-dvr-setup" ] || fail "no bin/action-dvr-setup"

    out=$(desktop-file-validate "$prefix/share/applications/$app_id.desktop" 2>&1) ||
        fail "desktop-file-validate failed: $out"
    [ -z "$out" ] || fail "desktop-file-validate said: $out"

    # Its entries ahead of the system's, indexed as Debian's trigger does, and
    # its program on the path, the utility leaves opening folders to the file
    # manager.
    update-desktop-database "$prefix/share/applications"
    local before after
    before=$(folder_opener /usr/share)
    [[ "$before" == *.desktop$'\n'*.desktop ]] ||
        fail "no file manager here opens folders (pcmanfm would):"$'\n'"$before"
    after=$(PATH="$prefix/bin:$PATH" folder_opener "$prefix/share:/usr/share")
    [ "$after" = "$before" ] ||
        fail "installed, the utility changes what opens folders:"$'\n'"$before"$'\n'"became"$'\n'"$after"

    # Each file manager's folder action gives the utility the folder, as one
    # argument however it is named, and nothing else.
    local stub folder action
    stub=$(mktemp -d)
    printf '#!/bin/sh\n[ $# -eq 1 ] && printf %%s "$1" >%s/started\n' "$stub" >"$stub/action-dvr-setup"
    chmod +x "$stub/action-dvr-setup"
    folder="$stub/card \"\$1\" 'x' \$HOME \`id\`"
    mkdir "$folder"
    for action in file-manager/actions/$app_id.desktop nemo/actions/$app_id.nemo_action \
        kio/servicemenus/$app_id.desktop; do
        rm -f "$stub/started"
        PATH="$stub:$PATH" /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../support/start_folder_action.py" \
            "$prefix/share/$action" "$folder" || fail "$action could not be started"
        for _ in $(seq 50); do [ -s "$stub/started" ] && break; sleep 0.1; done
        [ "$(cat "$stub/started")" = "$folder" ] ||
            fail "$action gave the utility '$(cat "$stub/started" 2>/dev/null)', not '$folder'"
    done
    rm -rf "$stub"
    # And each is offered for folders alone, never for every file.
    local offered
    for action in "file-manager/actions/$app_id.desktop|MimeTypes" "nemo/actions/$app_id.nemo_action|Extensions" \
        "kio/servicemenus/$app_id.desktop|MimeType"; do
        offered=$(sed -n "s/^${action#*|}=//p" "$prefix/share/${action%|*}")
        [[ "$offered" == "inode/directory;" || "$offered" == "dir;" ]] ||
            fail "${action%|*} is offered for '$offered', not for folders alone"
    done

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
