// SDL's own log (its warnings and errors about video, audio, input and the GL context) written to
// our log, so it reaches stdout and every log receiver (the bug report's capture) like our own lines.
//
//   route_sdl_log();   // once, before SDL starts; Window::open does it
//
// A line reads "SDL <category>: <text>"; warnings and worse are errors. SDL's text is outside
// text and is escaped.
#pragma once

namespace olg {

void route_sdl_log();

}  // namespace olg
