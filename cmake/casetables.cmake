# The Unicode 10.0 case tables, generated from Debian's Unicode Character Database (package
# unicode-data) and compiled into zyr. The generator fails the build when the tables do not come
# out exactly as the engine defines them.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
find_path(ZYR_UNICODE_DATA_DIR CaseFolding.txt PATHS /usr/share/unicode NO_DEFAULT_PATH REQUIRED)

set(ZYR_CASE_TABLES ${PROJECT_BINARY_DIR}/generated/unicodecase_tables.cpp)
add_custom_command(
  OUTPUT ${ZYR_CASE_TABLES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/gen_case_tables.py
          ${ZYR_UNICODE_DATA_DIR} ${ZYR_CASE_TABLES}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/gen_case_tables.py
          ${ZYR_UNICODE_DATA_DIR}/CaseFolding.txt
          ${ZYR_UNICODE_DATA_DIR}/UnicodeData.txt
          ${ZYR_UNICODE_DATA_DIR}/SpecialCasing.txt
          ${ZYR_UNICODE_DATA_DIR}/DerivedAge.txt
  COMMENT "Generating the Unicode case tables"
  VERBATIM)
target_sources(zyr PRIVATE ${ZYR_CASE_TABLES})
