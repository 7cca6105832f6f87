# Writes the desktop icon, an SVG of the emblem's pen moves as the logo screen draws
# them (pixels 2.4 times as high as wide), blue on a white rounded square.
# cmake -DEMBLEM=assets/emblem.txt -DOUT=korvane.svg -P emblem_icon.cmake
file(STRINGS "${EMBLEM}" lines REGEX "^[0-9 ]+$")
string(REGEX MATCHALL "[0-9][0-9] [0-9][0-9]" moves "${lines}")
set(x 0)
set(y 0)
set(points "0,0")
set(min_x 0)
set(max_x 0)
set(min_y 0)
set(max_y 0)
foreach(move IN LISTS moves)
  string(REGEX MATCH "^([0-9][0-9]) ([0-9][0-9])$" ignored "${move}")
  math(EXPR x "${x} + (${CMAKE_MATCH_1} - 20) * 20")
  math(EXPR y "${y} + (${CMAKE_MATCH_2} - 20) * 24")
  string(APPEND points " ${x},${y}")
  if(x LESS min_x)
    set(min_x ${x})
  endif()
  if(x GREATER max_x)
    set(max_x ${x})
  endif()
  if(y LESS min_y)
    set(min_y ${y})
  endif()
  if(y GREATER max_y)
    set(max_y ${y})
  endif()
endforeach()
math(EXPR width "${max_x} - ${min_x}")
math(EXPR height "${max_y} - ${min_y}")
if(width GREATER height)
  set(side ${width})
else()
  set(side ${height})
endif()
math(EXPR margin "${side} / 6")
math(EXPR view_x "${min_x} - ${margin} - (${side} - ${width}) / 2")
math(EXPR view_y "${min_y} - ${margin} - (${side} - ${height}) / 2")
math(EXPR view_side "${side} + 2 * ${margin}")
math(EXPR stroke "${side} / 24")
math(EXPR corner "${view_side} / 8")
file(WRITE "${OUT}"
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
  "viewBox=\"${view_x} ${view_y} ${view_side} ${view_side}\">\n"
  "  <rect x=\"${view_x}\" y=\"${view_y}\" width=\"${view_side}\" height=\"${view_side}\" "
  "rx=\"${corner}\" fill=\"#ffffff\"/>\n"
  "  <polyline points=\"${points}\" fill=\"none\" stroke=\"#0000aa\" "
  "stroke-width=\"${stroke}\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n"
  "</svg>\n")
