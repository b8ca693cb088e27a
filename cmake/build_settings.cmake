# Values the maker of an installation sets at build time, with neutral
# defaults. They reach the code as a generated header.
set(TALLORA_VENDOR_WEBSITE "https://www.example.com" CACHE STRING "Maker's web address")
set(TALLORA_VENDOR_ADDRESS "1 Example Street, Example City" CACHE STRING "Maker's postal address")
set(TALLORA_VENDOR_PHONE_1 "+000 000 0001" CACHE STRING "Maker's first phone number")
set(TALLORA_VENDOR_PHONE_2 "+000 000 0002" CACHE STRING "Maker's second phone number")
set(TALLORA_VENDOR_PHONE_3 "+000 000 0003" CACHE STRING "Maker's third phone number")
set(TALLORA_SUPPORT_EMAIL "support@example.com" CACHE STRING "Support e-mail address")
set(TALLORA_VENDOR_MAP_URL "https://maps.example.com/tallora" CACHE STRING "Map page of the maker")
set(TALLORA_VENDOR_FOOTER "Tallora POS" CACHE STRING "Footer line of the About dialog")

configure_file(${CMAKE_SOURCE_DIR}/cmake/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)
add_library(tallora_build_settings INTERFACE)
target_include_directories(tallora_build_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
