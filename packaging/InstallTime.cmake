# Runs when the suite is installed, once the prefix is known (cmake --install --prefix P, or the
# package's /usr): desktop entries that start the programs from P/bin, and the system-wide
# settings file whose section QRVL names P/bin, so an installed suite works before any user has
# run QVsetup. Expects QV_PROGRAMS (the installed programs), QV_TEMPLATES (this folder) and
# QV_SYSTEM_CONFIG (the system's settings folder, for the prefix /usr).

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

# Desktop entries: Exec holds one quoted argument, in which " ` $ and \ take a backslash and % is
# doubled; then, as in every string value, each backslash is doubled.
foreach(program IN LISTS QV_PROGRAMS)
    set(path "${qv_bin}/${program}")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" quoted "${path}")
    string(REPLACE "%" "%%" quoted "${quoted}")
    string(REPLACE "\\" "\\\\" QV_EXEC "\"${quoted}\"")
    string(REPLACE "\\" "\\\\" QV_TRYEXEC "${path}")
    string(TOLOWER "${program}" name)
    file(READ "${QV_TEMPLATES}/quorvell-${name}.desktop.in" template)
    string(CONFIGURE "${template}" entry @ONLY)
    qv_install_text("${qv_prefix}/share/applications" "quorvell-${name}.desktop"
        "${entry}")
endforeach()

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
