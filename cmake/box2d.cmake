# Box2D 2.4.1 from Debian's source package, compiled into the engine as the static target
# zyr_box2d with the engine's own world, island and allocators (common/box2d/). No Box2D source
# is kept in the repository: the configure step fetches the tarball once into a cache outside
# the build folder, checks it, extracts include/ and src/ and applies the engine's anchored edits.
# An unmodified copy of the same tarball (box2d_stock) serves as the oracle of the tests and the
# benchmark; it is never linked into the engine.

set(ZYR_SOURCE_CACHE "$ENV{HOME}/.cache/zyrforge/sources" CACHE PATH
    "Folder that keeps downloaded source packages between builds")
set(ZYR_BOX2D_TARBALL box2d_2.4.1.orig.tar.gz)
set(ZYR_BOX2D_SHA256 d6b4650ff897ee1ead27cf77a5933ea197cbeef6705638dd181adc2e816b23c2)
set(ZYR_BOX2D_ROOT ${CMAKE_BINARY_DIR}/third_party/box2d)
set(ZYR_BOX2D_STOCK_ROOT ${CMAKE_BINARY_DIR}/third_party/box2d_stock)
set(ZYR_BOX2D_EDITS ${PROJECT_SOURCE_DIR}/common/box2d/box2d_edits.cmake)

# deb-src entries derived from the machine's own Debian sources; /etc stays untouched.
function(zyr_box2d_download apt tarball)
  file(REMOVE_RECURSE ${apt})
  file(MAKE_DIRECTORY ${apt}/sources.list.d ${apt}/lists/partial ${apt}/cache/archives/partial
       ${apt}/download)
  file(GLOB deb822 /etc/apt/sources.list.d/*.sources)
  foreach(f ${deb822})
    file(STRINGS ${f} lines)
    list(TRANSFORM lines REPLACE "^Types:[ \t]+deb$" "Types: deb-src")
    list(JOIN lines "\n" text)
    get_filename_component(name ${f} NAME)
    file(WRITE ${apt}/sources.list.d/${name} "${text}\n")
  endforeach()
  if(EXISTS /etc/apt/sources.list)
    file(STRINGS /etc/apt/sources.list lines REGEX "^deb ")
    list(TRANSFORM lines REPLACE "^deb " "deb-src ")
    list(JOIN lines "\n" text)
    file(WRITE ${apt}/sources.list.d/zyr-derived.list "${text}\n")
  endif()
  set(options -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=${apt}/sources.list.d
      -o Dir::State::Lists=${apt}/lists -o Dir::Cache=${apt}/cache)
  message(STATUS "Box2D: fetching Debian's source package box2d 2.4.1-3")
  execute_process(COMMAND apt-get ${options} update RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Box2D: apt-get update of the derived deb-src entries failed (${rc})")
  endif()
  execute_process(COMMAND apt-get ${options} source --download-only box2d=2.4.1-3
                  WORKING_DIRECTORY ${apt}/download RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${apt}/download/${ZYR_BOX2D_TARBALL})
    message(FATAL_ERROR "Box2D: apt-get source box2d=2.4.1-3 failed (${rc})")
  endif()
  file(MAKE_DIRECTORY ${ZYR_SOURCE_CACHE})
  file(COPY_FILE ${apt}/download/${ZYR_BOX2D_TARBALL} ${tarball})
endfunction()

function(zyr_box2d_extract tarball dest)
  file(REMOVE_RECURSE ${dest} ${dest}.tmp)
  file(MAKE_DIRECTORY ${dest}.tmp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf ${tarball}
                    box2d-2.4.1/include box2d-2.4.1/src box2d-2.4.1/unit-test
                  WORKING_DIRECTORY ${dest}.tmp RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Box2D: cannot extract ${tarball}")
  endif()
  file(RENAME ${dest}.tmp/box2d-2.4.1 ${dest})
  file(REMOVE_RECURSE ${dest}.tmp)
  # The archive's own times are older than any object built before: a file that an earlier edit
  # script changed and the current one leaves alone would otherwise never be compiled again.
  file(GLOB_RECURSE extracted ${dest}/*)
  file(TOUCH_NOCREATE ${extracted})
endfunction()

set(tarball ${ZYR_SOURCE_CACHE}/${ZYR_BOX2D_TARBALL})
set(hash "")
if(EXISTS ${tarball})
  file(SHA256 ${tarball} hash)
endif()
if(NOT hash STREQUAL ZYR_BOX2D_SHA256)
  zyr_box2d_download(${CMAKE_BINARY_DIR}/apt ${tarball})
  file(SHA256 ${tarball} hash)
  if(NOT hash STREQUAL ZYR_BOX2D_SHA256)
    file(REMOVE ${tarball})
    message(FATAL_ERROR "Box2D: ${ZYR_BOX2D_TARBALL} has SHA-256 ${hash}, expected ${ZYR_BOX2D_SHA256}")
  endif()
endif()

# Extract and edit again whenever the edit script changes.
file(SHA256 ${ZYR_BOX2D_EDITS} edits_hash)
set(stamp ${ZYR_BOX2D_ROOT}/.zyr-edits-${edits_hash})
if(NOT EXISTS ${stamp})
  zyr_box2d_extract(${tarball} ${ZYR_BOX2D_ROOT})
  set(ZYR_BOX2D_TREE ${ZYR_BOX2D_ROOT})
  include(${ZYR_BOX2D_EDITS})
  file(TOUCH ${stamp})
endif()
if(NOT EXISTS ${ZYR_BOX2D_STOCK_ROOT}/include)
  zyr_box2d_extract(${tarball} ${ZYR_BOX2D_STOCK_ROOT})
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZYR_BOX2D_EDITS})

function(zyr_box2d_sources root out)
  file(GLOB_RECURSE sources ${root}/src/*.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The edit script removed the pieces whose place the engine's own classes take.
zyr_box2d_sources(${ZYR_BOX2D_ROOT} box2d_sources)
file(GLOB_RECURSE engine_box2d_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/common/box2d/*.cpp)
add_library(zyr_box2d STATIC ${box2d_sources} ${engine_box2d_sources})
# common/box2d/ comes first, so b2_settings.h finds the engine's b2_user_settings.h.
target_include_directories(zyr_box2d SYSTEM PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/common/box2d>
  $<BUILD_INTERFACE:${ZYR_BOX2D_ROOT}/include>)
target_include_directories(zyr_box2d PRIVATE ${ZYR_BOX2D_ROOT}/src)
target_compile_definitions(zyr_box2d PUBLIC B2_USER_SETTINGS)
target_link_libraries(zyr_box2d PUBLIC Threads::Threads)
# The library's own sources are not ours to tidy: no warnings from them.
set_source_files_properties(${box2d_sources} PROPERTIES COMPILE_OPTIONS -w)

# The unmodified library: the oracle that tests and benchmarks compare the engine with.
if(ZYR_BUILD_TESTS)
  zyr_box2d_sources(${ZYR_BOX2D_STOCK_ROOT} stock_sources)
  add_library(box2d_stock STATIC EXCLUDE_FROM_ALL ${stock_sources})
  target_include_directories(box2d_stock SYSTEM PUBLIC ${ZYR_BOX2D_STOCK_ROOT}/include)
  target_include_directories(box2d_stock PRIVATE ${ZYR_BOX2D_STOCK_ROOT}/src)
  target_compile_options(box2d_stock PRIVATE -w)
endif()
