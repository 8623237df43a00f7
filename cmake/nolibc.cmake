# The kernel's nolibc (tools/include/nolibc/ of Debian's linux-source-6.12, taken under its MIT
# licence), unpacked once into the build folder with that licence's text beside it, for the
# release programs that link no C library (cmake/linux.cmake names the source). Sets
# DAYSTEP_NOLIBC_INCLUDE, the folder of nolibc.h, and DAYSTEP_NOLIBC_LICENSE.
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
