# Runs at install time: writes Quorvix's desktop entry for the prefix being
# installed to (which `cmake --install --prefix` may change after configuring)
# and installs it. QX_TEMPLATE and QX_WORK_DIR are set by the build.
get_filename_component(qx_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(qx_program "${qx_prefix}/lib/quorvix/quorvix")

# Exec takes the program path quoted, with the characters that are special
# inside quotes escaped, and every backslash doubled once more for the
# entry's own string escapes; "%" introduces field codes.
set(qx_exec "${qx_program}")
string(REPLACE "\\" "\\\\\\\\" qx_exec "${qx_exec}")
foreach(c "\"" "`" "$")
  string(REPLACE "${c}" "\\\\${c}" qx_exec "${qx_exec}")
endforeach()
string(REPLACE "%" "%%" qx_exec "${qx_exec}")
set(QX_EXEC "\"${qx_exec}\"")
set(QX_ICON "${qx_prefix}/share/icons/hicolor/scalable/apps/Pln.Quorvix.svg")

configure_file("${QX_TEMPLATE}" "${QX_WORK_DIR}/Pln.Quorvix.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${QX_WORK_DIR}/Pln.Quorvix.desktop")
