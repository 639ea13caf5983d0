# The source that the licences of what the Windows program holds ask for, as
# one archive beside the zip: the program's own, as it was built, and Debian's
# qt6-base source package that its Qt was built from, with how to rebuild and
# relink. Sourced by tools/windows, after tools/windows-qt.sh.

# copy_program_source TARGET: the program's source as built, into TARGET.
# From git, the commit built, with any change to its files not yet committed
# (what git archive gives, no build folder, nothing git ignores); a tree
# without git (one unpacked from such an archive) is copied as it is, less
# what builds and starts in it leave there.
copy_program_source() {
    local commit
    mkdir -p "$1" || return
    if [ "$(git -C "$repo_root" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$repo_root" && pwd -P)" ]; then
        # A commit of the files as they are, made without touching the tree or
        # the index; none when nothing changed.
        commit=$(git -C "$repo_root" -c user.name=tools/windows -c user.email=none stash create) &&
            commit=${commit:-HEAD} &&
            git -C "$repo_root" archive --format=tar "$commit" | tar -C "$1" -xf - &&
            git -C "$repo_root" rev-parse --short=12 HEAD >"$1.commit" &&
            { [ "$commit" = HEAD ] || echo "with changes not yet committed" >>"$1.commit"; }
    else
        tar -C "$repo_root" --exclude='./build*' --exclude='./setting.txt' \
            --exclude='./Save Config.txt' -cf - . | tar -C "$1" -xf - &&
            echo "a tree without git" >"$1.commit"
    fi
}

# make_source_archive ZIP: makes ZIP, named like the program's zip with
# "source" for the platform, as LICENSES.txt names it.
make_source_archive() {
    local name stage qt_version built_from
    name=$(basename "$1" .zip)
    stage=$windows_dir/source
    qt_version=$(cat "$qt_windows_prefix/notices/debian-version") || return
    fetch_qt_source "$qt_version" || return
    rm -rf "$stage" && mkdir -p "$stage/$name/qt6-base" || return
    copy_program_source "$stage/$name/action-dvr-setup" || return
    built_from=$(paste -sd ' ' "$stage/$name/action-dvr-setup.commit") &&
        rm "$stage/$name/action-dvr-setup.commit" &&
        cp "$(qt_source_folder "$qt_version")"/qt6-base_* "$stage/$name/qt6-base/" &&
        write_rebuild_text "$qt_version" "$built_from" | sed 's/$/\r/' \
            >"$stage/$name/HOW-TO-REBUILD.txt" &&
        rm -f "$1" &&
        (cd "$stage" && cmake -E tar cf "$1" --format=zip "$name") &&
        rm -rf "$stage"
}

# command_lines INDENT WORD...: the words of a command, as many to a line as
# fit in 72 columns, each line but the last ending in " \".
command_lines() {
    local indent=$1
    shift
    printf '%s\n' "$@" | awk -v indent="$indent" '
        { if (line != "" && length(line) + 1 + length($0) > 72) { print line " \\"; line = indent "  " $0 }
          else line = (line == "" ? indent : line " ") $0 }
        END { print line }'
}

# write_rebuild_text QT_VERSION BUILT_FROM
write_rebuild_text() {
    cat <<EOF
action-dvr-setup for Windows: its source, and how to build it again
===================================================================

action-dvr-setup.exe holds the program and Qt, linked into one file. This
archive holds the source of both, as they were built:

  action-dvr-setup/  the program's source ($2), with the scripts that
                     build it: tools/windows and tools/windows-qt.sh
  qt6-base/          Debian's qt6-base source package, version $1: the
                     .dsc file, the .orig and the .debian archives, from
                     which Qt Core, Gui and Widgets and Qt's Windows
                     plugins were built with no change

Build it again, on Debian 12 (amd64), as root or as a user who may use sudo:

  cd action-dvr-setup
  tools/windows

tools/windows installs the Debian packages it needs (where they are all
there, it needs no network), builds Qt for Windows once from the qt6-base
folder beside it, offline, with the options in tools/windows-qt.sh (with the
tools of the machine's own Qt of the same version, ${1%%[+-]*}, from
qt6-base-dev), then the program, and makes
build-windows/action-dvr-setup-VERSION-windows-x86_64.zip.

Link it with another version or a changed copy of Qt, as the GNU LGPL lets
you do:

1. Unpack Qt's source and change it as you like:
     dpkg-source -x qt6-base/qt6-base_${1#*:}.dsc qt-source
2. Build it for Windows as static libraries with Debian's MinGW-w64
   compilers, with the options that tools/windows-qt.sh builds it with, into
   a folder of your choice (QT, a full path):
$(command_lines '     ' cmake -S qt-source -B qt-build "${qt_windows_options[@]}" \
        "-DCMAKE_TOOLCHAIN_FILE=\$PWD/action-dvr-setup/cmake/MinGW-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX=QT)
     cmake --build qt-build && cmake --install qt-build --strip
   and copy its licence texts, and the Debian version, into QT/notices:
     mkdir -p QT/notices && (cd qt-source && find . -type f \\( \\
       -path './LICENSE*' -o -path './src/3rdparty/*' \\( \\
       -iname '*licen[cs]e*' -o -iname 'copying*' -o -iname 'ftl.txt' \\) \\) \\
       -exec cp --parents -t QT/notices {} +)
     echo $1 >QT/notices/debian-version
3. Build the artwork's generator for this machine, then the program against
   that Qt, and make the zip:
     cmake -S action-dvr-setup -B build
     cmake --build build --target render-artwork
     cmake -S action-dvr-setup -B build-windows -DCMAKE_BUILD_TYPE=Release \\
       -DCMAKE_TOOLCHAIN_FILE=QT/lib/cmake/Qt6/qt.toolchain.cmake \\
       -DHOST_GENERATORS=\$PWD/build/Generators.cmake
     cmake --build build-windows
     cpack --config build-windows/CPackConfig.cmake -B build-windows
EOF
}
