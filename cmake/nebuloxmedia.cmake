# The game's art and sound, generated at build time into the program's folder (beside nebulox,
# where the game reads them) and made again only when the generator or its manifest changes.
# A contact sheet of every image is left beside them for a person to look at.
file(GLOB NEBULOX_MEDIA_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/game/media/*.py ${PROJECT_SOURCE_DIR}/game/media/manifest.txt)
set(NEBULOX_MEDIA_STAMP ${PROJECT_BINARY_DIR}/media.stamp)
add_custom_command(
  OUTPUT ${NEBULOX_MEDIA_STAMP}
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/game/media/generate_media.py ${PROJECT_BINARY_DIR}
          --contact-sheet ${PROJECT_BINARY_DIR}/media_contact_sheet.png
  COMMAND ${CMAKE_COMMAND} -E touch ${NEBULOX_MEDIA_STAMP}
  DEPENDS ${NEBULOX_MEDIA_SOURCES}
  COMMENT "Generating the game's images and sounds"
  VERBATIM)
add_custom_target(nebulox_media DEPENDS ${NEBULOX_MEDIA_STAMP})
add_dependencies(nebulox nebulox_media)
