# Installation (cmake --install) and the Debian package (cpack -G DEB) of the release build,
# switched on by DAYSTEP_INSTALL_RULES (the release preset). Only the release programs are static,
# so only they make a package that needs no library; the test and sanitizer builds link the
# programs otherwise and install nothing.

include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
find_program(DAYSTEP_GZIP gzip REQUIRED)
set(packed_dir ${CMAKE_BINARY_DIR}/packed)

# Debian wants manual pages and the changelog compressed by gzip -9n: no name and no time stamp
# inside, so every build makes the same bytes.
function(daystep_gzip source result)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${packed_dir}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${packed_dir}/${name}
    COMMAND ${DAYSTEP_GZIP} -9nf ${packed_dir}/${name}
    DEPENDS ${source} VERBATIM)
  set(${result} ${packed_dir}/${name}.gz PARENT_SCOPE)
endfunction()

# Each program comes with its manual page.
set(packed_files "")
foreach(program ${DAYSTEP_PROGRAMS})
  set(page ${PROJECT_SOURCE_DIR}/man/man1/${program}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "${program} has no manual page: ${page} is missing")
  endif()
  daystep_gzip(${page} packed_page)
  list(APPEND packed_files ${packed_page})
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${packed_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The notice of the nolibc code that the programs hold (cmake/nolibc.cmake).
if(DAYSTEP_NOLIBC)
  install(FILES ${DAYSTEP_NOLIBC_NOTICE} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)

add_custom_target(packed_files ALL DEPENDS ${packed_files})
