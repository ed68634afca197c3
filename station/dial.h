#pragma once

namespace ws {

// The compass dial about (320, 240): rim, hub, the four axis ticks with their letters and
// the four diagonal ticks, in the current colour and character size (the callers set
// cyan and size 0). Drawing it again changes nothing; drawing it after an arrow was
// erased puts back the dial pixels that the erase turned black.
void DrawDial();

}  // namespace ws
