# The engine's Box2D build, checked on what was built: the library holds the engine's world and
# island and none of the library's own, and the program that uses it needs no system libbox2d.
# cmake -DLIBRARY=<libzyr_box2d.a> -DPROGRAM=<a linked test program> -P check_box2d_link.cmake

execute_process(COMMAND ar t ${LIBRARY} OUTPUT_VARIABLE members RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot list ${LIBRARY}")
endif()
foreach(replaced b2_world b2_island b2_stack_allocator b2_rope)
  if(members MATCHES "(^|\n)${replaced}\\.cpp\\.o\n")
    message(FATAL_ERROR "${LIBRARY} holds the library's own ${replaced}")
  endif()
endforeach()

# Exactly one member defines the world's step.
execute_process(COMMAND nm -A -C --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols)
string(REGEX MATCHALL "[^\n]* T b2World::Step\\(float, int, int\\)" steps "${symbols}")
list(LENGTH steps count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "b2World::Step is defined ${count} times in ${LIBRARY}:\n${steps}")
endif()

execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot read ${PROGRAM}")
endif()
if(dynamic MATCHES "NEEDED[^\n]*box2d")
  message(FATAL_ERROR "${PROGRAM} needs a shared Box2D library")
endif()
message(STATUS "one b2World, no system Box2D")
