// The process's heap policy. Mesa's software GL mallocs and frees blocks of several megabytes
// every frame; glibc would hand them back to the system (trim, munmap) and fault them in again
// next frame. A game keeps what it freed instead: call once at the start of main.
#pragma once

namespace olg {

void keep_freed_memory();

}  // namespace olg
