#include "station/dial.h"

#include "graphics/graph.h"

namespace ws {

void DrawDial() {
  Circle(320, 240, 80);  // rim
  Circle(320, 240, 5);   // hub
  Line(320, 152, 320, 160);
  OutTextXY(318, 143, "N");
  Line(320, 320, 320, 328);
  OutTextXY(318, 330, "S");
  Line(232, 240, 240, 240);
  OutTextXY(223, 238, "W");
  Line(400, 240, 408, 240);
  OutTextXY(410, 238, "E");
  // The diagonal ticks: the upper two are 5 pixels long on each axis, the lower two 6.
  Line(263, 183, 258, 178);
  Line(377, 183, 382, 178);
  Line(263, 297, 257, 303);
  Line(377, 297, 383, 303);
}

}  // namespace ws
