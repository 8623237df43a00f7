# The system the programs are built for, which picks the system side of every layer: each layer's
# host/<host>.cpp, over the plumbing in console/common/<host>/ where the host has one. A toolchain
# file names its system first (cmake/mingw.cmake: windows, cmake/dos.cmake: dos); the top
# CMakeLists.txt then names linux, which only takes effect where nothing was named before.
macro(daystep_host name)
  set(DAYSTEP_HOST ${name} CACHE STRING "The system the programs are built for: linux, windows or dos")
endmacro()
