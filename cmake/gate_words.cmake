# The grown-up gate's words: src/shell/gate_words.json maps a language code to its ten
# number words, "zero" to "nine". From it the configure step writes the C++ table the gate reads
# (generated/gate_words_table.inc) and one picture per word, art/ui/gate_words/<code>/<digit>.png,
# plus the pad's keys art/ui/gate_key_<digit>.png. Adding a language is one entry in the table.
set(KK_GATE_WORDS_JSON ${CMAKE_SOURCE_DIR}/src/shell/gate_words.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KK_GATE_WORDS_JSON})
file(READ ${KK_GATE_WORDS_JSON} kk_gate_json)
string(JSON kk_gate_languages LENGTH "${kk_gate_json}")
if(kk_gate_languages LESS 1)
  message(FATAL_ERROR "${KK_GATE_WORDS_JSON}: no language")
endif()
set(kk_gate_svg_dir ${CMAKE_BINARY_DIR}/gate-art)
set(kk_gate_table "")
math(EXPR kk_last_language "${kk_gate_languages} - 1")
foreach(i RANGE ${kk_last_language})
  string(JSON code MEMBER "${kk_gate_json}" ${i})
  if(NOT code MATCHES "^[a-z][a-z][a-z]?$")
    message(FATAL_ERROR "${KK_GATE_WORDS_JSON}: \"${code}\" is not a language code")
  endif()
  string(JSON count LENGTH "${kk_gate_json}" ${code})
  if(NOT count EQUAL 10)
    message(FATAL_ERROR "${KK_GATE_WORDS_JSON}: \"${code}\" has ${count} words, not ten")
  endif()
  set(words "")
  foreach(d RANGE 9)
    string(JSON word GET "${kk_gate_json}" ${code} ${d})
    # The words go into an SVG text and a C++ string as they stand.
    if(word STREQUAL "" OR word MATCHES "[\"\\\\<>&]")
      message(FATAL_ERROR "${KK_GATE_WORDS_JSON}: \"${code}\" word ${d} is empty or holds \" \\ < > &")
    endif()
    string(APPEND words "\"${word}\", ")
    # A card 2.05 x 1.25 units (64 px a unit); the longer the word, the smaller its letters (a
    # bold letter is up to 0.6 of its size wide and 100 px of the 131 hold the word), and the line
    # they stand on is set so they sit in the card's middle.
    string(LENGTH "${word}" len)
    math(EXPR size "10000 / (60 * ${len})")
    if(size GREATER 36)
      set(size 36)
    endif()
    math(EXPR baseline "37 + ${size} * 36 / 100")
    file(CONFIGURE OUTPUT ${kk_gate_svg_dir}/ui/gate_words/${code}/${d}.svg CONTENT [=[<?xml version="1.0" encoding="UTF-8"?>
<!-- Grown-up gate: a number word on its card, made by the build from the gate's word table. -->
<svg xmlns="http://www.w3.org/2000/svg" width="131" height="80" viewBox="0 0 131 80">
  <rect x="4" y="8" width="123" height="69" rx="21" fill="#d9a441"/>
  <rect x="4" y="3" width="123" height="69" rx="21" fill="#ffffff" stroke="#f0b24a" stroke-width="4"/>
  <text x="65.5" y="@baseline@" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="@size@" fill="#5a3a1e">@word@</text>
</svg>
]=] @ONLY)
    kk_rasterize(${kk_gate_svg_dir}/ui/gate_words/${code}/${d}.svg ui/gate_words/${code}/${d}.png)
  endforeach()
  string(APPEND kk_gate_table "    {\"${code}\", {${words}}},\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/gate_words_table.inc CONTENT
  "// Made by cmake/gate_words.cmake from src/shell/gate_words.json.\n${kk_gate_table}")

# The pad's keys: a round button with its digit.
foreach(d RANGE 9)
  file(CONFIGURE OUTPUT ${kk_gate_svg_dir}/ui/gate_key_${d}.svg CONTENT [=[<?xml version="1.0" encoding="UTF-8"?>
<!-- Grown-up gate: a key of the pad, 1.55 units at 64 px per unit, made by the build. -->
<svg xmlns="http://www.w3.org/2000/svg" width="99" height="99" viewBox="0 0 99 99">
  <defs><filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="2"/></filter></defs>
  <circle cx="49.5" cy="53" r="44" fill="#000" opacity="0.18" filter="url(#soft)"/>
  <circle cx="49.5" cy="51" r="43" fill="#2b8a7e"/>
  <circle cx="49.5" cy="47" r="43" fill="#e6f6f1" stroke="#2f9e8f" stroke-width="4"/>
  <path d="M22 30 A33 33 0 0 1 46 14" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.8"/>
  <text x="49.5" y="65" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="50" fill="#1f5f57">@d@</text>
</svg>
]=] @ONLY)
  kk_rasterize(${kk_gate_svg_dir}/ui/gate_key_${d}.svg ui/gate_key_${d}.png)
endforeach()
