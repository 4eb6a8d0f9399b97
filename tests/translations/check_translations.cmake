# Reads the sources again with lupdate into copies of the translation files, as
# "cmake --build <dir> --target update_translations" would, and fails while a text is missing in
# either: one the sources have and the file lacks comes out unfinished, and so does one that is
# in the file untranslated. Nothing of the repository is written.
#   cmake -DLUPDATE=<lupdate> -DSOURCES=<window folder> -DTS_EN=<tessaro_en.ts> -DTS_DE=<tessaro_de.ts>
#         -DWORK=<scratch folder> "-DOPTIONS=<lupdate options>" -P check_translations.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failed "")
foreach(language en de)
  string(TOUPPER "${language}" upper)
  set(ts "${TS_${upper}}")
  get_filename_component(name "${ts}" NAME)
  file(COPY "${ts}" DESTINATION "${WORK}")
  set(extra -target-language ${language})
  if(language STREQUAL "de")
    list(APPEND extra -pluralonly)  # German, the source language, needs only its plural forms
  endif()
  execute_process(COMMAND "${LUPDATE}" ${OPTIONS} ${extra} "${SOURCES}" -ts "${WORK}/${name}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}:\n${out}")
  endif()
  file(READ "${WORK}/${name}" text)
  # Each message with an unfinished translation, or a plural form left empty.
  string(REGEX MATCHALL "<source>[^<]*</source>[^<]*<translation type=\"unfinished\"" unfinished "${text}")
  string(REGEX MATCHALL "<numerusform></numerusform>" empty "${text}")
  list(LENGTH unfinished count)
  list(LENGTH empty forms)
  if(count GREATER 0 OR forms GREATER 0)
    string(REPLACE ";" "\n  " listed "${unfinished}")
    string(APPEND failed "${name}: ${count} texts without a translation, ${forms} plural forms empty:\n  ${listed}\n")
  endif()
  message(STATUS "${name}: ${out}")
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}Run \"cmake --build <build dir> --target update_translations\", translate what is unfinished in translations/, and build again.")
endif()
