# AddressSanitizer and UndefinedBehaviorSanitizer over everything built here. The first report
# ends the program with an error, so a test that provokes one fails.
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
# Assertions and bounds-checked containers stay on whatever the configuration.
add_compile_options(-UNDEBUG)
add_compile_definitions(_GLIBCXX_ASSERTIONS)
# ctest reads this file before it starts a test, so every test runs with these options.
configure_file(${CMAKE_CURRENT_LIST_DIR}/sanitizer_environment.cmake.in
               ${PROJECT_BINARY_DIR}/sanitizer_environment.cmake @ONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
             ${PROJECT_BINARY_DIR}/sanitizer_environment.cmake)
