# The installed engine: find_package(Zyrforge) gives the static library as Zyrforge::zyr, with
# zyr.h and zyrmain.h on its include path and the libraries it needs on its link line.
include(${CMAKE_CURRENT_LIST_DIR}/zyrdependencies.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ZyrforgeTargets.cmake)
