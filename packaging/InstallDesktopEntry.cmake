# Install-time part of the application-menu entry: fills in the Exec key with the installed
# program, quoted as desktop entries ask, so that a prefix holding blanks, quotes or a
# percent sign still starts it.

if(IS_ABSOLUTE "${KESTRION_INSTALL_BINDIR}")
    set(program "${KESTRION_INSTALL_BINDIR}/kestrion")
else()
    set(program "${CMAKE_INSTALL_PREFIX}/${KESTRION_INSTALL_BINDIR}/kestrion")
endif()

# Inside a quoted argument, backslash, double quote, backtick and dollar take a backslash.
set(quoted "${program}")
foreach(special "\\" "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" quoted "${quoted}")
endforeach()
set(quoted "\"${quoted}\"")
# A literal percent sign would start a field code.
string(REPLACE "%" "%%" quoted "${quoted}")
# The string-value escapes apply to the key's value as a whole.
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "\n" "\\n" quoted "${quoted}")
string(REPLACE "\t" "\\t" quoted "${quoted}")

set(KESTRION_EXEC "${quoted}")
configure_file("${KESTRION_DESKTOP_TEMPLATE}" "${KESTRION_DESKTOP_STAGING}" @ONLY)
file(INSTALL "${KESTRION_DESKTOP_STAGING}"
    DESTINATION "${CMAKE_INSTALL_PREFIX}/${KESTRION_INSTALL_DATADIR}/applications")
