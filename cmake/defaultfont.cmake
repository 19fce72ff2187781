# The built-in default TrueType font: a free font of the project's packages, zlib-compressed into
# zyr at build time.
find_file(ZYR_DEFAULT_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
set(ZYR_DEFAULT_FONT_SOURCE ${PROJECT_BINARY_DIR}/generated/defaultfont_data.cpp)
add_custom_command(
  OUTPUT ${ZYR_DEFAULT_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/embed_default_font.py
          ${ZYR_DEFAULT_FONT_SOURCE} ${ZYR_DEFAULT_FONT}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/embed_default_font.py ${ZYR_DEFAULT_FONT}
  COMMENT "Compressing the built-in default font"
  VERBATIM)
target_sources(zyr PRIVATE ${ZYR_DEFAULT_FONT_SOURCE})
