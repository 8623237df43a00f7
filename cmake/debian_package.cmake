# The Debian package, built by cpack from the release build (cmake --build build/release --target
# package). Its extra files (the copyright file, the changelog, the checker's override) go in a
# component of their own that cmake --install leaves out, so an install to a prefix holds only
# what a user of the programs reads.
set(debian_dir ${PROJECT_SOURCE_DIR}/packaging/debian)

# The copyright file in Debian's machine-readable form, made from LICENSE, so that the two never
# disagree.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(FIND "${license}" "Permission is hereby granted" terms_start)
if(NOT license MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)" OR terms_start EQUAL -1)
  message(FATAL_ERROR "LICENSE is no longer the MIT (Expat) licence: update ${debian_dir}/copyright.in")
endif()
set(DAYSTEP_COPYRIGHT ${CMAKE_MATCH_1})
string(SUBSTRING "${license}" ${terms_start} -1 terms)
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")  # an empty line of a field is written " ."
string(REPLACE "\n" "\n " terms "${terms}")
set(DAYSTEP_LICENSE_TEXT " ${terms}")
# The nolibc code in the programs, under the same terms (cmake/nolibc.cmake).
set(DAYSTEP_NOLIBC_STANZA "")
if(DAYSTEP_NOLIBC)
  set(DAYSTEP_NOLIBC_STANZA
      "\nFiles: tools/include/nolibc/*\nComment: The Linux kernel's nolibc (linux-source-6.12), whose code the\n programs hold: each processor's entry and system-call instruction.\nCopyright: ${DAYSTEP_NOLIBC_HOLDERS}\nLicense: Expat\n")
endif()
configure_file(${debian_dir}/copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)

# The changelog's latest entry names the version the package carries, and in its trailer line the
# maintainer, as Debian has it: the package's Maintainer, the FreeDOS package's and the winget
# manifest's come from there alone.
file(STRINGS ${debian_dir}/changelog latest_entry LIMIT_COUNT 1)
string(FIND "${latest_entry}" "${PROJECT_NAME} (${PROJECT_VERSION}) " version_at)
if(NOT version_at EQUAL 0)
  message(FATAL_ERROR "${debian_dir}/changelog: the latest entry is not version ${PROJECT_VERSION}")
endif()
file(STRINGS ${debian_dir}/changelog latest_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT latest_trailer MATCHES "^ -- ([^<>]+ <[^<>@ ]+@[^<>@ ]+>)  ")
  message(FATAL_ERROR "${debian_dir}/changelog: the latest entry's trailer names no maintainer")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CMAKE_MATCH_1}")
daystep_gzip(${debian_dir}/changelog packed_changelog)
list(APPEND packed_files ${packed_changelog})

install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${packed_changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${debian_dir}/lintian-overrides RENAME ${PROJECT_NAME}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines of at most 80 characters, as Debian asks of a description.
set(CPACK_PACKAGE_DESCRIPTION
    "zembra, days32 and days16 count the days that the 3n+1 rule takes to
bring a number down to zero, each in its own integer width; ntable
prompts for a number on the terminal and answers from a table of nine;
fill300 prints a 300-entry table; realstep ends at once.
Each program reads at most one number from standard input, writes its
result to standard output and returns an exit status; a run-time error
is reported on standard output and its number becomes the exit status.
Each program has a manual page. The programs are linked statically and
depend on no other package.")
# The project's addresses, from the top CMakeLists.txt: the home page in the package's Homepage,
# and both for scripts/release, which says so while they are placeholders.
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DAYSTEP_REPORTS_URL "${DAYSTEP_REPORTS_URL}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # daystep_VERSION_ARCH.deb
if(DEFINED DAYSTEP_DEBIAN_ARCH)  # a cross build: the architecture of its programs, not this machine's
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${DAYSTEP_DEBIAN_ARCH})
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)  # static programs: no library to depend on
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_staging.cmake)
set(CPACK_DAYSTEP_SOURCE_DIR ${PROJECT_SOURCE_DIR})
# Everything cmake --install puts in place, and the Debian component beside it.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
include(CPack)
