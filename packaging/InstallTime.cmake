# Runs when the suite is installed, once the prefix is known (cmake --install --prefix P, or the
# package's /usr): desktop entries that start the programs from P/bin, and the system-wide
# settings file whose section QRVL names P/bin, so an installed suite works before any user has
# run QVsetup; and the thumbnailer file naming P/bin's thumbnailer (for the prefix /usr also where
# a GNOME session reads it first). Expects QV_PROGRAMS (the
# installed programs with desktop entries), QV_THUMBNAILER (the thumbnailer program),
# QV_TEMPLATES (this folder) and QV_SYSTEM_CONFIG (the system's settings folder, for the prefix
# /usr).

# A relative prefix is taken from the folder the install runs in, as the installed files are.
get_filename_component(qv_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(qv_bin "${qv_prefix}/bin")
if(qv_bin MATCHES "[\r\n]")
    message(FATAL_ERROR "An install prefix with a line break cannot be recorded: ${qv_bin}")
endif()
string(LENGTH "${qv_bin}" qv_length)
if(qv_length GREATER 200)
    message(WARNING "The programs read at most 200 characters of a folder; ${qv_bin} is longer")
endif()

# Writes a file to its installed place (under DESTDIR when one is given) and lists it in the
# install manifest, as install(FILES) would.
function(qv_install_text destination name text)
    set(file "$ENV{DESTDIR}${destination}/${name}")
    message(STATUS "Installing: ${file}")
    file(WRITE "${file}" "${text}")
    # Readable by all, changed only by its owner, whatever the umask: the programs trust a
    # settings file beside them only then.
    file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${file}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# Sets QV_EXEC and QV_TRYEXEC, the program in PREFIX/bin as the keys Exec and TryExec of a desktop
# entry or thumbnailer file name it: Exec holds one quoted argument, in which " ` $ and \ take a
# backslash and % is doubled; then, as in every string value, each backslash is doubled.
function(qv_exec_keys program)
    set(path "${qv_bin}/${program}")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" quoted "${path}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    string(REPLACE "\\" "\\\\" exec "\"${quoted}\"")
    string(REPLACE "\\" "\\\\" tryexec "${path}")
    set(QV_EXEC "${exec}" PARENT_SCOPE)
    set(QV_TRYEXEC "${tryexec}" PARENT_SCOPE)
endfunction()

foreach(program IN LISTS QV_PROGRAMS)
    qv_exec_keys("${program}")
    string(TOLOWER "${program}" name)
    file(READ "${QV_TEMPLATES}/quorvell-${name}.desktop.in" template)
    string(CONFIGURE "${template}" entry @ONLY)
    qv_install_text("${qv_prefix}/share/applications" "quorvell-${name}.desktop"
        "${entry}")
endforeach()

# The thumbnailer file: the file managers run the program with the size, the icon's path and
# the thumbnail's path.
qv_exec_keys("${QV_THUMBNAILER}")
file(READ "${QV_TEMPLATES}/quorvell.thumbnailer.in" template)
string(CONFIGURE "${template}" entry @ONLY)
qv_install_text("${qv_prefix}/share/thumbnailers" "quorvell.thumbnailer" "${entry}")
# GNOME's thumbnail factory keeps the first claim of each type, reading the folders of
# XDG_DATA_DIRS in turn and a folder's files in the order the file system lists them: in
# /usr/share/thumbnailers gdk-pixbuf's file, which claims icons too, may come first. A GNOME
# session puts /usr/share/gnome before every other folder, so a copy there is read first; the
# package removes it with the rest. (/usr/local and the user's own folder are read before
# /usr/share already.)
if(qv_prefix STREQUAL "/usr")
    qv_install_text("/usr/share/gnome/thumbnailers" "quorvell.thumbnailer" "${entry}")
endif()

# The system's settings go where the desktop looks for them: /etc/xdg for the system's own
# prefix /usr (the package), P/etc/xdg for any other prefix, which the programs find from their
# own place.
if(qv_prefix STREQUAL "/usr")
    set(qv_config "${QV_SYSTEM_CONFIG}")
else()
    set(qv_config "${qv_prefix}/etc/xdg/Quorvell")
endif()
qv_install_text("${qv_config}" "QRVL.INI"
"; The folders of the installed Quorvell programs, for every user of this system. A user's own
; settings file, where Quorvell Setup (QVsetup) records other folders, takes precedence.
[QRVL]
MPpath=${qv_bin}
QVsetuppath=${qv_bin}
DVpath=${qv_bin}
")
