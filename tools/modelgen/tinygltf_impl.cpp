// The one translation unit that compiles tinygltf for the generator.
#define TINYGLTF_IMPLEMENTATION
#include "tools/modelgen/tinygltf.h"
