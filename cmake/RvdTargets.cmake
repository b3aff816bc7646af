# A library made of every source file below its folders. A folder still
# without sources contributes nothing; a library without any gets an empty
# translation unit so that the targets exist from the start.
function(rvd_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LINKS" ${ARGN})
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_SOURCE_DIR}/${folder}/*.cpp"
      "${CMAKE_SOURCE_DIR}/${folder}/*.h"
      "${CMAKE_SOURCE_DIR}/${folder}/*.ui"
      "${CMAKE_SOURCE_DIR}/${folder}/*.qrc")
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$|\\.ui$|\\.qrc$")
  set(has_cpp FALSE)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(NOT has_cpp)
    set(empty "${CMAKE_BINARY_DIR}/empty/${name}_empty.cpp")
    file(WRITE "${empty}" "// no sources yet\n")
    list(APPEND sources "${empty}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS "${CMAKE_SOURCE_DIR}/assets/layouts")
endfunction()

# One GoogleTest binary from every .cpp in a test folder.
function(rvd_test_binary name folder)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  add_executable(${name} ${found} "${CMAKE_CURRENT_SOURCE_DIR}/support/test_main.cpp")
  target_include_directories(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  # The shared main installs the desktop's services, as the program does.
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} rvd_testing rvd_desktop GTest::gtest GTest::gmock Qt6::Widgets Qt6::Test)
  # The shared main sets the offscreen platform and names the source tree
  # (RVD_TEST_SOURCE_DIR) unless the environment already does.
  set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/support/test_main.cpp" PROPERTIES
    COMPILE_DEFINITIONS "RVD_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\"")
  # GoogleTest and the Qt headers nearly every test reads, parsed once per binary.
  if(RVD_PCH)
    target_precompile_headers(${name} PRIVATE
      <gtest/gtest.h> <QApplication> <QDir> <QFile> <QLabel> <QList> <QObject> <QPushButton> <QString>
      <QStringList> <QTemporaryDir> <QWidget> <cmath> <functional> <memory>)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
