# IBM Z (big-endian) Linux, cross-built with Debian's g++-s390x-linux-gnu.
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
daystep_linux_cross(s390x s390x-linux-gnu s390x)
