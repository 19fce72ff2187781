# The built-in pictures of common/builtin, compiled into zyr as byte arrays.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
file(GLOB ZYR_BUILTIN_FILES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/common/builtin/*.png
  ${PROJECT_SOURCE_DIR}/common/builtin/*.glyphs)
set(ZYR_BUILTIN_IMAGES ${PROJECT_BINARY_DIR}/generated/builtinimages_data.cpp)
add_custom_command(
  OUTPUT ${ZYR_BUILTIN_IMAGES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/embed_builtin_images.py
          ${ZYR_BUILTIN_IMAGES} ${ZYR_BUILTIN_FILES}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/embed_builtin_images.py ${ZYR_BUILTIN_FILES}
  COMMENT "Embedding the built-in pictures"
  VERBATIM)
target_sources(zyr PRIVATE ${ZYR_BUILTIN_IMAGES})
