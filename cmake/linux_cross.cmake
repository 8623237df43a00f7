# A cross build of the Linux programs for another processor with Debian's cross compiler for its
# GNU target: static with no C library, as the release programs of this machine are (linux.cmake),
# run here by the test suite under the processor's qemu-user. Each cmake/linux-PROCESSOR.cmake
# names its processor (as uname -m prints it), GNU target and Debian architecture.
macro(daystep_linux_cross processor gnu_target debian_arch)
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_SYSTEM_PROCESSOR ${processor})
  set(DAYSTEP_GNU_TARGET ${gnu_target})
  set(DAYSTEP_DEBIAN_ARCH ${debian_arch})
  include(${CMAKE_CURRENT_LIST_DIR}/cross_root.cmake)
  daystep_cross_root(/usr/${DAYSTEP_GNU_TARGET})
  include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
endmacro()
