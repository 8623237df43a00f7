# The zip of a Windows or DOS build, the programs for their users, made by packaging/pack (which
# says what each holds and how the same sources give the same bytes): build/windows-<arch>/
# daystep-VERSION-windows-<32|64>bit.zip, build/dos/daystep-VERSION-dos.zip.
set(pack ${PROJECT_SOURCE_DIR}/packaging/pack)
set(zip_inputs ${pack} ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
    ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
set(zip_programs "")
foreach(program ${DAYSTEP_PROGRAMS})
  list(APPEND zip_inputs ${program} ${PROJECT_SOURCE_DIR}/man/man1/${program}.1)
  if(DAYSTEP_HOST STREQUAL "dos")
    # The MZ executable that dos_program makes beside the target's ELF file.
    list(APPEND zip_programs $<TARGET_FILE_DIR:${program}>/$<TARGET_FILE_BASE_NAME:${program}>.EXE)
  else()
    list(APPEND zip_programs $<TARGET_FILE:${program}>)
  endif()
endforeach()

if(DAYSTEP_HOST STREQUAL "windows")
  if(CMAKE_STRIP STREQUAL "")
    message(FATAL_ERROR "no strip tool for ${CMAKE_CXX_COMPILER}")
  endif()
  math(EXPR word_size "${CMAKE_SIZEOF_VOID_P} * 8")
  set(zip_name ${PROJECT_NAME}-${PROJECT_VERSION}-windows-${word_size}bit)
  set(zip_command windows-zip ${CMAKE_BINARY_DIR}/${zip_name}.zip ${zip_name} ${CMAKE_STRIP})
else()
  set(zip_name ${PROJECT_NAME}-${PROJECT_VERSION}-dos)
  set(zip_command dos-zip ${CMAKE_BINARY_DIR}/${zip_name}.zip)
endif()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${zip_name}.zip
  COMMAND ${pack} ${zip_command} ${PROJECT_SOURCE_DIR} ${zip_programs}
  DEPENDS ${zip_inputs}
  COMMENT "The ${DAYSTEP_HOST} zip: ${CMAKE_BINARY_DIR}/${zip_name}.zip"
  VERBATIM)
add_custom_target(${DAYSTEP_HOST}_zip ALL DEPENDS ${CMAKE_BINARY_DIR}/${zip_name}.zip)
