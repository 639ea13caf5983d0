# Qt for Windows, built once from Debian's own qt6-base source of the host
# Qt's version with Debian's MinGW-w64 compilers, against the host Qt's tools,
# and kept outside the clone for every later build. Sourced by tools/windows.

# The options Qt is built with; a change to them, to the toolchain file or to
# the compilers makes a new build beside the old one.
qt_windows_options=(-G Ninja -DCMAKE_BUILD_TYPE=Release
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    # Linked into the one program file, which then needs nothing beside it;
    # the size it is optimised for is that file's.
    -DBUILD_SHARED_LIBS=OFF -DFEATURE_optimize_size=ON
    # Debian's source leaves out the Wacom tablet headers.
    -DFEATURE_tabletevent=OFF
    # Nothing the program uses, and each costs minutes to build.
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
    # Nor these, which Qt's own tables of classes (its styles, accessibility
    # and metatypes) would link into the program all the same. These stay:
    # table views, text edits and input dialogs, which Qt's Windows Vista
    # style needs; main windows, tool bars and menu bars, which Qt Widgets'
    # compatibility code needs; Direct2D, without which Qt Gui leaves out the
    # DirectWrite font database that the Windows plugin links.
    -DINPUT_opengl=no -DFEATURE_mimetype=OFF -DFEATURE_xmlstream=OFF
    -DFEATURE_sha3_fast=OFF -DFEATURE_hijricalendar=OFF -DFEATURE_jalalicalendar=OFF
    -DFEATURE_islamiccivilcalendar=OFF -DFEATURE_pdf=OFF -DFEATURE_picture=OFF -DFEATURE_movie=OFF
    -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF -DFEATURE_systemtrayicon=OFF
    -DFEATURE_sessionmanager=OFF -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF
    -DFEATURE_undogroup=OFF -DFEATURE_undoview=OFF -DFEATURE_whatsthis=OFF
    -DFEATURE_style_stylesheet=OFF -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF
    -DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF
    -DFEATURE_dockwidget=OFF -DFEATURE_statusbar=OFF -DFEATURE_tablewidget=OFF
    -DFEATURE_treewidget=OFF -DFEATURE_listwidget=OFF -DFEATURE_textbrowser=OFF
    -DFEATURE_syntaxhighlighter=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF
    -DFEATURE_progressdialog=OFF -DFEATURE_errormessage=OFF -DFEATURE_wizard=OFF
    -DFEATURE_splashscreen=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF
    -DFEATURE_keysequenceedit=OFF -DFEATURE_commandlinkbutton=OFF -DFEATURE_fontcombobox=OFF
    -DFEATURE_toolbox=OFF -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF)

# Root keeps it for every user of the machine, anyone else in their own cache.
if [ "$(id -u)" -eq 0 ]; then
    qt_windows_cache=/var/cache/action-dvr-setup
else
    qt_windows_cache=${XDG_CACHE_HOME:-$HOME/.cache}/action-dvr-setup
fi

# Rebuilt from the source archive beside the Windows zip (its action-dvr-setup/
# beside its qt6-base/), Qt is built from the archive's own qt6-base files,
# offline: exactly the source the archive ships, whatever apt would offer.
qt_shipped_source=
for dsc in "$repo_root"/../qt6-base/qt6-base_*.dsc; do
    [ ! -f "$dsc" ] || qt_shipped_source=$(cd "${dsc%/*}" && pwd)
done
# The Debian version of qt6-base that Qt for Windows is built from: the
# archive's, else that of the machine's own Qt, whose tools build it.
if [ -n "$qt_shipped_source" ]; then
    qt_windows_debian_version=$(sed -n 's/^Version: //p' "$qt_shipped_source"/qt6-base_*.dsc)
else
    qt_windows_debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
fi
qt_windows_version=${qt_windows_debian_version#*:}
qt_windows_version=${qt_windows_version%%[+-]*}
qt_windows_key=$( {
    printf '%s\n' "${qt_windows_options[@]}"
    cat "$repo_root/cmake/MinGW-w64-x86_64.cmake"
    x86_64-w64-mingw32-g++-posix --version 2>/dev/null || true
} | sha256sum | cut -c1-12)
# Qt records the toolchain file by its path, so the prefix holds its own copy
# and stays where it was built.
qt_windows_prefix=$qt_windows_cache/qt-$qt_windows_version-mingw-$qt_windows_key

# Debian keeps source packages in deb-src lists, which a fresh machine lacks.
# The machine's own deb lists say where its packages come from (a mirror or a
# proxy of its own included): the same entries as deb-src, in lists of our own,
# leave the others alone.
add_source_list() {
    local as_root=(env) lists=/etc/apt/sources.list.d/action-dvr-setup-sources
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    # Each deb822 stanza whose types hold deb, with deb-src as its only type.
    cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '
        BEGIN { RS = ""; ORS = "\n\n" }
        /(^|\n)Enabled:[ \t]*no/ { next }
        {
            n = split($0, lines, "\n"); deb = 0; stanza = ""
            for (i = 1; i <= n; i++) {
                if (lines[i] ~ /^Types:/) {
                    deb = lines[i] ~ /[ \t]deb([ \t]|$)/
                    lines[i] = "Types: deb-src"
                }
                stanza = stanza (i > 1 ? "\n" : "") lines[i]
            }
            if (deb) print stanza
        }' | "${as_root[@]}" tee "$lists.sources" >/dev/null
    # Each one-line deb entry, as deb-src.
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' |
        "${as_root[@]}" tee "$lists.list" >/dev/null
    update_package_lists "${as_root[@]}"
}

# qt_windows_built: whether $qt_windows_prefix holds Qt built whole from the
# qt6-base source of $qt_windows_debian_version.
qt_windows_built() {
    [ -e "$qt_windows_prefix/.complete" ] &&
        [ "$(cat "$qt_windows_prefix/notices/debian-version" 2>/dev/null)" = "$qt_windows_debian_version" ]
}

# build_qt_for_windows: fetches the source of $qt_windows_debian_version
# where it is not at hand, configures, builds and installs it into
# $qt_windows_prefix, which counts as built only once every step succeeded. (A
# phase runs it where bash ignores set -e, hence the chain.)
build_qt_for_windows() {
    local version=$qt_windows_debian_version host work
    # Qt's tools (moc, rcc, uic) come from the machine's own Qt, which must be
    # of the same version.
    host=$(dpkg-query -W -f='${source:Upstream-Version}' qt6-base-dev 2>/dev/null || true)
    if [ "${host%%+*}" != "$qt_windows_version" ]; then
        echo "Qt $qt_windows_version for Windows needs the tools of Qt $qt_windows_version (qt6-base-dev), but this machine has Qt ${host%%+*}" >&2
        return 1
    fi
    fetch_qt_source "$version" || return
    mkdir -p "$qt_windows_cache" && work=$(mktemp -d "$qt_windows_cache/build.XXXXXX") || return
    # shellcheck disable=SC2064
    trap "rm -rf '$work'" RETURN
    dpkg-source -x "$(qt_source_folder "$version")/qt6-base_${version#*:}.dsc" \
        "$work/qt6-base-$qt_windows_version" >/dev/null &&
        rm -rf "$qt_windows_prefix" && mkdir -p "$qt_windows_prefix" &&
        cp "$repo_root/cmake/MinGW-w64-x86_64.cmake" "$qt_windows_prefix/" &&
        cmake -S "$work"/qt6-base-*/ -B "$work/build" "${qt_windows_options[@]}" \
            "-DCMAKE_TOOLCHAIN_FILE=$qt_windows_prefix/MinGW-w64-x86_64.cmake" \
            "-DCMAKE_INSTALL_PREFIX=$qt_windows_prefix" &&
        cmake --build "$work/build" --parallel "$(nproc)" &&
        cmake --install "$work/build" --strip &&
        copy_notices "$work"/qt6-base-*/ "$qt_windows_prefix/notices" &&
        echo "$version" >"$qt_windows_prefix/notices/debian-version" &&
        touch "$qt_windows_prefix/.complete"
}

# qt_source_folder VERSION: where the files of Debian's qt6-base source
# package of VERSION are kept, which the source archive beside the Windows zip
# holds as well: its own qt6-base folder, where it ships VERSION.
qt_source_folder() {
    if [ -n "$qt_shipped_source" ] && [ "$1" = "$qt_windows_debian_version" ]; then
        printf '%s' "$qt_shipped_source"
    else
        printf '%s/source/qt6-base_%s' "$qt_windows_cache" "${1#*:}"
    fi
}

# fetch_qt_source VERSION: fetches the files of Debian's qt6-base source
# package of VERSION (the .dsc, the .orig and the .debian archives) into
# qt_source_folder, once; apt checks them against the archive's signed lists.
# Those the source archive ships need no fetching: dpkg-source checks them
# against their .dsc.
fetch_qt_source() {
    local folder
    folder=$(qt_source_folder "$1")
    [ "$folder" != "$qt_shipped_source" ] || return 0
    [ ! -e "$folder/.complete" ] || return 0
    apt-cache showsrc qt6-base 2>/dev/null | grep -qx "Version: $1" || add_source_list || return
    rm -rf "$folder" && mkdir -p "$folder" &&
        (cd "$folder" && apt-get source --download-only -qq "qt6-base=$1") &&
        touch "$folder/.complete"
}

# copy_notices SOURCE TARGET: the licence texts of Qt and of the code it
# bundles, which the Windows zip's notices are made of.
copy_notices() {
    mkdir -p "$2" &&
        (cd "$1" && find . -type f \( -path './LICENSE*' -o \
            -path './src/3rdparty/*' \( -iname '*licen[cs]e*' -o -iname 'copying*' -o \
            -iname 'ftl.txt' \) \) -exec cp --parents -t "$2" {} +)
}
