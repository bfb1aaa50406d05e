# The synthetic screen the tests and the benchmarks read, kept out of the
# program's own libraries.
if(NOT TARGET tinquor_fake_screen)
  add_library(tinquor_fake_screen STATIC ${CMAKE_CURRENT_LIST_DIR}/FakeScreenSource.cpp
                                         ${CMAKE_CURRENT_LIST_DIR}/FakeScreenSource.h)
  target_include_directories(tinquor_fake_screen PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tinquor_fake_screen PUBLIC tinquor_platform)
endif()
