# The game's art and sound, built from the sources under assets/ and tools/:
#   assets/art/**/*.svg  --rsvg-convert-->  build/assets/sprites/<key>.png
#   sprites + assets/art/sprites.txt  --orbalune_atlas_pack-->  build/assets/atlas.txt, atlas_<n>.png
#   orbalune_sound_synth  -->  build/assets/sound_wav/*.wav  --oggenc-->  build/assets/sound/*.ogg
# Each step reruns only when its inputs change.

set(ORBALUNE_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)

find_program(RSVG_CONVERT rsvg-convert)
find_package(PNG)
if(NOT RSVG_CONVERT OR NOT PNG_FOUND)
  message(WARNING "rsvg-convert or libpng missing (scripts/setup.sh installs them): "
                  "the game's art is not built")
  return()
endif()

add_executable(orbalune_atlas_pack tools/atlas/AtlasPack.cpp)
target_link_libraries(orbalune_atlas_pack PRIVATE PNG::PNG)

add_executable(orbalune_sound_synth tools/sound/SoundSynth.cpp)
# Build tools run on every build: always optimised and never under the sanitizers of a test
# preset, so the asset step stays quick in every configuration.
foreach(tool orbalune_atlas_pack orbalune_sound_synth)
  target_compile_options(${tool} PRIVATE -O2 -fno-sanitize=all)
  target_link_options(${tool} PRIVATE -fno-sanitize=all)
endforeach()

file(GLOB_RECURSE ORBALUNE_ART_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/art/*.svg)
list(SORT ORBALUNE_ART_SOURCES)
set(ORBALUNE_SPRITE_PNGS)
set(ORBALUNE_SPRITE_LIST "")
foreach(svg ${ORBALUNE_ART_SOURCES})
  get_filename_component(key ${svg} NAME_WE)
  set(png ${ORBALUNE_ASSET_DIR}/sprites/${key}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${RSVG_CONVERT} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rasterising ${key}" VERBATIM)
  list(APPEND ORBALUNE_SPRITE_PNGS ${png})
  string(APPEND ORBALUNE_SPRITE_LIST "${key} ${png}\n")
endforeach()
file(MAKE_DIRECTORY ${ORBALUNE_ASSET_DIR}/sprites)
file(CONFIGURE OUTPUT ${ORBALUNE_ASSET_DIR}/sprites.list CONTENT "${ORBALUNE_SPRITE_LIST}")

set(ORBALUNE_SPRITE_KEYS ${PROJECT_SOURCE_DIR}/assets/art/sprites.txt)
add_custom_command(
  OUTPUT ${ORBALUNE_ASSET_DIR}/atlas.txt ${ORBALUNE_ASSET_DIR}/contact_sheet.png
  COMMAND orbalune_atlas_pack ${ORBALUNE_SPRITE_KEYS} ${ORBALUNE_ASSET_DIR}/sprites.list
          ${ORBALUNE_ASSET_DIR}
  COMMAND ${RSVG_CONVERT} --format=png --output=${ORBALUNE_ASSET_DIR}/contact_sheet.png
          ${ORBALUNE_ASSET_DIR}/contact_sheet.svg
  DEPENDS orbalune_atlas_pack ${ORBALUNE_SPRITE_PNGS} ${ORBALUNE_SPRITE_KEYS}
          ${ORBALUNE_ASSET_DIR}/sprites.list
  COMMENT "Packing the sprite atlas" VERBATIM)

# The generator writes WAV beside the assets; the game's sound folder gets them as Ogg Vorbis
# (oggenc, from vorbis-tools), about a tenth of the size. Without oggenc the WAVs are used.
find_program(OGGENC oggenc)
add_custom_command(
  OUTPUT ${ORBALUNE_ASSET_DIR}/sound_wav/sounds.txt
  COMMAND orbalune_sound_synth ${ORBALUNE_ASSET_DIR}/sound_wav
  DEPENDS orbalune_sound_synth
  COMMENT "Synthesising sounds and music" VERBATIM)
if(OGGENC)
  add_custom_command(
    OUTPUT ${ORBALUNE_ASSET_DIR}/sound/sounds.txt
    COMMAND ${CMAKE_COMMAND} -DWAV_DIR=${ORBALUNE_ASSET_DIR}/sound_wav
            -DOUT_DIR=${ORBALUNE_ASSET_DIR}/sound -DOGGENC=${OGGENC}
            -P ${PROJECT_SOURCE_DIR}/cmake/EncodeSounds.cmake
    DEPENDS ${ORBALUNE_ASSET_DIR}/sound_wav/sounds.txt ${PROJECT_SOURCE_DIR}/cmake/EncodeSounds.cmake
    COMMENT "Encoding sounds and music as Ogg Vorbis" VERBATIM)
else()
  message(WARNING "oggenc missing (scripts/setup.sh installs vorbis-tools): sounds stay WAV")
  add_custom_command(
    OUTPUT ${ORBALUNE_ASSET_DIR}/sound/sounds.txt
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ORBALUNE_ASSET_DIR}/sound_wav
            ${ORBALUNE_ASSET_DIR}/sound
    DEPENDS ${ORBALUNE_ASSET_DIR}/sound_wav/sounds.txt
    COMMENT "Copying sounds and music" VERBATIM)
endif()

add_custom_target(orbalune_assets ALL
  DEPENDS ${ORBALUNE_ASSET_DIR}/atlas.txt ${ORBALUNE_ASSET_DIR}/sound/sounds.txt)
add_dependencies(orbalune orbalune_assets)
target_compile_definitions(orbalune PRIVATE ORBALUNE_ASSET_DIR="${ORBALUNE_ASSET_DIR}")
if(TARGET orbalune_window)
  target_compile_definitions(orbalune_window PRIVATE ORBALUNE_ASSET_DIR="${ORBALUNE_ASSET_DIR}")
endif()
