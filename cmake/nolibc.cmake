# The kernel's nolibc (tools/include/nolibc/ of Debian's linux-source-6.12, taken under its MIT
# licence), unpacked once into the build folder with that licence's text beside it, for the
# release programs that link no C library (cmake/linux.cmake names the source). Sets
# DAYSTEP_NOLIBC_INCLUDE, the folder of nolibc.h, and DAYSTEP_NOLIBC_NOTICE, its licence notice.
set(linux_source_root linux-source-6.12)
set(nolibc_unpacked ${CMAKE_BINARY_DIR}/linux-source)
set(DAYSTEP_NOLIBC_INCLUDE ${nolibc_unpacked}/${linux_source_root}/tools/include/nolibc)
set(DAYSTEP_NOLIBC_LICENSE ${nolibc_unpacked}/${linux_source_root}/LICENSES/preferred/MIT)
if(NOT EXISTS ${DAYSTEP_NOLIBC_INCLUDE}/nolibc.h OR NOT EXISTS ${DAYSTEP_NOLIBC_LICENSE})
  file(MAKE_DIRECTORY ${nolibc_unpacked})
  execute_process(
    COMMAND tar -xJf ${DAYSTEP_LINUX_SOURCE} ${linux_source_root}/tools/include/nolibc
            ${linux_source_root}/LICENSES/preferred/MIT
    WORKING_DIRECTORY ${nolibc_unpacked}
    RESULT_VARIABLE unpacked)
  if(NOT unpacked EQUAL 0)
    message(FATAL_ERROR "Could not unpack nolibc from ${DAYSTEP_LINUX_SOURCE}")
  endif()
endif()

# Its notice, which every download of the programs carries (cmake/install.cmake installs it beside
# LICENSE, the Debian copyright file holds it too): the copyright lines of the headers the programs
# are built from and the terms of the MIT licence, from the kernel's own copy.
file(GLOB nolibc_headers ${DAYSTEP_NOLIBC_INCLUDE}/*.h)
set(nolibc_holders "")
foreach(header ${nolibc_headers})
  file(STRINGS ${header} lines ENCODING UTF-8 REGEX "^ \\* Copyright \\(C\\) ")
  foreach(line ${lines})
    string(REGEX REPLACE "^ \\* Copyright \\(C\\) " "" holder "${line}")
    list(APPEND nolibc_holders "${holder}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES nolibc_holders)
list(SORT nolibc_holders)
file(READ ${DAYSTEP_NOLIBC_LICENSE} mit_text)
string(FIND "${mit_text}" "Permission is hereby granted" terms_start)
string(SUBSTRING "${mit_text}" ${terms_start} -1 DAYSTEP_NOLIBC_TERMS)
string(STRIP "${DAYSTEP_NOLIBC_TERMS}" DAYSTEP_NOLIBC_TERMS)
list(JOIN nolibc_holders "\nCopyright (c) " holder_lines)
set(DAYSTEP_NOLIBC_NOTICE ${CMAKE_BINARY_DIR}/LICENSE.nolibc)
file(WRITE ${DAYSTEP_NOLIBC_NOTICE}
     "The Linux programs hold code of the Linux kernel's nolibc (tools/include/nolibc/ of\n"
     "linux-source-6.12: each processor's entry and system-call instruction), taken under the\n"
     "MIT licence:\n\nCopyright (c) ${holder_lines}\n\n${DAYSTEP_NOLIBC_TERMS}\n")
# The same as a stanza of the Debian copyright file.
list(JOIN nolibc_holders "\n " DAYSTEP_NOLIBC_HOLDERS)
